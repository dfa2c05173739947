// The search buttons and F3 of the stock age window: what each search dialog offers,
// what a chosen row writes into the field and its label, and that a cancelled search
// changes nothing. The dialogs are driven through the modal helper.
#include "StockAgeWindowFixture.h"

#include "db/Query.h"
#include "db/Values.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaGlobal5Report.h"
#include "ui/Application.h"
#include "ui/Modal.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <functional>

namespace reports::testing {
namespace {

// Drives the real search dialogs without a user: each test clicks a button or presses a key inside
// search(), whose responder answers the dialog while the call is still blocked in it. What the
// dialog offered is kept in the members, and the field and label are checked once the call
// returns. The members hold the latest search only, so a test has to check them before it searches
// again.
class StockAgeLookups : public StockAgeWindowFixture {
protected:
    // The base fixture is set up first, and both search forms exist before a test can click a
    // button.
    void SetUp() override {
        StockAgeWindowFixture::SetUp();
        createF_PesquisaGlobal5(ui::Application::instance());
        createF_PesquisaGlobal5Report(ui::Application::instance());
    }
    // Releases in the reverse order of SetUp, with the base fixture last.
    void TearDown() override {
        freeF_PesquisaGlobal5Report();
        freeF_PesquisaGlobal5();
        StockAgeWindowFixture::TearDown();
    }

    // Runs `action` with a responder that records the dialog's rows (first two columns,
    // as text) and statement, then picks the row whose first column is `pick` (none:
    // cancels).
    void search(const std::function<void()>& action, std::optional<QString> pick) {
        // Reset first, so that an action which opens no dialog leaves empty results and a count of
        // 0, not those of the search before.
        offered.clear();
        statement.clear();
        dialogs = 0;
        // Installed before the action runs and kept until search() returns. An ASSERT inside
        // leaves the responder only, not the test that called search().
        ui::ModalResponderScope modals([&](QDialog& dialog) {
            auto* d = dynamic_cast<search::SearchDialog*>(&dialog);
            ASSERT_NE(d, nullptr);
            ++dialogs;
            db::Query& q = *d->Query;
            statement = q.sqlText();
            // Some statements select ROWID as their first column. The code and description then
            // stand at 1 and 2, otherwise at 0 and 1.
            const int first = q.fieldNames().indexOf(QStringLiteral("ROWID")) == 0 ? 1 : 0;
            for (int row = 0; row < q.recordCount(); ++row)
                offered << db::values::toText(q.valueAt(row, first)) + QStringLiteral(" ") +
                               db::values::toText(q.valueAt(row, first + 1));
            // Cancels only after the rows and the statement are recorded, so a cancelled search
            // can still be checked for what it offered.
            if (!pick) return d->B_CancelaClick(d);
            for (int row = 0; row < q.recordCount(); ++row)
                if (db::values::toText(q.valueAt(row, first)) == *pick) {
                    // Record numbers start at 1 while row counts from 0: company 100 is found at
                    // row 2 and becomes record 3. The move has to come before OK, which takes the
                    // current record.
                    q.setRecNo(row + 1);
                    return d->B_OKClick(d);
                }
            // Reached only when no row matched, as a match returns from inside the loop.
            ADD_FAILURE() << "row not offered: " << pick->toStdString();
        });
        action();
    }

    QStringList offered;
    QString statement;
    int dialogs = 0;
};

TEST_F(StockAgeLookups, CompanySearchOffersPermittedCompaniesAndAllOfThem) {
    TF_RIdadeEstoque& w = window();
    search([&] { w.btnEmpresa->Click(); }, QStringLiteral("100"));
    EXPECT_EQ(offered, QStringList({"0 <Todas>", "1 Frigorífico São João Ltda.", "100 Empresa Cem S.A."}));
    // The permission is checked in the statement, because the list of rows alone does not show
    // what restricted it.
    EXPECT_TRUE(statement.contains("velso.permissao_empresa(empresa.codigo_empresa) = 1"));
    EXPECT_EQ(w.edtEmpresa->Value(), 100);
    EXPECT_EQ(w.lblEmpresa->text(), "Empresa Cem S.A.");

    // Starts from company 100, so choosing the "all" row must replace both a code and a name.
    search([&] { w.btnEmpresa->Click(); }, QStringLiteral("0"));
    EXPECT_EQ(w.edtEmpresa->Value(), 0);
    EXPECT_EQ(w.lblEmpresa->text(), "<Todas>");
}

// All four fields get a code other than 0 first, so that a cancel which cleared or reset one of
// them, or its label, would show.
TEST_F(StockAgeLookups, ACancelledSearchChangesNothing) {
    TF_RIdadeEstoque& w = window();
    w.DefinirEmpresa(1);
    w.DefinirLinhaProduto(10);
    w.DefinirProduto(QStringLiteral("12"));
    w.DefinirAlmoxarifado(3);
    for (ui::SpeedButton* button : {w.btnEmpresa, w.btnAlmoxarifado, w.btnLinha, w.sbtPesquisaProduto}) {
        SCOPED_TRACE(button->objectName().toStdString());
        search([&] { button->Click(); }, std::nullopt);
        // One dialog per click proves that the fields stayed because of the cancel and not because
        // the button did nothing.
        EXPECT_EQ(dialogs, 1);
    }
    EXPECT_EQ(w.edtEmpresa->text(), "1");
    EXPECT_EQ(w.lblEmpresa->text(), "Frigorífico São João Ltda.");
    EXPECT_EQ(w.edtAlmoxarifado->text(), "3");
    EXPECT_EQ(w.lblAlmoxarifadoDescricao->text(), "Túnel");
    EXPECT_EQ(w.edtLinhaProduto->text(), "10");
    EXPECT_EQ(w.lblLinha->text(), "Bovinos");
    EXPECT_EQ(w.EdtProduto->text(), "12");
    EXPECT_EQ(w.lblProdutoSel->text(), "Alcatra Bov. Resf.");
}

// The company goes into the warehouse list's statement as a plain number written from
// the field's value: 1000 is "1000" whatever the locale's thousands separator.
TEST_F(StockAgeLookups, WarehouseSearchListsTheChosenCompanysWarehouses) {
    TF_RIdadeEstoque& w = window();
    // Set directly and not with DefinirEmpresa, whose check would refuse a company that does not
    // exist. For the same reason the list below is empty.
    w.edtEmpresa->setValue(1000);
    search([&] { w.btnAlmoxarifado->Click(); }, std::nullopt);
    EXPECT_TRUE(statement.contains("a.codigo_empresa = 1000")) << statement.toStdString();
    EXPECT_TRUE(offered.isEmpty());

    w.DefinirEmpresa(1);
    search([&] { w.btnAlmoxarifado->Click(); }, QStringLiteral("3"));
    EXPECT_EQ(offered, QStringList({"1 Câmara Fria 01", "3 Túnel"}));
    EXPECT_EQ(w.edtAlmoxarifado->Value(), 3);
    EXPECT_EQ(w.lblAlmoxarifadoDescricao->text(), "Túnel");

    // Company 0 lifts the restriction: warehouse 2 of company 100 joins 1 and 3, which makes three
    // rows.
    w.DefinirEmpresa(0);
    search([&] { w.btnAlmoxarifado->Click(); }, QStringLiteral("2"));
    EXPECT_EQ(offered.size(), 3);   // every company's warehouses, no row for all of them
    EXPECT_EQ(w.lblAlmoxarifadoDescricao->text(), "Câmara Cem");
}

TEST_F(StockAgeLookups, LineSearchIsOrderedByDescription) {
    TF_RIdadeEstoque& w = window();
    // The list offers the line's code, 20, and not its key, 2, so the value written is one that
    // the field's own check accepts.
    search([&] { w.btnLinha->Click(); }, QStringLiteral("20"));
    EXPECT_EQ(offered, QStringList({"0 <Todas>", "10 Bovinos", "20 Miúdos e Sub-Produtos"}));
    EXPECT_EQ(w.edtLinhaProduto->Value(), 20);
    EXPECT_EQ(w.lblLinha->text(), "Miúdos e Sub-Produtos");
}

TEST_F(StockAgeLookups, ProductSearchOffersTheChosenLinesProductsAndAllOfThem) {
    TF_RIdadeEstoque& w = window();
    w.DefinirLinhaProduto(10);
    search([&] { w.sbtPesquisaProduto->Click(); }, QStringLiteral("9"));
    // "<Todos>", then Picanha 9, Alcatra 12 and Quarto 30, ordered by code.
    EXPECT_EQ(offered, QStringList({"0 <Todos>", "9 Picanha Bov. Resf.", "12 Alcatra Bov. Resf.", "30 Quarto Traseiro"}));
    EXPECT_FALSE(offered.contains("101 Fígado Bov."));
    EXPECT_TRUE(statement.contains("l.codigo_linha = 10"));
    EXPECT_EQ(w.EdtProduto->text(), "9");
    EXPECT_EQ(w.lblProdutoSel->text(), "Picanha Bov. Resf.");

    search([&] { w.sbtPesquisaProduto->Click(); }, QStringLiteral("0"));
    EXPECT_EQ(w.EdtProduto->text(), "0");
    EXPECT_EQ(w.lblProdutoSel->text(), "<Todos>");
}

// Codes are numbers in every lookup: the code column is right-aligned in every row, also
// after a click on any title, and ordered by code the "all" row (code 0) comes first,
// before every other code, as numbers order.
TEST_F(StockAgeLookups, CodesAreRightAlignedNumbersAndZeroComesFirst) {
    TF_RIdadeEstoque& w = window();
    struct Case { const char* name; ui::SpeedButton* button; bool hasAllRow; };
    const Case cases[] = {
        {"company", w.btnEmpresa, true}, {"warehouse", w.btnAlmoxarifado, false},
        {"product line", w.btnLinha, true}, {"product", w.sbtPesquisaProduto, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int dialogsShown = 0;
        // Uses a responder of its own in place of search(), because it needs the grid and its
        // model and not only the query's rows.
        ui::ModalResponderScope modals([&](QDialog& dialog) {
            auto* d = dynamic_cast<search::SearchDialog*>(&dialog);
            ASSERT_NE(d, nullptr);
            ++dialogsShown;
            auto* grid = d->findChild<QTableView*>();
            ASSERT_NE(grid, nullptr);
            const db::QueryModel& model = *d->DataSource1;
            // Model columns count hidden ones too, so a hidden ROWID at 0 moves the code to 1.
            const int code = grid->isColumnHidden(0) ? 1 : 0;   // after a hidden ROWID
            // Checks the alignment of each row and returns the codes in their present order. They
            // are read by the edit role as numbers, not as displayed text.
            const auto codes = [&](const char* order) {
                SCOPED_TRACE(order);
                std::vector<double> values;
                for (int row = 0; row < model.rowCount(); ++row) {
                    const QModelIndex cell = model.index(row, code);
                    // The role's value may combine horizontal and vertical flags, so only the
                    // right-align bit is tested.
                    EXPECT_TRUE(model.data(cell, Qt::TextAlignmentRole).toInt() & Qt::AlignRight) << "row " << row;
                    values.push_back(db::values::toFloat(model.data(cell, Qt::EditRole)));
                }
                return values;
            };
            codes("as opened");
            // Goes from right to left, so the code title is clicked last, when the rows have
            // already been ordered by the other visible columns.
            for (int title = model.columnCount() - 1; title >= 0; --title) {
                if (grid->isColumnHidden(title)) continue;
                emit grid->horizontalHeader()->sectionClicked(title);
                const std::vector<double> values = codes("after a title click");
                if (title != code) continue;
                // Ascending as numbers puts 9 before 12, whereas as text "12" would come before
                // "9".
                EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
                // An empty list counts as sorted, and front() needs at least one element.
                ASSERT_FALSE(values.empty());
                // Works both ways: a list with an "all" row must start with 0, and the warehouse
                // list must not.
                EXPECT_EQ(values.front() == 0, c.hasAllRow);
            }
            d->B_CancelaClick(d);
        });
        c.button->Click();
        EXPECT_EQ(dialogsShown, 1);
    }
}

TEST_F(StockAgeLookups, F3OpensTheSearchOfCompanyWarehouseAndProductOnly) {
    TF_RIdadeEstoque& w = window();
    ASSERT_TRUE(testsupport::showActive(w));
    for (QWidget* field : std::initializer_list<QWidget*>{w.edtEmpresa, w.edtAlmoxarifado, w.EdtProduto}) {
        SCOPED_TRACE(field->objectName().toStdString());
        field->setFocus();
        search([&] { QTest::keyClick(field, Qt::Key_F3, Qt::ShiftModifier); }, std::nullopt);
        EXPECT_EQ(dialogs, 1);
    }
    w.edtLinhaProduto->setFocus();
    search([&] { QTest::keyClick(w.edtLinhaProduto, Qt::Key_F3); }, std::nullopt);
    // A real result and not a leftover from the loop above, since search() sets the count to 0
    // before the key is pressed.
    EXPECT_EQ(dialogs, 0);
    w.close();
}

} // namespace
} // namespace reports::testing
