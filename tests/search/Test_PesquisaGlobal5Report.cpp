// TF_PesquisaGlobal5Report driven offscreen: defaults and their return after every use,
// the active/inactive filter both ways, the refused empty filter, ticks and the returned
// lists, the first search on showing, the row colours and the silent failures of Open.
#include "search/C_PesquisaGlobal5Report.h"
#include "QtTestEnvironment.h"
#include "SearchFixture.h"

#include "ui/Application.h"
#include "ui/MessageBoxes.h"
#include "ui/Modal.h"

#include <QTest>
#include <functional>

namespace {

using Drive = std::function<void(TF_PesquisaGlobal5Report&)>;

const QString kArmazens = "SELECT CODIGO, DESCRICAO, ATIVO FROM velso.produtos ORDER BY CODIGO";
const QString kMarcaveis = "SELECT 0 AS SEL, CODIGO, DESCRICAO FROM velso.produtos WHERE GRUPO <> 'SUINO' ORDER BY CODIGO";

class PesquisaGlobal5Report : public searchtest::SearchFixture {
protected:
    void SetUp() override {
        SearchFixture::SetUp();
        m_form.reset(ui::createForm<TF_PesquisaGlobal5Report>());
    }
    void TearDown() override {
        m_form.reset();
        SearchFixture::TearDown();
    }

    // One lookup with the parameters `setUp` gives and `drive` acting in the window.
    std::optional<QStringList> lookup(const std::function<void(TParametrosPesquisa&)>& setUp, const Drive& drive) {
        int shown = 0;
        ui::ModalResponderScope scope([&](QDialog&) {
            ++shown;
            ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
            drive(*m_form);
        });
        setUp(m_form->parametrosPesquisa);
        std::optional<QStringList> result = m_form->Open();
        m_shown = shown;
        return result;
    }

    static void expectDefaults(const TParametrosPesquisa& p) {
        EXPECT_TRUE(p.Sql.isEmpty());
        EXPECT_EQ(p.ResultField.toInt(), 1);
        EXPECT_EQ(p.DefaultField.toInt(), 2);
        EXPECT_EQ(p.DefaultOperator.toInt(), 3);
        EXPECT_TRUE(p.nomeCampoAtivo.isEmpty());
        EXPECT_EQ(p.Style, pgWordSearch);
        EXPECT_FALSE(p.utilizaMultiplasSelecao);
    }

    std::unique_ptr<TF_PesquisaGlobal5Report> m_form;
    int m_shown = 0;
};

TEST_F(PesquisaGlobal5Report, SingleModeWithTheFlagColumnShowsActiveRowsAndReturnsText) {
    QStringList listed, lines;
    QString preselected, op;
    const auto result = lookup([](TParametrosPesquisa& p) { p.Sql = kArmazens; }, [&](TF_PesquisaGlobal5Report& f) {
        preselected = f.ComboBox1->currentText();
        op = f.ComboBox2->currentText();
        listed = column(*f.Query);
        lines = f.Query->sql().lines();
        EXPECT_TRUE(f.pnlAtivo->isVisible());
        EXPECT_FALSE(f.pnlMultiplasSelecao->isVisible());
        EXPECT_EQ(f.DataSource1->columnCount(), 2) << "the flag column is not shown";
        f.DataSource1->setCurrentRow(2);
        f.B_OK->Click();
    });
    EXPECT_EQ(preselected, "DESCRICAO");
    EXPECT_EQ(op, "Contendo");
    EXPECT_EQ(listed, QStringList({"1", "2", "4", "6", "7"}));
    EXPECT_EQ(lines, QStringList({"SELECT T.* FROM (", kArmazens, ") T", "/* Clausula WHERE */",
                                  "WHERE UPPER(\"DESCRICAO\") LIKE :PESQUISA_VALOR", "/* Clausula ORDER BY */",
                                  "AND \"ATIVO\" = 1"}));
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, QStringList({"4"}));
    expectDefaults(m_form->parametrosPesquisa);
}

TEST_F(PesquisaGlobal5Report, FlagFilterBothWaysAndRefusedWithNeitherBox) {
    QStringList inactive, both, afterRefusal;
    std::vector<ui::MessageRequest> messages;
    ui::MessageResponderScope answer([&](const ui::MessageRequest& r) {
        messages.push_back(r);
        return ui::MessageResult::Ok;
    });
    lookup([](TParametrosPesquisa& p) { p.Sql = kArmazens; }, [&](TF_PesquisaGlobal5Report& f) {
        f.chkInativos->click();                 // both: every row
        both = column(*f.Query);
        f.chkAtivos->click();                   // only inactive ones
        inactive = column(*f.Query);
        f.chkInativos->click();                 // neither: refused, the list stays
        afterRefusal = column(*f.Query);
    });
    EXPECT_EQ(both, QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(inactive, QStringList({"3", "5"}));
    EXPECT_EQ(afterRefusal, inactive);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromUtf8("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
    EXPECT_EQ(messages[0].icon, ui::MessageIcon::Information);
    // The next showing ticks "Ativos" again and unticks "Inativos".
    lookup([](TParametrosPesquisa& p) { p.Sql = kArmazens; }, [](TF_PesquisaGlobal5Report& f) {
        EXPECT_TRUE(f.chkAtivos->isChecked());
        EXPECT_FALSE(f.chkInativos->isChecked());
    });
}

TEST_F(PesquisaGlobal5Report, InactiveRowsAreRedAndTheSelectedRowWhiteOnNavy) {
    struct Drawn { QColor text, background; };
    std::vector<Drawn> drawn;
    lookup([](TParametrosPesquisa& p) { p.Sql = kArmazens; }, [&](TF_PesquisaGlobal5Report& f) {
        f.chkInativos->click();
        for (int row : {0, 1, 2}) {   // row 0 is current; code 3 (row 2) is inactive
            QStyleOptionViewItem option;
            option.palette = f.cxGrid1->palette();
            f.cxGrid1DBTableView1CustomDrawCell(option, f.DataSource1->index(row, 1));
            drawn.push_back({option.palette.color(QPalette::Text), option.backgroundBrush.color()});
        }
    });
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].text, QColor(Qt::white));
    EXPECT_EQ(drawn[0].background, QColor(10, 36, 106));
    EXPECT_EQ(drawn[1].text, QColor(Qt::black));
    EXPECT_EQ(drawn[2].text, QColor(Qt::red));
}

TEST_F(PesquisaGlobal5Report, FirstSearchOnShowingNeverAcceptsALaterOneDoes) {
    const QString one = "SELECT CODIGO, DESCRICAO FROM velso.produtos WHERE CODIGO = 4";
    bool openAfterShow = false;
    const auto result = lookup([&](TParametrosPesquisa& p) { p.Sql = one; }, [&](TF_PesquisaGlobal5Report& f) {
        openAfterShow = f.isVisible() && f.Query->recordCount() == 1;
        f.B_Localiza->Click();
    });
    EXPECT_TRUE(openAfterShow);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, QStringList({"4"}));
}

TEST_F(PesquisaGlobal5Report, MultiSelectionTicksAndTheReturnedList) {
    const auto multi = [](TParametrosPesquisa& p) {
        p.Sql = kMarcaveis;
        p.utilizaMultiplasSelecao = true;
        p.ResultField = 1;   // CODIGO, the first column after SEL
    };
    // Ticks by hand and by the strip's buttons; the list follows the statement's order.
    auto result = lookup(multi, [](TF_PesquisaGlobal5Report& f) {
        EXPECT_TRUE(f.pnlMultiplasSelecao->isVisible());
        EXPECT_FALSE(f.pnlAtivo->isVisible());
        EXPECT_EQ(f.ComboBox1->currentText(), "DESCRICAO") << "DefaultField counts without SEL";
        f.b_SelecionarTodos->Click();
        f.DataSource1->setData(f.DataSource1->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
        f.b_InverterSelecao->Click();           // only row 1 ticked now
        f.DataSource1->setData(f.DataSource1->index(4, 0), Qt::Checked, Qt::CheckStateRole);
        f.B_OK->Click();
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, QStringList({"2", "5"}));

    // Nothing ticked among several rows: an empty list, not nothing.
    result = lookup(multi, [](TF_PesquisaGlobal5Report& f) {
        f.b_SelecionarTodos->Click();
        f.b_DesmarcarTodos->Click();
        f.B_OK->Click();
    });
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->isEmpty());

    // Double-click ticks that row and accepts.
    result = lookup(multi, [](TF_PesquisaGlobal5Report& f) {
        f.DataSource1->setData(f.DataSource1->index(0, 0), Qt::Checked, Qt::CheckStateRole);
        const QModelIndex cell = f.DataSource1->index(2, 2);
        f.cxGrid1->setCurrentIndex(cell);
        // A double-click as the window system delivers it: a press first, then the double-click.
        const QPoint at = f.cxGrid1->visualRect(cell).center();
        QTest::mouseClick(f.cxGrid1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(f.cxGrid1->viewport(), Qt::LeftButton, {}, at);
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, QStringList({"1", "3"}));

    // One row found by a search: that row, although not ticked.
    result = lookup(multi, [](TF_PesquisaGlobal5Report& f) {
        f.Word_Search->setText("coxa");
        QTest::keyClick(f.Word_Search, Qt::Key_Return);
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, QStringList({"4"}));
    expectDefaults(m_form->parametrosPesquisa);
}

TEST_F(PesquisaGlobal5Report, SingleModeEdgesAndCancel) {
    // An empty list accepted: one empty string.
    auto result = lookup([](TParametrosPesquisa& p) { p.Sql = "SELECT CODIGO, DESCRICAO FROM velso.produtos WHERE 1 = 0"; },
                         [](TF_PesquisaGlobal5Report& f) { f.B_OK->Click(); });
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, QStringList({""}));
    // Cancel: nothing, and the defaults are back.
    result = lookup([](TParametrosPesquisa& p) {
        p.Sql = kArmazens;
        p.DefaultField = 1;
        p.nomeCampoAtivo = "ATIVO";
    }, [](TF_PesquisaGlobal5Report& f) { QTest::keyClick(f.cxGrid1, Qt::Key_Escape); });
    EXPECT_FALSE(result);
    expectDefaults(m_form->parametrosPesquisa);
    // A ResultField beyond the last column: the list as it stands, empty.
    result = lookup([](TParametrosPesquisa& p) {
        p.Sql = kArmazens;
        p.ResultField = 9;
    }, [](TF_PesquisaGlobal5Report& f) { f.B_OK->Click(); });
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->isEmpty());
}

TEST_F(PesquisaGlobal5Report, OpenFailsSilentlyBeforeShowing) {
    struct Case { const char* name; QString sql; bool multi; };
    const Case cases[] = {
        {"rejected statement", "SELECT NADA FROM velso.inexistente", false},
        {"more columns than the grid", "SELECT 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G, 8 H, 9 I, 10 J FROM DUAL", false},
        {"multi-selection without SEL", kArmazens, true},
    };
    for (const Case& c : cases) {
        const auto result = lookup([&](TParametrosPesquisa& p) {
            p.Sql = c.sql;
            p.utilizaMultiplasSelecao = c.multi;
        }, [](TF_PesquisaGlobal5Report&) { ADD_FAILURE() << "shown"; });
        EXPECT_FALSE(result) << c.name;
        EXPECT_EQ(m_shown, 0) << c.name;
        expectDefaults(m_form->parametrosPesquisa);
    }
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(PesquisaGlobal5Report, SearchTextAndColumnNameCannotInject) {
    const QString sql = "SELECT CODIGO, DESCRICAO AS \"D\"\" = 'x' OR \"\"1\", ATIVO FROM velso.produtos ORDER BY CODIGO";
    QStringList found;
    lookup([&](TParametrosPesquisa& p) { p.Sql = sql; }, [&](TF_PesquisaGlobal5Report& f) {
        EXPECT_EQ(f.ComboBox1->currentText(), "D\" = 'x' OR \"1");
        f.Word_Search->setText("' OR 1=1 --");
        f.B_Localiza->Click();
        EXPECT_TRUE(f.Query->active());
        EXPECT_TRUE(f.Query->isEmpty());
        f.Word_Search->setText("frango");
        f.chkInativos->click();
        found = column(*f.Query);
    });
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    EXPECT_EQ(found, QStringList({"3", "4"}));
    EXPECT_EQ(productCount(), 7);
}

TEST(PesquisaGlobal5ReportInstance, CreatedWithDefaultsAndFreed) {
    createF_PesquisaGlobal5Report(ui::Application::instance());
    ASSERT_NE(F_PesquisaGlobal5Report, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5Report->parametrosPesquisa.DefaultOperator.toInt(), 3);
    freeF_PesquisaGlobal5Report();
    EXPECT_EQ(F_PesquisaGlobal5Report, nullptr);
}

} // namespace
