// The base forms in a real window: settings and toolbar strip, Esc and B_Sair closing
// (cancel result when modal), Sair1 clicking whatever B_Sair runs, and the Enter rule
// in an edit, a data grid and a memo.
#include "forms/C_Form5.h"
#include "forms/NumEdit.h"
#include "QtTestEnvironment.h"

#include "format/FormatSettings.h"
#include "ui/Modal.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::BeepCounter;

bool isWindowFont(const QFont& font) {
    const QString family = QFontInfo(font).family();
    return font.pixelSize() == 11 && (family == "Liberation Sans" || family == "DejaVu Sans" || family == "MS Sans Serif");
}

TEST(GlobalForm, SettingsAndToolbarStrip) {
    TF_Global_Form5 form;
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("<Inserir um Título>"));
    EXPECT_EQ(form.size(), QSize(398, 210));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());   // not resizable
    EXPECT_TRUE(isWindowFont(form.font()));
    EXPECT_EQ(form.palette().color(QPalette::WindowText), QColor(Qt::white));
    ASSERT_TRUE(testsupport::showActive(form));
    EXPECT_EQ(form.Panel_ToolBar->geometry(), QRect(0, 0, 398, 37));
    EXPECT_EQ(form.Panel_TopToolBar->geometry(), QRect(0, 0, 398, 5));
    EXPECT_EQ(form.ToolBar1->geometry(), QRect(0, 5, 398, 30));
    EXPECT_EQ(form.Bevel_Panel->geometry(), QRect(0, 34, 398, 3));
    EXPECT_EQ(form.Panel_Separator_1->geometry(), QRect(0, 0, 1, 26));
    for (QWidget* white : {static_cast<QWidget*>(form.Panel_ToolBar), static_cast<QWidget*>(form.ToolBar1)})
        EXPECT_EQ(white->palette().color(QPalette::Window), QColor(Qt::white)) << white->objectName().toStdString();
}

TEST(SingleForm, SettingsAndExitButton) {
    TF_Single_Form5 form;
    EXPECT_NE(form.minimumSize(), form.maximumSize());   // resizable
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(form.palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_TRUE(form.KeyPreview());
    EXPECT_EQ(form.B_Sair->text(), "&Sair");
    EXPECT_EQ(form.B_Sair->toolTip(), "Fechar a tela");
    EXPECT_TRUE(form.B_Sair->font().bold());
    EXPECT_TRUE(isWindowFont(form.B_Sair->font()));
    EXPECT_EQ(form.B_Sair->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
    EXPECT_TRUE(form.B_Sair->autoRaise());
    EXPECT_EQ(form.Sair1->text(), "&Sair");
    EXPECT_EQ(form.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    ASSERT_TRUE(testsupport::showActive(form));
    EXPECT_EQ(form.B_Sair->geometry().topLeft().x(), 1);
    EXPECT_EQ(form.B_Sair->size(), QSize(65, 26));
}

// A window of the Enter-rule cases: two edits, a memo and a grid, in tab order.
class EnterForm : public TF_Single_Form5 {
public:
    EnterForm() {
        number = new TNumEdit(this);
        number->setGeometry(10, 50, 80, 21);
        edit = new QLineEdit(this);
        edit->setGeometry(10, 75, 80, 21);
        memo = new QPlainTextEdit(this);
        memo->setGeometry(100, 50, 100, 60);
        grid = new QTableView(this);
        grid->setGeometry(210, 50, 180, 100);
        model.setRowCount(2);
        model.setColumnCount(3);
        grid->setModel(&model);
        setTabOrder(number, edit);
        setTabOrder(edit, memo);
        setTabOrder(memo, grid);
    }
    TNumEdit* number;
    QLineEdit* edit;
    QPlainTextEdit* memo;
    QTableView* grid;
    QStandardItemModel model;
};

class SingleFormKeys : public ::testing::Test {
protected:
    void SetUp() override {
        formatting::pinLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        form = ui::createForm<EnterForm>();
        ASSERT_TRUE(testsupport::showActive(*form));
    }
    void TearDown() override {
        delete form;
        formatting::pinLocale(std::nullopt);
    }
    EnterForm* form = nullptr;
};

TEST_F(SingleFormKeys, EnterInAnEditMovesToTheNextControlSilently) {
    BeepCounter beeps;
    form->number->setFocus();
    form->number->setValue(12);
    QTest::keyClick(form->number, Qt::Key_Return);
    EXPECT_TRUE(form->edit->hasFocus());
    EXPECT_EQ(form->number->text(), "12,00");
    EXPECT_EQ(beeps.count(), 0);
    QSignalSpy returnPressed(form->edit, &QLineEdit::returnPressed);
    QTest::keyClick(form->edit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(form->memo->hasFocus());
    EXPECT_EQ(returnPressed.count(), 0);   // swallowed before the edit
}

TEST_F(SingleFormKeys, EnterInAGridMovesTheColumnAndReachesTheGrid) {
    const struct { const char* name; int column; int expected; } cases[] = {
        {"first_to_second", 0, 1}, {"middle_to_last", 1, 2}, {"last_wraps_to_first", 2, 0}};
    form->grid->setFocus();
    QSignalSpy activated(form->grid, &QAbstractItemView::activated);
    for (const auto& c : cases) {
        form->grid->setCurrentIndex(form->model.index(1, c.column));
        QTest::keyClick(form->grid, Qt::Key_Return);
        EXPECT_EQ(form->grid->currentIndex().column(), c.expected) << c.name;
        EXPECT_EQ(form->grid->currentIndex().row(), 1) << c.name;
        EXPECT_TRUE(form->grid->hasFocus()) << c.name;
    }
    EXPECT_EQ(activated.count(), 3);   // the key went on to the grid each time
}

TEST_F(SingleFormKeys, EnterInAMemoMakesANewLine) {
    form->memo->setFocus();
    QTest::keyClicks(form->memo, "ab");
    QTest::keyClick(form->memo, Qt::Key_Return);
    QTest::keyClicks(form->memo, "c");
    EXPECT_EQ(form->memo->toPlainText(), "ab\nc");
    EXPECT_TRUE(form->memo->hasFocus());
}

TEST_F(SingleFormKeys, EscInAnEditClosesTheWindow) {
    form->edit->setFocus();
    QTest::keyClick(form->edit, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SingleFormKeys, Sair1ClicksWhateverB_SairRuns) {
    int clicks = 0;
    form->B_Sair->OnClick = [&](QObject* sender) { ++clicks; EXPECT_EQ(sender, form->B_Sair); };
    form->edit->setFocus();
    QTest::keyClick(form->edit, Qt::Key_Escape);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(form->isVisible());
}

TEST(SingleFormModal, EscAndB_SairReturnTheCancelResult) {
    const struct { const char* name; std::function<void(EnterForm&)> close; } cases[] = {
        {"esc", [](EnterForm& f) { QTest::keyClick(f.edit, Qt::Key_Escape); }},
        {"b_sair_click", [](EnterForm& f) { QTest::mouseClick(f.B_Sair, Qt::LeftButton); }},
        {"alt_s", [](EnterForm& f) { QTest::keyClick(f.edit, Qt::Key_S, Qt::AltModifier); }},
    };
    for (const auto& c : cases) {
        std::unique_ptr<EnterForm> form(ui::createForm<EnterForm>());
        bool closedFromInside = false;
        ui::ModalResponderScope responder([&](QDialog& dialog) {
            ASSERT_EQ(&dialog, form.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            form->edit->setFocus();
            c.close(*form);
            // A mnemonic clicks its button after the button's short press animation.
            closedFromInside = QTest::qWaitFor([&] { return !dialog.isVisible(); }, 1000);
        });
        EXPECT_EQ(form->ShowModal(), QDialog::Rejected) << c.name;
        EXPECT_TRUE(closedFromInside) << c.name;
    }
}

} // namespace
