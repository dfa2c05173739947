// The filters of the stock age window: the exit check of each code field (description,
// or warning and reset), the product's own rules, and a run stopped when the toolbar's
// guard takes the focus off a field whose check refuses the code.
#include "StockAgeWindowFixture.h"

#include "core/SilentAbort.h"
#include "db/Error.h"
#include "db/Query.h"
#include "ui/Focus.h"

#include <QApplication>
#include <QTest>
#include <functional>

namespace reports::testing {
namespace {

using StockAgeFilters = StockAgeWindowFixture;

// The outcome picks what a row must prove. Accepted means the setter returns normally and no
// message is shown, Refused means it throws core::SilentAbort after exactly one warning. Either
// way the label and the field are read afterwards.
enum class Outcome { Accepted, Refused };

// One row of the exit check table, run against a window of its own in the order given, check,
// label, field. The steps are functions that take the window because it does not exist yet when
// the table is built. The texts expected from label and field stand in a separate array, matched
// by position.
struct ExitCase {
    const char* name;
    std::function<void(TF_RIdadeEstoque&)> given;   // other fields first
    std::function<void(TF_RIdadeEstoque&)> check;   // the code typed and checked
    Outcome outcome;
    // Compared for refused rows only, so accepted rows carry an empty string.
    const char* message;                               // shown when refused
    std::function<QString(TF_RIdadeEstoque&)> label;   // the description label afterwards
    std::function<QString(TF_RIdadeEstoque&)> field;   // the field's text afterwards
};

TEST_F(StockAgeFilters, EachCodeIsCheckedWhenItsFieldIsLeft) {
    const auto empresa = [](double v) { return [v](TF_RIdadeEstoque& w) { w.DefinirEmpresa(v); }; };
    const auto almox = [](double v) { return [v](TF_RIdadeEstoque& w) { w.DefinirAlmoxarifado(v); }; };
    const auto linha = [](double v) { return [v](TF_RIdadeEstoque& w) { w.DefinirLinhaProduto(v); }; };
    // Takes text where the other three take a number, because an empty product field is one of the
    // cases.
    const auto produto = [](const char* t) { return [t](TF_RIdadeEstoque& w) { w.DefinirProduto(QString::fromLatin1(t)); }; };
    const auto nothing = [](TF_RIdadeEstoque&) {};
    const auto lblEmpresa = [](TF_RIdadeEstoque& w) { return w.lblEmpresa->text(); };
    const auto lblAlmox = [](TF_RIdadeEstoque& w) { return w.lblAlmoxarifadoDescricao->text(); };
    const auto lblLinha = [](TF_RIdadeEstoque& w) { return w.lblLinha->text(); };
    const auto lblProduto = [](TF_RIdadeEstoque& w) { return w.lblProdutoSel->text(); };
    // Takes a pointer to member and applies it to the window passed later. The parameter is auto
    // because the code fields are not all of one widget type, yet each has text().
    const auto text = [](auto member) { return [member](TF_RIdadeEstoque& w) { return (w.*member)->text(); }; };
    const auto edtEmpresa = text(&TF_RIdadeEstoque::edtEmpresa);
    const auto edtAlmox = text(&TF_RIdadeEstoque::edtAlmoxarifado);
    const auto edtLinha = text(&TF_RIdadeEstoque::edtLinhaProduto);
    const auto edtProduto = text(&TF_RIdadeEstoque::EdtProduto);
    const char* empresaMsg = "Empresa não Encontrada!";
    const char* almoxMsg = "Almoxarifado não Encontrado!";
    const char* linhaMsg = "Linha de Produto não Encontrada!";
    const char* produtoMsg = "Produto não encontrado para esta linha ou não cadastrado no sistema!";

    const ExitCase cases[] = {
        {"company 0 is all companies", nothing, empresa(0), Outcome::Accepted, "", lblEmpresa, edtEmpresa},
        {"company 1", nothing, empresa(1), Outcome::Accepted, "", lblEmpresa, edtEmpresa},
        {"company 100 above two digits", nothing, empresa(100), Outcome::Accepted, "", lblEmpresa, edtEmpresa},
        {"unknown company", nothing, empresa(7), Outcome::Refused, empresaMsg, lblEmpresa, edtEmpresa},
        {"warehouse 0 is all warehouses", nothing, almox(0), Outcome::Accepted, "", lblAlmox, edtAlmox},
        {"warehouse of company 100 with no company chosen", nothing, almox(2), Outcome::Accepted, "", lblAlmox, edtAlmox},
        {"warehouse of company 100 while company 1 is chosen", empresa(1), almox(2), Outcome::Refused, almoxMsg, lblAlmox, edtAlmox},
        {"warehouse of the chosen company", empresa(1), almox(3), Outcome::Accepted, "", lblAlmox, edtAlmox},
        {"line 0 is all lines", nothing, linha(0), Outcome::Accepted, "", lblLinha, edtLinha},
        {"line by its code, not its key", nothing, linha(20), Outcome::Accepted, "", lblLinha, edtLinha},
        {"line key 2 is no line code", nothing, linha(2), Outcome::Refused, linhaMsg, lblLinha, edtLinha},
        {"product 0 is all products", nothing, produto("0"), Outcome::Accepted, "", lblProduto, edtProduto},
        {"empty product text reads 0", nothing, produto(""), Outcome::Accepted, "", lblProduto, edtProduto},
        {"any product while no line is chosen", nothing, produto("101"), Outcome::Accepted, "", lblProduto, edtProduto},
        {"product of the chosen line", linha(10), produto("12"), Outcome::Accepted, "", lblProduto, edtProduto},
        {"product of another line", linha(10), produto("101"), Outcome::Refused, produtoMsg, lblProduto, edtProduto},
    };
    // Label and field text for each row of cases, in the same order. The loop is bounded by cases
    // alone, so a row added there needs its pair at the same position here. A refused company
    // leaves its field empty, while a refused warehouse, line or product leaves "0"; an empty
    // product text that is accepted also ends as "0".
    const char* expected[][2] = {
        {"<Todas>", "0"}, {"Frigorífico São João Ltda.", "1"}, {"Empresa Cem S.A.", "100"}, {"<Todas>", ""},
        {"<Todos>", "0"}, {"Câmara Cem", "2"}, {"<Todos>", "0"}, {"Túnel", "3"},
        {"<Todas>", "0"}, {"Miúdos e Sub-Produtos", "20"}, {"<Todas>", "0"},
        {"<Todos>", "0"}, {"<Todos>", "0"}, {"Fígado Bov.", "101"}, {"Alcatra Bov. Resf.", "12"},
        {"<Todos>", "0"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ExitCase& c = cases[i];
        SCOPED_TRACE(c.name);
        // A new window for each row, so that a company or line chosen by one row cannot restrict
        // the codes of the next.
        std::unique_ptr<TF_RIdadeEstoque> w(ui::createForm<TF_RIdadeEstoque>());
        c.given(*w);
        // Cleared after the given step and not before it, so that the counts below belong to the
        // checked code alone.
        m_messages->shown.clear();
        if (c.outcome == Outcome::Accepted) {
            EXPECT_NO_THROW(c.check(*w));
            EXPECT_TRUE(m_messages->shown.empty());
        } else {
            EXPECT_THROW(c.check(*w), core::SilentAbort);
            // Must stop here when the count is wrong, because the next lines read element 0.
            ASSERT_EQ(m_messages->shown.size(), 1u);
            EXPECT_EQ(m_messages->shown[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(m_messages->shown[0].icon, ui::MessageIcon::Warning);
        }
        EXPECT_EQ(c.label(*w), QString::fromUtf8(expected[i][0]));
        EXPECT_EQ(c.field(*w), QString::fromUtf8(expected[i][1]));
    }
}

// A refused code goes back to 0, and its label then tells what 0 means, whatever the
// label showed for the code accepted before. A product code must be a whole number: the
// run reads the field so, and the check refuses what the run would not read as the same
// product ("9.0" is not product 9).
TEST_F(StockAgeFilters, TheLabelAfterARefusalTellsWhatTheCodeNowMeans) {
    // The label is a pointer to member, since each one is a QLabel. The field is a function
    // instead: a pointer to member of a derived widget type does not convert to one of QLineEdit,
    // but a lambda can return the widget as QLineEdit* and, capturing nothing, becomes a plain
    // function pointer.
    struct RefusalCase {
        const char* name;
        std::function<void(TF_RIdadeEstoque&)> accepted;   // a code whose label shows a name
        std::function<void(TF_RIdadeEstoque&)> refused;
        QLabel* TF_RIdadeEstoque::*label;
        QLineEdit* (*field)(TF_RIdadeEstoque&);
        const char* labelAfter;
        const char* fieldAfter;
    };
    const auto produto = [](const char* t) { return [t](TF_RIdadeEstoque& w) { w.DefinirProduto(QString::fromLatin1(t)); }; };
    // The two last rows start from product 9 and then type a text close to it. "9.0" equals 9 as a
    // number and is still refused, so the field must end as "0" and the label must lose the
    // product's name.
    const RefusalCase cases[] = {
        {"company", [](TF_RIdadeEstoque& w) { w.DefinirEmpresa(1); }, [](TF_RIdadeEstoque& w) { w.DefinirEmpresa(7); },
         &TF_RIdadeEstoque::lblEmpresa, [](TF_RIdadeEstoque& w) -> QLineEdit* { return w.edtEmpresa; }, "<Todas>", ""},
        {"warehouse", [](TF_RIdadeEstoque& w) { w.DefinirAlmoxarifado(3); }, [](TF_RIdadeEstoque& w) { w.DefinirAlmoxarifado(99); },
         &TF_RIdadeEstoque::lblAlmoxarifadoDescricao, [](TF_RIdadeEstoque& w) -> QLineEdit* { return w.edtAlmoxarifado; },
         "<Todos>", "0"},
        {"product line", [](TF_RIdadeEstoque& w) { w.DefinirLinhaProduto(10); }, [](TF_RIdadeEstoque& w) { w.DefinirLinhaProduto(99); },
         &TF_RIdadeEstoque::lblLinha, [](TF_RIdadeEstoque& w) -> QLineEdit* { return w.edtLinhaProduto; }, "<Todas>", "0"},
        {"unknown product", produto("9"), produto("999"), &TF_RIdadeEstoque::lblProdutoSel,
         [](TF_RIdadeEstoque& w) { return w.EdtProduto; }, "<Todos>", "0"},
        {"product code with a decimal point", produto("9"), produto("9.0"), &TF_RIdadeEstoque::lblProdutoSel,
         [](TF_RIdadeEstoque& w) { return w.EdtProduto; }, "<Todos>", "0"},
        {"product code with a fraction", produto("9"), produto("9,5"), &TF_RIdadeEstoque::lblProdutoSel,
         [](TF_RIdadeEstoque& w) { return w.EdtProduto; }, "<Todos>", "0"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TF_RIdadeEstoque> w(ui::createForm<TF_RIdadeEstoque>());
        c.accepted(*w);
        const QString before = ((*w).*c.label)->text();
        // The texts for "all" start with "<". If the label already showed one before the refusal,
        // the comparison below would pass without the label having changed.
        EXPECT_FALSE(before.startsWith(QLatin1Char('<'))) << before.toStdString();
        m_messages->shown.clear();
        EXPECT_THROW(c.refused(*w), core::SilentAbort);
        EXPECT_EQ(m_messages->shown.size(), 1u);
        EXPECT_EQ(((*w).*c.label)->text(), QString::fromLatin1(c.labelAfter));
        EXPECT_EQ(c.field(*w)->text(), QString::fromLatin1(c.fieldAfter));
    }
}

// Differs from a refused code in every visible effect: the exit check throws db::Error and not
// core::SilentAbort, shows no message and leaves the typed text. "9.0" and "9,5" take the refusal
// path instead.
TEST_F(StockAgeFilters, AProductTextThatIsNoNumberFailsAndStays) {
    window().EdtProduto->setText(QStringLiteral("abc"));
    EXPECT_THROW(window().EdtProdutoExit(window().EdtProduto), db::Error);
    EXPECT_EQ(window().EdtProduto->text(), "abc");
    EXPECT_TRUE(m_messages->shown.empty());
}

// Leaving the field by the keyboard runs the check; a refused warehouse takes the focus
// back, a refused product puts "0" back and takes the focus too.
TEST_F(StockAgeFilters, LeavingAFieldRunsItsCheckAndARefusalKeepsTheFocus) {
    TF_RIdadeEstoque& w = window();
    // With company 1 chosen, warehouse 2 is refused because it belongs to company 100. With no
    // company it would be accepted and the first pass would have nothing to refuse.
    w.DefinirEmpresa(1);
    // Focus changes and focusWidget() depend on an active window, so the rest is pointless if
    // showing it fails.
    ASSERT_TRUE(testsupport::showActive(w));
    for (auto* field : std::initializer_list<QLineEdit*>{w.edtAlmoxarifado, w.EdtProduto}) {
        SCOPED_TRACE(field->objectName().toStdString());
        m_messages->shown.clear();
        w.DefinirLinhaProduto(10);
        field->setFocus();
        field->setText(field == w.EdtProduto ? QStringLiteral("101") : QStringLiteral("2"));
        // Tab moves the focus on, which runs the check. Nothing here catches an exception, so the
        // refusal has to end inside the event handling and is seen only by its message, the focus
        // and the text.
        QTest::keyClick(field, Qt::Key_Tab);
        // Exactly one message also shows that giving the focus back does not warn a second time.
        EXPECT_EQ(m_messages->shown.size(), 1u);
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_EQ(field->text(), "0");
    }
    w.close();
}

// The guard of "&Visualiza" takes the focus off the field being edited; when its check
// refuses the code, the run stops instead of going on without that filter.
TEST_F(StockAgeFilters, ARunStopsWhenTheGuardsFocusChangeRefusesACode) {
    // The field function may be a lambda returning a derived widget, because std::function
    // converts the returned pointer to QLineEdit*.
    struct Case { const char* name; std::function<QLineEdit*(TF_RIdadeEstoque&)> field; const char* typed; };
    const Case cases[] = {
        {"company", [](TF_RIdadeEstoque& w) { return w.edtEmpresa; }, "7"},
        {"warehouse", [](TF_RIdadeEstoque& w) { return w.edtAlmoxarifado; }, "99"},
        {"product line", [](TF_RIdadeEstoque& w) { return w.edtLinhaProduto; }, "99"},
        {"product", [](TF_RIdadeEstoque& w) { return w.EdtProduto; }, "999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TF_RIdadeEstoque> w(ui::createForm<TF_RIdadeEstoque>());
        // The guard can only take the focus off a field that really has it, which needs an active
        // window.
        ASSERT_TRUE(testsupport::showActive(*w));
        m_messages->shown.clear();
        QLineEdit* field = c.field(*w);
        field->setFocus();
        // The code is only placed in the field here. Its check is left to the focus change that
        // the click causes.
        field->setText(QString::fromLatin1(c.typed));
        // Unlike with the Tab key, the exception travels through Click() to the caller, and that
        // is what ends the run.
        EXPECT_THROW(w->B_Visualiza->Click(), core::SilentAbort);   // no preview appears
        EXPECT_EQ(m_messages->shown.size(), 1u);
        // The report query was never left open, and the running flag is down again although
        // Click() was left by an exception.
        EXPECT_FALSE(w->Q_Relatorio->active());
        EXPECT_FALSE(w->actionRunning());
        w->close();
    }
}

} // namespace
} // namespace reports::testing
