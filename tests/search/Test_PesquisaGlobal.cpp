// TF_PesquisaGlobal: the caller's query with the WordSearch parameter, the match modes
// in upper case, Results, the keys that work only in the grid, and OrdenarGrid's
// ascending / descending toggle with the condition carried over and its failure path.
#include "search/C_PesquisaGlobal.h"
#include "search/SearchStatement.h"
#include "QtTestEnvironment.h"
#include "SearchFixture.h"

#include "core/SilentAbort.h"
#include "ui/Application.h"
#include "ui/MessageBoxes.h"
#include "ui/Modal.h"

#include <QTest>
#include <functional>

namespace {

using Drive = std::function<void(TF_PesquisaGlobal&)>;

const QString kBusca = "SELECT CODIGO, DESCRICAO, GRUPO FROM velso.produtos\nWHERE UPPER(DESCRICAO) LIKE :WordSearch";

class PesquisaGlobal : public searchtest::SearchFixture {
protected:
    void SetUp() override {
        SearchFixture::SetUp();
        m_form.reset(ui::createForm<TF_PesquisaGlobal>());
    }
    void TearDown() override {
        m_form.reset();
        SearchFixture::TearDown();
    }
    QVariant lookup(const Drive& drive, const QString& sql = kBusca, bool wordSearch = true, int resultField = 1) {
        ui::ModalResponderScope scope([&](QDialog&) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
            drive(*m_form);
        });
        m_form->Query->sql().setText(sql);
        m_form->ResultField = resultField;
        m_form->WordSearch = wordSearch;
        return m_form->Open();
    }
    std::unique_ptr<TF_PesquisaGlobal> m_form;
};

TEST_F(PesquisaGlobal, MatchModesInUpperCaseAndResults) {
    QStringList all, contains, starts, ends;
    QString textOnShow;
    const QVariant result = lookup([&](TF_PesquisaGlobal& f) {
        textOnShow = f.Word_Search->text();
        all = column(*f.Query);
        f.Word_Search->setText(QString::fromUtf8(" suíno "));
        f.B_Pesquisa->Click();
        contains = column(*f.Query);
        f.RadioButton2->setChecked(true);
        f.Word_Search->setText(QString::fromUtf8("co"));
        f.B_Pesquisa->Click();
        starts = column(*f.Query);
        f.RadioButton3->setChecked(true);
        f.Word_Search->setText(QString::fromUtf8("bovina"));
        QTest::keyClick(f.Word_Search, Qt::Key_Return);   // searches, then the grid
        ends = column(*f.Query);
        EXPECT_EQ(f.focusWidget(), f.DBGrid1);
        f.DataSource1->setCurrentRow(1);
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
    }, kBusca, true, 2);
    EXPECT_TRUE(textOnShow.isEmpty());
    EXPECT_EQ(all.size(), 7);
    EXPECT_EQ(contains, QStringList({"6"}));
    EXPECT_EQ(starts, QStringList({"3", "4"}));
    EXPECT_EQ(ends, QStringList({"1", "2"}));
    EXPECT_EQ(result.toString(), "ALCATRA BOVINA");
    EXPECT_EQ(m_form->GetResults(1).toInt(), 2);
    EXPECT_EQ(m_form->GetResults(3).toString(), "BOVINO");
    // A cancel leaves the previous accept's values.
    EXPECT_TRUE(lookup([](TF_PesquisaGlobal& f) { QTest::keyClick(f.DBGrid1, Qt::Key_Escape); }).isNull());
    EXPECT_EQ(m_form->GetResults(3).toString(), "BOVINO");
}

TEST_F(PesquisaGlobal, EscAndF3OnlyInTheGrid) {
    bool openAfterEscInText = false;
    QStringList afterF3InText, afterF3InGrid;
    const QVariant result = lookup([&](TF_PesquisaGlobal& f) {
        f.Word_Search->setFocus();
        QTest::keyClick(f.Word_Search, Qt::Key_Escape);
        openAfterEscInText = f.isVisible();
        f.Word_Search->setText("frango");
        QTest::keyClick(f.Word_Search, Qt::Key_F3);
        afterF3InText = column(*f.Query);
        f.DBGrid1->setFocus();
        QTest::keyClick(f.DBGrid1, Qt::Key_F3);
        afterF3InGrid = column(*f.Query);
        QTest::keyClick(f.DBGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(openAfterEscInText);
    EXPECT_EQ(afterF3InText.size(), 7);
    EXPECT_EQ(afterF3InGrid, QStringList({"3", "4"}));
    EXPECT_TRUE(result.isNull());
}

TEST_F(PesquisaGlobal, WithoutWordSearchThePanelIsHiddenAndTheQueryAsLeft) {
    bool panel = true, f3 = true;
    QStringList rows;
    lookup([&](TF_PesquisaGlobal& f) {
        panel = f.Panel1->isVisible();
        f3 = f.Pesquisar1->isEnabled();
        rows = column(*f.Query);
    }, "SELECT CODIGO FROM velso.produtos WHERE GRUPO = 'AVES' ORDER BY CODIGO", false);
    EXPECT_FALSE(panel);
    EXPECT_FALSE(f3);
    EXPECT_EQ(rows, QStringList({"3", "4"}));
}

TEST_F(PesquisaGlobal, TitleClicksToggleTheOrderAndKeepTheCondition) {
    std::vector<QStringList> orders;
    QString text;
    lookup([&](TF_PesquisaGlobal& f) {
        f.Word_Search->setText("bovin");
        f.B_Pesquisa->Click();
        for (int click = 0; click < 3; ++click) {
            f.DBGrid1TitleClick(1);
            orders.push_back(column(*f.Query));
        }
        text = f.Query->sqlText();
        f.DBGrid1TitleClick(0);                   // another title: ascending on it
        orders.push_back(column(*f.Query));
    });
    ASSERT_EQ(orders.size(), 4u);
    EXPECT_EQ(orders[0], QStringList({"2", "5", "1"}));
    EXPECT_EQ(orders[1], QStringList({"1", "5", "2"}));
    EXPECT_EQ(orders[2], QStringList({"2", "5", "1"}));
    EXPECT_EQ(orders[3], QStringList({"1", "2", "5"}));
    EXPECT_EQ(text, "SELECT CODIGO, DESCRICAO, GRUPO FROM velso.produtos\n where UPPER(DESCRICAO) LIKE :WordSearch"
                    " order by \"DESCRICAO\" ASC /* ORDER ASC */");
}

// The cut of OrdenarGrid: the parts of the statement found outside sub-queries,
// literals and names.
struct CutCase {
    const char* name;
    const char* text;
    const char* column;
    const char* expected;
};

void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }

class OrdenarGridCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(OrdenarGridCut, RebuildsTheStatement) {
    const CutCase& c = GetParam();
    EXPECT_EQ(search::reorderedStatement(QString::fromUtf8(c.text), QString::fromUtf8(c.column)),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Statements, OrdenarGridCut, ::testing::Values(
    CutCase{"Plain", "SELECT A FROM T\r\n", "A", "SELECT A FROM T\r\n order by \"A\" ASC /* ORDER ASC */"},
    CutCase{"ConditionKept", "SELECT A FROM T\r\nWHERE A > 1\r\n", "A",
            "SELECT A FROM T\r\n where A > 1 order by \"A\" ASC /* ORDER ASC */"},
    CutCase{"AscendingBecomesDescending", "SELECT A FROM T where A > 1 order by \"A\" ASC /* ORDER ASC */\r\n", "A",
            "SELECT A FROM T where A > 1 order by \"A\" DESC /* ORDER DESC */"},
    CutCase{"OtherColumnAscending", "SELECT A FROM T order by \"A\" ASC /* ORDER ASC */\r\n", "B",
            "SELECT A FROM T order by \"B\" ASC /* ORDER ASC */"},
    CutCase{"BareOrderDropped", "SELECT A FROM T ORDER BY \"A\"\r\n", "A", "SELECT A FROM T"},
    CutCase{"SubQueryAndLiteralIgnored",
            "SELECT A FROM (SELECT A FROM T WHERE B = 1 ORDER BY A) WHERE C = 'where order by'\r\n", "A",
            "SELECT A FROM (SELECT A FROM T WHERE B = 1 ORDER BY A) where C = 'where order by' order by \"A\" ASC /* ORDER ASC */"},
    CutCase{"QuoteInName", "SELECT A FROM T\r\n", "X\"Y", "SELECT A FROM T\r\n order by \"X\"\"Y\" ASC /* ORDER ASC */"}),
    [](const ::testing::TestParamInfo<CutCase>& row) { return std::string(row.param.name); });

TEST_F(PesquisaGlobal, FailedSortShowsTheMessageAndPutsTheStatementBack) {
    std::vector<ui::MessageRequest> messages;
    ui::MessageResponderScope answer([&](const ui::MessageRequest& r) {
        messages.push_back(r);
        return ui::MessageResult::Ok;
    });
    // A clause after the condition that an ORDER BY cannot follow (a row limit): the
    // new statement fails, the old one runs again.
    const QString sql = "SELECT CODIGO, DESCRICAO FROM velso.produtos WHERE UPPER(DESCRICAO) LIKE :WordSearch FETCH FIRST 5 ROWS ONLY";
    QStringList before, after;
    QString textAfter;
    lookup([&](TF_PesquisaGlobal& f) {
        f.Word_Search->setText("frango");
        f.B_Pesquisa->Click();
        before = column(*f.Query);
        EXPECT_THROW(f.DBGrid1TitleClick(0), core::SilentAbort);
        after = column(*f.Query);
        textAfter = f.Query->sqlText();
    }, sql);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Erro no filtro!");
    EXPECT_EQ(messages[0].icon, ui::MessageIcon::Error);
    EXPECT_EQ(textAfter, sql);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(errors().isEmpty());
}

TEST(PesquisaGlobalInstance, CreatedAndFreed) {
    createF_PesquisaGlobal(ui::Application::instance());
    ASSERT_NE(F_PesquisaGlobal, nullptr);
    freeF_PesquisaGlobal();
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
}

} // namespace
