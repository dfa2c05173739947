// Focus and keys: typed characters, enter/exit handlers and focus changes made by code
// that see the exit handler's exception, key preview, and the docked layout.
#include "QtTestEnvironment.h"
#include "core/SilentAbort.h"

#include "ui/Application.h"
#include "ui/DockLayout.h"
#include "ui/Focus.h"
#include "ui/Keys.h"
#include "ui/Translation.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(TypedChar, KeysAndTheCharactersTheyType) {
    const struct { const char* name; Qt::Key key; Qt::KeyboardModifiers mods; const char* text; int expected; } cases[] = {
        {"digit", Qt::Key_5, Qt::NoModifier, "5", '5'},
        {"keypad_digit", Qt::Key_5, Qt::KeypadModifier, "5", '5'},
        {"letter", Qt::Key_A, Qt::NoModifier, "a", 'a'},
        {"ctrl_c_copy", Qt::Key_C, Qt::ControlModifier, "\x03", 3},
        {"ctrl_v_paste", Qt::Key_V, Qt::ControlModifier, "", 22},
        {"ctrl_x_cut", Qt::Key_X, Qt::ControlModifier, "", 24},
        {"backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", 8},
        {"ctrl_backspace", Qt::Key_Backspace, Qt::ControlModifier, "", 127},
        {"return", Qt::Key_Return, Qt::NoModifier, "\r", 13},
        {"keypad_enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", 13},
        {"escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", 27},
        {"alt_s_types_nothing", Qt::Key_S, Qt::AltModifier, "s", -1},
        {"delete_types_nothing", Qt::Key_Delete, Qt::NoModifier, "", -1},
        {"f3_types_nothing", Qt::Key_F3, Qt::NoModifier, "", -1},
        {"ctrl_f3_types_nothing", Qt::Key_F3, Qt::ControlModifier, "", -1},
    };
    for (const auto& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.mods, QString::fromLatin1(c.text));
        const std::optional<QChar> typed = ui::typedChar(event);
        if (c.expected < 0) EXPECT_FALSE(typed.has_value()) << c.name;
        else EXPECT_EQ(typed.value_or(QChar(0xFFFF)).unicode(), c.expected) << c.name;
    }
}

class FocusWindow : public ::testing::Test {
protected:
    void SetUp() override {
        first = new QLineEdit(&window);
        second = new QLineEdit(&window);
        first->setGeometry(0, 0, 80, 20);
        second->setGeometry(0, 30, 80, 20);
        window.resize(100, 60);
        ASSERT_TRUE(testsupport::showActive(window));
        ui::Application::instance().setOnException([this](QObject*, const std::exception& e) { routed.push_back(e.what()); });
    }
    void TearDown() override { ui::Application::instance().setOnException(nullptr); }
    QWidget window;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
    std::vector<std::string> routed;
};

TEST_F(FocusWindow, EnterAndExitRunOncePerVisitNotOnWindowSwitches) {
    std::vector<std::string> log;
    second->setFocus();
    ui::ControlEvents& events = ui::ControlEvents::of(first);
    EXPECT_EQ(&events, &ui::ControlEvents::of(first));
    events.OnEnter = [&](QObject*) { log.push_back("enter"); };
    events.OnExit = [&](QObject*) { log.push_back("exit"); };
    first->setFocus(Qt::TabFocusReason);
    QWidget other;
    ASSERT_TRUE(testsupport::showActive(other));
    ASSERT_TRUE(testsupport::showActive(window));
    second->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(FocusWindow, CodeThatTakesTheFocusSeesTheExitHandlersException) {
    second->setFocus();
    ui::ControlEvents::of(first).OnExit = [](QObject*) { throw core::SilentAbort(); };
    first->setFocus();
    EXPECT_THROW(ui::clearActiveControl(&window), core::SilentAbort);
    EXPECT_EQ(window.focusWidget(), nullptr);
    first->setFocus();
    EXPECT_THROW(ui::moveFocus(second), core::SilentAbort);
    EXPECT_TRUE(routed.empty());
}

TEST_F(FocusWindow, AUserFocusChangeRoutesTheExitHandlersError) {
    first->setFocus();   // focused before its handlers are attached: still a visit
    ui::ControlEvents::of(first).OnExit = [](QObject*) { throw std::runtime_error("exit failed"); };
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(routed, std::vector<std::string>{"exit failed"});
}

TEST_F(FocusWindow, KeyDownAndKeyPressHandlersOfAControl) {
    ui::ControlEvents& events = ui::ControlEvents::of(first);
    int f3 = 0;
    events.OnKeyDown = [&](QObject*, int& key, Qt::KeyboardModifiers) { if (key == Qt::Key_F3) ++f3; };
    events.OnKeyPress = [](QObject*, QChar& key) {
        if (key == QLatin1Char('x')) key = QChar();
        else if (key == QLatin1Char('a')) key = QLatin1Char('A');
    };
    first->setFocus();
    QTest::keyClick(first, Qt::Key_F3, Qt::ShiftModifier);
    QTest::keyClicks(first, "axb");
    EXPECT_EQ(f3, 1);
    EXPECT_EQ(first->text(), "Ab");
}

TEST_F(FocusWindow, KeyPreviewSeesKeysFirst) {
    std::vector<QChar> seen;
    ui::KeyPreview preview(&window, [&](QObject* sender, QChar& key) {
        EXPECT_EQ(sender, &window);
        seen.push_back(key);
        if (key == QLatin1Char('9')) key = QChar();
        if (key == QLatin1Char('1')) key = QLatin1Char('7');
    });
    first->setFocus();
    QTest::keyClicks(first, "519");
    QTest::keyClick(first, Qt::Key_Left);   // types nothing: not previewed
    EXPECT_EQ(first->text(), "57");
    EXPECT_EQ(seen, (std::vector<QChar>{QLatin1Char('5'), QLatin1Char('1'), QLatin1Char('9')}));
}

TEST_F(FocusWindow, EnterRuleMovesFocusInTabOrder) {
    first->setFocus();
    QChar enter(ui::keys::Enter);
    ui::enterMovesFocus(&window, enter);
    EXPECT_TRUE(enter.isNull());
    EXPECT_TRUE(second->hasFocus());
    ui::enterMovesFocus(&window, enter);   // a swallowed key does nothing more
    EXPECT_TRUE(second->hasFocus());
    QChar wrap(ui::keys::Enter);
    ui::enterMovesFocus(&window, wrap);
    EXPECT_TRUE(first->hasFocus());
}

TEST(DockLayout, TopAndBottomItemsKeepTheirHeightsAndMayOverlap) {
    QWidget host;
    auto* top1 = new QWidget(&host);
    auto* top2 = new QWidget(&host);
    auto* bottom = new QWidget(&host);
    auto* client = new QWidget(&host);
    top1->resize(10, 5);
    top2->resize(10, 30);
    bottom->resize(10, 3);
    auto* layout = new ui::DockLayout(&host);
    layout->addDocked(top1, ui::Dock::Top);
    layout->addDocked(top2, ui::Dock::Top);
    layout->addDocked(bottom, ui::Dock::Bottom);
    layout->addDocked(client, ui::Dock::Client);
    host.resize(200, 37);
    layout->setGeometry(host.rect());
    EXPECT_EQ(top1->geometry(), QRect(0, 0, 200, 5));
    EXPECT_EQ(top2->geometry(), QRect(0, 5, 200, 30));
    EXPECT_EQ(bottom->geometry(), QRect(0, 34, 200, 3));
    EXPECT_EQ(client->height(), 0);
}

TEST(TranslationComponent, FollowsItsDispatcherAndReplacesAnItemAddedAgain) {
    ui::LanguageDispatcher dispatcher;
    QObject target;
    ui::TranslationComponent component(&target, &dispatcher);
    component.add(&target, "objectName", {"Relatorio", "Reporte", "Report"});
    EXPECT_EQ(target.objectName(), "Relatorio");
    dispatcher.setActiveLanguage(ui::English);
    EXPECT_EQ(target.objectName(), "Report");
    component.add(&target, "objectName", {"EST04", "EST04 es", "EST04 en"});
    EXPECT_EQ(target.objectName(), "EST04 en");
    dispatcher.setActiveLanguage(ui::Spanish);
    EXPECT_EQ(target.objectName(), "EST04 es");
    ui::TranslationComponent later(&target, &dispatcher);
    EXPECT_EQ(later.language(), ui::Spanish);
}

} // namespace
