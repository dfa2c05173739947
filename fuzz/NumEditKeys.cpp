// The numeric edit control's text rules under any sequence of keys, cursor moves,
// selections, clipboard pastes, focus changes and settings: whatever is typed, the
// focused control's text stays a number as the control writes one (digits, at most one
// decimal separator, a "-" only in front, no more decimals than the control has), and
// its value reads back from it. The control lives in a real window on the offscreen
// platform, made once.
//
// Input: the locale, the decimals, the clipboard text, the starting value, then one
// action per byte (a few actions read more bytes).
#include "FuzzApplication.h"
#include "FuzzInput.h"

#include "format/FormatSettings.h"
#include "forms/NumEdit.h"
#include "ui/Beep.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

namespace {

struct Window {
    QWidget window;
    TNumEdit* edit = nullptr;
    QLineEdit* other = nullptr;
    ui::BeepListener quiet{[] {}};

    Window() {
        window.resize(240, 90);
        auto* layout = new QVBoxLayout(&window);
        edit = new TNumEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        edit->setFixedWidth(200);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window)) fuzzing::fail("the window never became active");
    }
};

// Never destroyed, as the application (FuzzApplication.h).
Window& window() {
    static Window* w = new Window;
    return *w;
}

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const Key kKeys[] = {
    {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Delete, Qt::NoModifier},   {Qt::Key_Left, Qt::NoModifier},
    {Qt::Key_Right, Qt::NoModifier},     {Qt::Key_Home, Qt::NoModifier},     {Qt::Key_End, Qt::NoModifier},
    {Qt::Key_Left, Qt::ShiftModifier},   {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Home, Qt::ShiftModifier},
    {Qt::Key_End, Qt::ShiftModifier},    {Qt::Key_C, Qt::ControlModifier},   {Qt::Key_V, Qt::ControlModifier},
    {Qt::Key_X, Qt::ControlModifier},    {Qt::Key_Z, Qt::ControlModifier},   {Qt::Key_Y, Qt::ControlModifier},
    {Qt::Key_A, Qt::ControlModifier},    {Qt::Key_Insert, Qt::ShiftModifier}, {Qt::Key_Backspace, Qt::ControlModifier},
    {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}, {Qt::Key_Left, Qt::ControlModifier},
    {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier}, {Qt::Key_Delete, Qt::ControlModifier},
};

const char kTyped[] = "0123456789,.-+ e";

const QLocale kLocales[] = {QLocale(QLocale::Portuguese, QLocale::Brazil), QLocale(QLocale::English, QLocale::UnitedStates),
                            QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France), QLocale::c()};

// A value that the windows give the control: finite, within what a double holds exactly.
double controlValue(fuzzing::FuzzInput& in) {
    const double x = in.number();
    return std::isfinite(x) && std::fabs(x) < 1e15 ? x : 0.0;
}

void checkText(const TNumEdit& edit) {
    if (!edit.hasFocus()) return;
    const QString text = edit.text();
    const QChar decimal = formatting::separators().decimal;
    const QString detail = QStringLiteral("text \"%1\", decimals %2").arg(text).arg(edit.Decimals());
    int separators = 0, decimals = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == decimal) ++separators;
        else if (c == u'-') FUZZ_CHECK(i == 0, detail);
        else FUZZ_CHECK(c >= u'0' && c <= u'9', detail);
        if (separators > 0 && c != decimal) ++decimals;
    }
    FUZZ_CHECK(separators <= 1, detail);
    FUZZ_CHECK(decimals <= edit.Decimals(), detail);
    FUZZ_CHECK(!std::isnan(edit.Value()), detail);
}

void act(fuzzing::FuzzInput& in, Window& w) {
    TNumEdit& edit = *w.edit;
    const int action = in.byte();
    constexpr int keys = int(std::size(kKeys)), typed = int(sizeof kTyped - 1);
    if (action < keys) {
        QTest::keyClick(&edit, kKeys[action].key, kKeys[action].modifiers);
    } else if (action < keys + typed) {
        QTest::keyClick(&edit, kTyped[action - keys]);
    } else if (action < keys + typed + 8) {
        // any character, as an input method would give it
        const QChar c(char16_t(in.byte() << 8 | in.byte()));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&edit, &press);
    } else if (action < keys + typed + 12) {
        const int start = in.choice(int(edit.text().size()) + 2), length = in.choice(int(edit.text().size()) + 2) - 1;
        edit.setSelection(start, length);
    } else if (action < keys + typed + 14) {
        edit.setCursorPosition(in.choice(int(edit.text().size()) + 2));
    } else if (action < keys + typed + 16) {
        w.other->setFocus(Qt::TabFocusReason);
    } else if (action < keys + typed + 18) {
        edit.setFocus(in.choice(2) ? Qt::MouseFocusReason : Qt::TabFocusReason);
    } else if (action < keys + typed + 19) {
        edit.setValue(controlValue(in));
    } else if (action < keys + typed + 20) {
        edit.setDecimals(in.choice(22) - 1);
    } else if (action < keys + typed + 21) {
        QGuiApplication::clipboard()->setText(in.shortText(24));
    } else if (action < keys + typed + 22) {
        QTest::keyClick(&edit, Qt::Key_Tab);
    } else if (action < keys + typed + 30) {
        QTest::mouseClick(&edit, Qt::LeftButton, Qt::NoModifier, QPoint(in.choice(200), 10));
    } else if (action < keys + typed + 34) {   // Alt and AltGr combinations carry text too
        const char c = kTyped[in.choice(typed)];
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, action % 2 ? Qt::AltModifier : Qt::AltModifier | Qt::ControlModifier,
                        QString(QLatin1Char(c)));
        QApplication::sendEvent(&edit, &press);
    } else {   // typing is what a user does most
        QTest::keyClick(&edit, kTyped[action % typed]);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)fuzzing::application();
    (void)window();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzInput in(data, size);
    Window& w = window();
    TNumEdit& edit = *w.edit;
    formatting::pinLocale(kLocales[in.choice(int(std::size(kLocales)))]);
    edit.setDecimals(in.choice(19));
    edit.setShowSeparator(in.choice(2));
    edit.setAlignment(TAlignment(in.choice(3)));
    const bool range = in.choice(4) == 0;
    edit.setMinValue(range ? controlValue(in) : 0);
    edit.setMaxValue(range ? controlValue(in) : 0);
    QGuiApplication::clipboard()->setText(in.shortText(24));
    w.other->setFocus(Qt::TabFocusReason);
    edit.setValue(controlValue(in));
    edit.setFocus(Qt::TabFocusReason);
    checkText(edit);
    while (!in.empty()) {
        act(in, w);
        checkText(edit);
    }
    (void)edit.DisplayForm();
    (void)edit.DisplayTextOrigin();
    edit.repaint();
    return 0;
}
