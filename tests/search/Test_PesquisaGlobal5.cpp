// TF_PesquisaGlobal5 driven offscreen: the statement lines, searches per operator and case
// mode with the value bound (injection attempts included), the single-row acceptance,
// sorting with and after a search, ROWID, the commands and keys, and what one lookup
// leaves for the next.
#include "search/C_PesquisaGlobal5.h"
#include "QtTestEnvironment.h"
#include "SearchFixture.h"

#include "db/Error.h"
#include "ui/Application.h"
#include "ui/Fonts.h"
#include "ui/Modal.h"

#include <QTest>
#include <functional>

namespace {

using searchtest::kProdutos;
using Drive = std::function<void(TF_PesquisaGlobal5&)>;

class PesquisaGlobal5 : public searchtest::SearchFixture {
protected:
    void SetUp() override {
        SearchFixture::SetUp();
        m_form.reset(ui::createForm<TF_PesquisaGlobal5>());
    }
    void TearDown() override {
        m_form.reset();
        SearchFixture::TearDown();
    }

    // One lookup over `sql`, with `drive` acting in the shown window (which it may leave
    // open: the modal helper then cancels).
    QVariant lookup(const Drive& drive, const QString& sql = kProdutos, int resultField = 1, int defaultField = 2,
                    int defaultOperator = 1, pgStyle style = pgWordSearch, const QString& orderField = {}) {
        ui::ModalResponderScope scope([&](QDialog&) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
            drive(*m_form);
        });
        return m_form->Open(sql, resultField, defaultField, defaultOperator, style, orderField);
    }

    // Sets the search panel and clicks B_Localiza.
    static void search(TF_PesquisaGlobal5& f, const QString& column, const QString& op, const QString& text,
                       QRadioButton* mode = nullptr) {
        f.ComboBox1->setCurrentText(column);
        f.ComboBox2->setCurrentText(op);
        f.Word_Search->setText(text);
        (mode ? mode : f.RadioMaiuscula)->setChecked(true);
        f.B_Localiza->Click();
    }

    std::unique_ptr<TF_PesquisaGlobal5> m_form;
};

TEST_F(PesquisaGlobal5, OpenBuildsTheStatementLinesAndReturnsTheChosenColumn) {
    const QString sql = "SELECT CODIGO, DESCRICAO, GRUPO\nFROM velso.produtos";
    QStringList lines;
    const QVariant result = lookup([&](TF_PesquisaGlobal5& f) {
        lines = f.Query->sql().lines();
        EXPECT_EQ(f.ComboBox1->currentText(), "GRUPO");           // DefaultField 3
        EXPECT_EQ(f.ComboBox2->currentText(), "Contendo");        // DefaultOperator 3
        EXPECT_EQ(f.windowTitle(), "Pesquisa ");
        EXPECT_EQ(f.Query->recordCount(), 7);
        f.DataSource1->setCurrentRow(4);                          // AVES, AVES, BOVINO, BOVINO, MIÚDOS
        f.B_OK->Click();
    }, sql, 2, 3, 3, pgWordSearch, "  GRUPO ");
    EXPECT_EQ(lines, QStringList({"SELECT * FROM (", sql, ")", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                                  "ORDER BY \"GRUPO\""}));
    EXPECT_EQ(result.toString(), QString::fromUtf8("FÍGADO BOVINO"));
    EXPECT_FALSE(m_form->Query->active());
}

TEST_F(PesquisaGlobal5, AcceptReturnsTheCurrentRowCancelAndEmptyListReturnNull) {
    const QVariant chosen = lookup([](TF_PesquisaGlobal5& f) {
        f.DataSource1->setCurrentRow(3);
        f.B_OK->Click();
    }, kProdutos, 2);
    EXPECT_EQ(chosen.toString(), "COXA DE FRANGO");
    EXPECT_TRUE(lookup([](TF_PesquisaGlobal5& f) { f.B_Cancela->Click(); }).isNull());
    EXPECT_TRUE(lookup([](TF_PesquisaGlobal5& f) { f.B_OK->Click(); },
                       "SELECT CODIGO, DESCRICAO FROM velso.produtos WHERE CODIGO > 100").isNull());
    EXPECT_FALSE(m_form->Query->active());
}

TEST_F(PesquisaGlobal5, OrderFieldOrdersFromTheStart) {
    QStringList codes;
    lookup([&](TF_PesquisaGlobal5& f) { codes = column(*f.Query); }, kProdutos, 1, 2, 1, pgWordSearch, "DESCRICAO");
    EXPECT_EQ(codes, QStringList({"2", "3", "4", "5", "7", "6", "1"}));
}

// Searches on DESCRICAO: operator, case mode and text, and the codes listed. A single
// row found is accepted at once, so the dialog returns it.
struct SearchCase {
    const char* name;
    const char* op;
    int mode;                  // 0 Maiúsculas, 1 Minúsculas, 2 Idêntico
    const char* text;
    QStringList codes;
};

// The case's name in messages, instead of the bytes of the record.
void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }

class SearchCases : public PesquisaGlobal5, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchCases, ListsTheMatchingRows) {
    const SearchCase& c = GetParam();
    QStringList listed;
    bool closedBySearch = true;
    const QVariant result = lookup([&](TF_PesquisaGlobal5& f) {
        QRadioButton* modes[] = {f.RadioMaiuscula, f.RadioMinuscula, f.RadioIdentico};
        search(f, "DESCRICAO", QString::fromUtf8(c.op), QString::fromUtf8(c.text), modes[c.mode]);
        if (!f.isVisible()) return;
        closedBySearch = false;
        listed = column(*f.Query);
        if (!f.Query->isEmpty()) {
            EXPECT_EQ(f.Query->recNo(), 1);
        }
    });
    if (c.codes.size() == 1) {
        EXPECT_TRUE(closedBySearch) << "one row found accepts it";
        EXPECT_EQ(result.toString(), c.codes.front());
    } else {
        EXPECT_FALSE(closedBySearch);
        EXPECT_EQ(listed, c.codes);
        EXPECT_TRUE(result.isNull());
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    EXPECT_EQ(productCount(), 7);
}

INSTANTIATE_TEST_SUITE_P(Operators, SearchCases, ::testing::Values(
    SearchCase{"IniciadoUpperFromLowerAccented", "Iniciado", 0, "coração", {"3"}},
    SearchCase{"IniciadoTwoRows", "Iniciado", 0, "co", {"3", "4"}},
    SearchCase{"IniciadoEmptyTextListsAll", "Iniciado", 0, "", {"1", "2", "3", "4", "5", "6", "7"}},
    SearchCase{"FinalizadoBlanksTrimmed", "Finalizado", 0, "  bovina \t", {"1", "2"}},
    SearchCase{"ContendoAccentedLower", "Contendo", 1, "suíno", {"6"}},
    SearchCase{"ContendoNothing", "Contendo", 0, "peixe", {}},
    SearchCase{"IdenticoKeepsCase", "Contendo", 2, "frango", {}},
    SearchCase{"IdenticoExact", "=", 2, "COXA DE FRANGO", {"4"}},
    SearchCase{"Less", "<", 0, "c", {"2"}},
    SearchCase{"LessOrEqual", "<=", 0, "CORAÇÃO DE FRANGO", {"2", "3"}},
    SearchCase{"Greater", ">", 0, "p", {"1", "6"}},
    SearchCase{"GreaterOrEqual", ">=", 0, "PICANHA BOVINA", {"1"}},
    SearchCase{"Differs", "<>", 0, "LOMBO_SUINO", {"1", "2", "3", "4", "5", "6"}},
    SearchCase{"PercentKeepsLikeMeaning", "Contendo", 0, "50%", {"6"}},
    SearchCase{"UnderscoreMatchesAnyLetter", "Iniciado", 0, "lombo_s", {"7"}},
    SearchCase{"UnderscoreAsWildcard", "Contendo", 0, "O_SU", {"7"}},
    SearchCase{"QuoteInjectionIsText", "Contendo", 0, "' OR '1'='1", {}},
    SearchCase{"CommentInjectionIsText", "=", 0, "X' OR 1=1 --", {}},
    SearchCase{"StatementInjectionIsText", "Iniciado", 0, "'; DELETE FROM velso.produtos; --", {}}),
    [](const ::testing::TestParamInfo<SearchCase>& row) { return std::string(row.param.name); });

TEST_F(PesquisaGlobal5, ColumnNamesAreQuotedIdentifiers) {
    // A result column whose name holds double quotes: searching and sorting on it quote it
    // with the inner quotes doubled, so the name never becomes SQL.
    const QString sql = "SELECT CODIGO, DESCRICAO AS \"X\"\" OR 1=1 --\" FROM velso.produtos ORDER BY CODIGO";
    QStringList searched, sorted, lines;
    lookup([&](TF_PesquisaGlobal5& f) {
        EXPECT_EQ(f.ComboBox1->currentText(), "X\" OR 1=1 --");
        search(f, "X\" OR 1=1 --", "Contendo", "frango");
        searched = column(*f.Query);
        f.DBGrid1TitleClick(1);
        sorted = column(*f.Query);
        lines = f.Query->sql().lines();
    }, sql);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    EXPECT_EQ(searched, QStringList({"3", "4"}));
    EXPECT_EQ(sorted, QStringList({"3", "4"}));
    EXPECT_EQ(lines.mid(3), QStringList({"/* Clausula WHERE */", "WHERE UPPER(\"X\"\" OR 1=1 --\") LIKE :PESQUISA_VALOR",
                                         "/* Clausula ORDER BY */", "ORDER BY \"X\"\" OR 1=1 --\""}));
    EXPECT_EQ(productCount(), 7);
}

TEST_F(PesquisaGlobal5, SearchKeepsTheSortAndSortKeepsTheSearch) {
    QStringList sortedThenSearched, searchedAgain, searchedThenSorted;
    QStringList lines;
    lookup([&](TF_PesquisaGlobal5& f) {
        f.DBGrid1TitleClick(1);                       // order by DESCRICAO
        search(f, "DESCRICAO", "Contendo", "bovin");
        sortedThenSearched = column(*f.Query);
        search(f, "DESCRICAO", "Contendo", "frango");  // replaces the condition
        searchedAgain = column(*f.Query);
        f.DBGrid1TitleClick(0);                       // order by CODIGO, condition stays
        f.DBGrid1TitleClick(0);                       // again: the same order
        searchedThenSorted = column(*f.Query);
        lines = f.Query->sql().lines();
    });
    EXPECT_EQ(sortedThenSearched, QStringList({"2", "5", "1"}));
    EXPECT_EQ(searchedAgain, QStringList({"3", "4"}));
    EXPECT_EQ(searchedThenSorted, QStringList({"3", "4"}));
    EXPECT_EQ(lines.mid(3), QStringList({"/* Clausula WHERE */", "WHERE UPPER(\"DESCRICAO\") LIKE :PESQUISA_VALOR",
                                         "/* Clausula ORDER BY */", "ORDER BY \"CODIGO\""}));
}

TEST_F(PesquisaGlobal5, RowIdIsHiddenAndNotOfferedButCounted) {
    const QString sql = "SELECT CODIGO AS ROWID, DESCRICAO, GRUPO FROM velso.produtos ORDER BY CODIGO";
    QStringList items;
    QString preselected;
    bool hiddenAfterSearch = false;
    lookup([&](TF_PesquisaGlobal5& f) {
        for (int i = 0; i < f.ComboBox1->count(); ++i) items << f.ComboBox1->itemText(i);
        preselected = f.ComboBox1->currentText();
        EXPECT_TRUE(f.DBGrid1->isColumnHidden(0));
        EXPECT_FALSE(f.DBGrid1->isColumnHidden(1));
        search(f, "GRUPO", "=", "aves");
        hiddenAfterSearch = f.DBGrid1->isColumnHidden(0);
    }, sql, 1, 3);
    EXPECT_EQ(items, QStringList({"DESCRICAO", "GRUPO"}));
    EXPECT_EQ(preselected, "GRUPO");   // DefaultField 3 counts ROWID
    EXPECT_TRUE(hiddenAfterSearch);
}

TEST_F(PesquisaGlobal5, KeysAndCommands) {
    // Enter in the search text searches and moves to the grid; Enter in the grid accepts.
    QWidget* focusAfterEnter = nullptr;
    QVariant result = lookup([&](TF_PesquisaGlobal5& f) {
        EXPECT_EQ(f.focusWidget(), f.Word_Search);
        EXPECT_FALSE(f.B_Localiza->isEnabled());
        QTest::keyClicks(f.Word_Search, "co");
        EXPECT_TRUE(f.B_Localiza->isEnabled());
        QTest::keyClick(f.Word_Search, Qt::Key_Return);
        focusAfterEnter = f.focusWidget();
        EXPECT_EQ(column(*f.Query), QStringList({"3", "4"}));
        f.DataSource1->setCurrentRow(1);
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(focusAfterEnter, m_form->DBGrid1);
    EXPECT_EQ(result.toInt(), 4);

    // Esc cancels from the search text.
    result = lookup([](TF_PesquisaGlobal5& f) { QTest::keyClick(f.Word_Search, Qt::Key_Escape); });
    EXPECT_TRUE(result.isNull());

    // F3 searches even with the button disabled (empty text: every row with a description).
    result = lookup([](TF_PesquisaGlobal5& f) {
        f.Word_Search->clear();
        EXPECT_FALSE(f.B_Localiza->isEnabled());
        f.ComboBox1->setCurrentText("CODIGO");
        f.ComboBox2->setCurrentText("=");
        QTest::keyClick(f.DBGrid1, Qt::Key_F3);   // "=" with an empty value finds nothing
        EXPECT_TRUE(f.Query->isEmpty());
        f.Word_Search->setText("5");
        QTest::keyClick(f.DBGrid1, Qt::Key_F3);   // one row: accepted
    });
    EXPECT_EQ(result.toInt(), 5);

    // Double-click on a row accepts it.
    result = lookup([](TF_PesquisaGlobal5& f) {
        const QModelIndex cell = f.DataSource1->index(1, 1);
        f.DBGrid1->setCurrentIndex(cell);
        // A double-click as the window system delivers it: a press first, then the double-click.
        const QPoint at = f.DBGrid1->visualRect(cell).center();
        QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, at);
    });
    EXPECT_EQ(result.toInt(), 2);
}

TEST_F(PesquisaGlobal5, NextLookupKeepsTheTextSelectedOverTheFullList) {
    lookup([](TF_PesquisaGlobal5& f) { search(f, "DESCRICAO", "Contendo", "bovin"); });
    int rows = 0;
    QString selected;
    bool localizaEnabled = false;
    lookup([&](TF_PesquisaGlobal5& f) {
        rows = f.Query->recordCount();
        selected = f.Word_Search->selectedText();
        localizaEnabled = f.B_Localiza->isEnabled();
        EXPECT_EQ(f.focusWidget(), f.Word_Search);
    }, "SELECT GRUPO, DESCRICAO FROM velso.produtos");
    EXPECT_EQ(rows, 7);
    EXPECT_EQ(selected, "bovin");
    EXPECT_TRUE(localizaEnabled);
}

TEST_F(PesquisaGlobal5, SingleStyleOffersNoSearch) {
    bool panel = true, button = true, f3 = true;
    QWidget* focus = nullptr;
    lookup([&](TF_PesquisaGlobal5& f) {
        panel = f.Panel1->isVisible();
        button = f.B_Localiza->isVisible();
        f3 = f.Pesquisar1->isEnabled();
        focus = f.focusWidget();
        f.Word_Search->setText("x");
        QTest::keyClick(f.DBGrid1, Qt::Key_F3);
        EXPECT_EQ(f.Query->recordCount(), 7);
    }, kProdutos, 1, 2, 1, pgSingle);
    EXPECT_FALSE(panel);
    EXPECT_FALSE(button);
    EXPECT_FALSE(f3);
    EXPECT_EQ(focus, m_form->DBGrid1);
}

// "&Localizar" shows whether it works: disabled while the search text is empty, it is
// drawn with the greyed text of a disabled button, not in the navy of an enabled one.
TEST_F(PesquisaGlobal5, LocateButtonLooksDisabledWhenItIs) {
    QImage disabled, enabled;
    QColor disabledText, enabledText;
    lookup([&](TF_PesquisaGlobal5& f) {
        f.Word_Search->clear();
        EXPECT_FALSE(f.B_Localiza->isEnabled());
        disabledText = f.B_Localiza->palette().color(QPalette::Disabled, QPalette::ButtonText);
        disabled = f.B_Localiza->grab().toImage();
        f.Word_Search->setText("PIC");
        EXPECT_TRUE(f.B_Localiza->isEnabled());
        enabledText = f.B_Localiza->palette().color(QPalette::Active, QPalette::ButtonText);
        enabled = f.B_Localiza->grab().toImage();
    });
    EXPECT_EQ(enabledText, ui::navy());
    EXPECT_NE(disabledText, enabledText);
    ASSERT_EQ(disabled.size(), enabled.size());
    EXPECT_NE(disabled, enabled);
}

TEST_F(PesquisaGlobal5, RejectedStatements) {
    // At Open: the error leaves Open before the window shows.
    EXPECT_THROW(m_form->Open("SELECT NADA FROM velso.inexistente", 1, 2, 1, pgWordSearch, {}), db::Error);
    EXPECT_FALSE(m_form->isVisible());
    // During a search: the error reaches the error routing and the dialog stays open, its
    // query closed; a later search replaces the rejected condition.
    bool openAfterError = false;
    QStringList after;
    lookup([&](TF_PesquisaGlobal5& f) {
        f.ComboBox1->addItem("SEM_COLUNA");
        f.ComboBox1->setCurrentText("SEM_COLUNA");
        f.Word_Search->setText("x");
        f.Pesquisar1->trigger();
        openAfterError = f.isVisible() && !f.Query->active();
        search(f, "GRUPO", "=", "aves");
        after = column(*f.Query);
    });
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(openAfterError);
    EXPECT_EQ(after, QStringList({"3", "4"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(PesquisaGlobal5Instance, CreatedOwnedAndFreed) {
    createF_PesquisaGlobal5(ui::Application::instance());
    ASSERT_NE(F_PesquisaGlobal5, nullptr);
    EXPECT_FALSE(F_PesquisaGlobal5->isVisible());
    freeF_PesquisaGlobal5();
    EXPECT_EQ(F_PesquisaGlobal5, nullptr);
    freeF_PesquisaGlobal5();   // null frees nothing
    createF_PesquisaGlobal5(ui::Application::instance());
    ui::Application::instance().releaseOwned();   // the owner frees it: the global follows
    EXPECT_EQ(F_PesquisaGlobal5, nullptr);
}

} // namespace
