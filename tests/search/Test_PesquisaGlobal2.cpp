// TF_PesquisaGlobal2 against TF_PesquisaGlobal5: "Contendo" first in the operator list,
// ROWID shown and searchable, no acceptance by a search, Enter on the search panel
// searches and in the grid accepts, and the title sort.
#include "search/C_PesquisaGlobal2.h"
#include "QtTestEnvironment.h"
#include "SearchFixture.h"

#include "ui/Application.h"
#include "ui/Modal.h"

#include <QTest>
#include <functional>

namespace {

using Drive = std::function<void(TF_PesquisaGlobal2&)>;

class PesquisaGlobal2 : public searchtest::SearchFixture {
protected:
    void SetUp() override {
        SearchFixture::SetUp();
        m_form.reset(ui::createForm<TF_PesquisaGlobal2>());
    }
    void TearDown() override {
        m_form.reset();
        SearchFixture::TearDown();
    }
    QVariant lookup(const Drive& drive, const QString& sql, int resultField = 1, int defaultField = 2,
                    int defaultOperator = 1, pgStyle style = pgWordSearch) {
        ui::ModalResponderScope scope([&](QDialog&) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
            drive(*m_form);
        });
        return m_form->Open(sql, resultField, defaultField, defaultOperator, style);
    }
    std::unique_ptr<TF_PesquisaGlobal2> m_form;
};

TEST_F(PesquisaGlobal2, RowIdSearchableOneRowNotAcceptedEnterSearchesThenAccepts) {
    const QString sql = "SELECT CODIGO AS ROWID, DESCRICAO FROM velso.produtos ORDER BY CODIGO";
    QString op, preselected;
    QStringList items, found;
    bool openAfterSearch = false, rowIdShown = false;
    QWidget* focusAfterEnter = nullptr;
    const QVariant result = lookup([&](TF_PesquisaGlobal2& f) {
        op = f.ComboBox2->currentText();
        preselected = f.ComboBox1->currentText();
        for (int i = 0; i < f.ComboBox1->count(); ++i) items << f.ComboBox1->itemText(i);
        rowIdShown = !f.DBGrid1->isColumnHidden(0);
        EXPECT_EQ(f.focusWidget(), f.Word_Search);
        f.ComboBox1->setCurrentText("ROWID");
        f.ComboBox2->setCurrentText("=");
        f.Word_Search->setText("6");
        f.ComboBox2->setFocus();
        QTest::keyClick(f.ComboBox2, Qt::Key_Return);     // Enter on the search panel
        openAfterSearch = f.isVisible();
        focusAfterEnter = f.focusWidget();
        found = column(*f.Query, 1);
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
    }, sql, 2, 1, 1);
    EXPECT_EQ(op, "Contendo");                             // DefaultOperator 1
    EXPECT_EQ(preselected, "ROWID");
    EXPECT_EQ(items, QStringList({"ROWID", "DESCRICAO"}));
    EXPECT_TRUE(rowIdShown);
    EXPECT_TRUE(openAfterSearch) << "a search never accepts by itself";
    EXPECT_EQ(focusAfterEnter, m_form->DBGrid1);
    EXPECT_EQ(found, QStringList({QString::fromUtf8("PERNIL SUÍNO 50%")}));
    EXPECT_EQ(result.toString(), QString::fromUtf8("PERNIL SUÍNO 50%"));
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

TEST_F(PesquisaGlobal2, SearchPanelButtonAndTitleSort) {
    QStringList sorted;
    bool buttonEnabled = false;
    lookup([&](TF_PesquisaGlobal2& f) {
        f.Word_Search->clear();
        buttonEnabled = f.B_Pesquisa->isEnabled();
        f.Word_Search->setText("frango");
        f.B_Pesquisa->Click();
        f.DBGrid1TitleClick(1);
        sorted = column(*f.Query);
        f.B_Cancela->Click();
    }, "SELECT CODIGO, DESCRICAO FROM velso.produtos ORDER BY CODIGO DESC");
    EXPECT_TRUE(buttonEnabled);
    EXPECT_EQ(sorted, QStringList({"3", "4"}));
}

TEST(PesquisaGlobal2Instance, CreatedAndFreed) {
    createF_PesquisaGlobal2(ui::Application::instance());
    ASSERT_NE(F_PesquisaGlobal2, nullptr);
    freeF_PesquisaGlobal2();
    EXPECT_EQ(F_PesquisaGlobal2, nullptr);
}

} // namespace
