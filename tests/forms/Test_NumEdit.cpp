// The numeric edit in a real window with the Brazilian number format: typed keys through
// the character filter, reading the value, focus and mouse, range check on leaving,
// clipboard and the unfocused painting positions.
#include "forms/NumEdit.h"
#include "QtTestEnvironment.h"

#include "format/FormatSettings.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using testsupport::BeepCounter;

class NumEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        formatting::pinLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        m_window.resize(240, 90);
        auto* layout = new QVBoxLayout(&m_window);
        m_edit = new TNumEdit(&m_window);
        m_other = new QLineEdit(&m_window);
        layout->addWidget(m_edit);
        layout->addWidget(m_other);
        m_edit->setFixedWidth(200);
        ASSERT_TRUE(testsupport::showActive(m_window));
    }
    void TearDown() override { formatting::pinLocale(std::nullopt); }

    // Focuses the edit and puts text, caret and selection as a case wants them.
    void prepare(const QString& text, int caret, int selStart, int selLength) {
        m_edit->setFocus(Qt::TabFocusReason);
        m_edit->setText(text);
        if (selLength > 0) m_edit->setSelection(selStart, selLength);
        else m_edit->setCursorPosition(caret);
    }

    QWidget m_window;
    TNumEdit* m_edit = nullptr;
    QLineEdit* m_other = nullptr;
};

struct KeyCase {
    const char* name;
    int decimals;
    const char* text;
    int caret;
    int selStart, selLength;
    char ch;                       // a typed character, or 0 to use key + modifiers
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* expectedText;
    int expectedCaret;
    bool beeps;
};

constexpr auto None = Qt::NoModifier;
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto NoKey = Qt::Key_unknown;

TEST_F(NumEditTest, TypedKeys) {
    const KeyCase cases[] = {
        {"dot_types_decimal_comma", 2, "12", 2, 0, 0, '.', NoKey, None, "12,", 3, false},
        {"comma_types_decimal_comma", 2, "12", 2, 0, 0, ',', NoKey, None, "12,", 3, false},
        {"second_comma_jumps_behind_separator", 2, "12,3", 1, 0, 0, ',', NoKey, None, "12,3", 3, false},
        {"dot_jumps_behind_separator_too", 2, "12,3", 0, 0, 0, '.', NoKey, None, "12,3", 3, false},
        {"separator_cuts_what_exceeds_decimals", 2, "12345", 1, 0, 0, ',', NoKey, None, "1,23", 2, false},
        {"separator_with_short_tail_keeps_it", 2, "123", 1, 0, 0, ',', NoKey, None, "1,23", 2, false},
        {"separator_replaces_whole_selection", 2, "123", 0, 0, 3, ',', NoKey, None, ",", 1, false},
        {"separator_replaces_selection_with_sign", 2, "-9880", 0, 0, 4, ',', NoKey, None, ",0", 1, false},
        {"separator_over_selection_cuts_what_follows", 2, "12345", 0, 1, 1, ',', NoKey, None, "1,34", 2, false},
        {"full_decimals_last_digit_makes_room", 2, "12,34", 4, 0, 0, '5', NoKey, None, "12,35", 5, false},
        {"full_decimals_first_decimal_place", 2, "12,34", 3, 0, 0, '9', NoKey, None, "12,93", 4, false},
        {"full_decimals_at_end_beeps", 2, "12,34", 5, 0, 0, '5', NoKey, None, "12,34", 5, true},
        {"backspace_at_end_of_full_decimals", 2, "12,34", 5, 0, 0, 0, Qt::Key_Backspace, None, "12,3", 4, false},
        {"backspace_inside_full_decimals", 2, "12,34", 4, 0, 0, 0, Qt::Key_Backspace, None, "12,4", 3, false},
        {"digit_replaces_selected_decimals", 2, "12,34", 3, 3, 2, '9', NoKey, None, "12,9", 4, false},
        {"digit_in_integer_part_of_full_decimals", 2, "12,34", 1, 0, 0, '7', NoKey, None, "172,34", 2, false},
        {"zero_decimals_comma_beeps", 0, "12", 2, 0, 0, ',', NoKey, None, "12", 2, true},
        {"zero_decimals_dot_beeps", 0, "12", 2, 0, 0, '.', NoKey, None, "12", 2, true},
        {"minus_makes_negative_caret_stays_by_digit", 0, "150", 1, 0, 0, '-', NoKey, None, "-150", 2, false},
        {"minus_again_makes_positive", 0, "-150", 2, 0, 0, '-', NoKey, None, "150", 1, false},
        {"minus_on_zero_is_swallowed", 0, "0", 1, 0, 0, '-', NoKey, None, "0", 1, false},
        {"minus_on_lone_minus_is_swallowed", 0, "-", 1, 0, 0, '-', NoKey, None, "-", 1, false},
        {"minus_replaces_whole_selection", 0, "150", 0, 0, 3, '-', NoKey, None, "-", 1, false},
        {"minus_on_empty_field_starts_negative", 0, "", 0, 0, 0, '-', NoKey, None, "-", 1, false},
        {"minus_with_partial_selection_toggles", 0, "150", 0, 1, 1, '-', NoKey, None, "-150", 2, false},
        {"digit_in_front_of_minus_beeps", 0, "-5", 0, 0, 0, '7', NoKey, None, "-5", 0, true},
        {"digit_in_front_of_lone_minus_beeps", 0, "-", 0, 0, 0, '7', NoKey, None, "-", 0, true},
        {"digit_in_front_of_minus_zero_beeps", 2, "-0", 0, 0, 0, '7', NoKey, None, "-0", 0, true},
        {"backspace_in_front_of_minus_beeps", 0, "-5", 0, 0, 0, 0, Qt::Key_Backspace, None, "-5", 0, true},
        {"digit_after_minus", 0, "-5", 1, 0, 0, '7', NoKey, None, "-75", 2, false},
        {"digit_replaces_selection_of_negative", 0, "-5", 0, 0, 2, '7', NoKey, None, "7", 1, false},
        {"letter_beeps", 2, "12", 2, 0, 0, 'a', NoKey, None, "12", 2, true},
        {"blank_beeps", 2, "12", 2, 0, 0, ' ', NoKey, None, "12", 2, true},
        {"plus_beeps", 2, "12", 2, 0, 0, '+', NoKey, None, "12", 2, true},
        {"enter_beeps", 2, "12", 2, 0, 0, 0, Qt::Key_Return, None, "12", 2, true},
        {"select_all_code_beeps", 2, "12", 2, 0, 0, 0, Qt::Key_A, Ctrl, "12", 2, true},
        {"undo_code_beeps", 2, "12", 2, 0, 0, 0, Qt::Key_Z, Ctrl, "12", 2, true},
        {"copy_in_full_decimals_changes_nothing", 2, "12,34", 4, 0, 0, 0, Qt::Key_C, Ctrl, "12,34", 4, false},
        {"cut_without_selection_changes_nothing", 2, "12,34", 4, 0, 0, 0, Qt::Key_X, Ctrl, "12,34", 4, false},
        {"cut_removes_selection", 2, "12,34", 0, 0, 2, 0, Qt::Key_X, Ctrl, ",34", 0, false},
        {"copy_in_front_of_minus_beeps", 0, "-5", 0, 0, 0, 0, Qt::Key_C, Ctrl, "-5", 0, true},
        {"delete_key_is_not_filtered", 2, "12,34", 0, 0, 0, 0, Qt::Key_Delete, None, "2,34", 0, false},
    };
    BeepCounter beeps;
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_edit->setDecimals(c.decimals);
        prepare(QString::fromUtf8(c.text), c.caret, c.selStart, c.selLength);
        beeps.reset();
        if (c.ch) QTest::keyClick(m_edit, c.ch);
        else QTest::keyClick(m_edit, c.key, c.modifiers);
        EXPECT_EQ(m_edit->text(), QString::fromUtf8(c.expectedText));
        EXPECT_EQ(m_edit->cursorPosition(), c.expectedCaret);
        EXPECT_EQ(beeps.count() > 0, c.beeps);
    }
}

// Keys whose text the filter never sees as a typed character (Alt and AltGr combinations,
// format and private-use characters) must not reach the field past it.
TEST_F(NumEditTest, TextThatTypesNoCharacterIsRefused) {
    struct Key { const char* name; Qt::Key key; Qt::KeyboardModifiers modifiers; char16_t text; };
    const Key keys[] = {
        {"alt_letter", Qt::Key_A, Qt::AltModifier, u'a'},
        {"altgr_letter", Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, u'\u20ac'},
        {"zero_width_space", Qt::Key_unknown, Qt::NoModifier, u'\u200b'},
        {"soft_hyphen", Qt::Key_unknown, Qt::NoModifier, u'\u00ad'},
        {"private_use", Qt::Key_unknown, Qt::NoModifier, u'\ue000'},
    };
    BeepCounter beeps;
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        prepare("12,5", 4, 0, 0);
        beeps.reset();
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, QString(QChar(k.text)));
        QApplication::sendEvent(m_edit, &press);
        EXPECT_EQ(m_edit->text(), "12,5");
        EXPECT_EQ(beeps.count(), 1);
    }
    prepare("12,5", 4, 0, 0);
    QTest::keyClick(m_edit, Qt::Key_Left);   // keys without text still move the caret
    EXPECT_EQ(m_edit->cursorPosition(), 3);
    QTest::keyClick(m_edit, Qt::Key_Delete);
    EXPECT_EQ(m_edit->text(), "12,");
}

TEST_F(NumEditTest, ReadingTheValue) {
    const struct { const char* name; const char* text; double value; } cases[] = {
        {"empty", "", 0},
        {"lone_minus", "-", 0},
        {"fixed", "1234,50", 1234.5},
        {"display_form", "1.234,50", 1234.5},
        {"negative", "-12,5", -12.5},
        {"letters_skipped", "1a2 b3", 123},
        {"first_separator_only", "1,2,3", 1.23},
        {"trailing_separator", "7,", 7},
        {"double_minus", "--5", -5},
        {"minus_not_first", "5-", 5},
        {"leading_blank_hides_minus", " -5", 5},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TNumEdit::TextToValue(QString::fromUtf8(c.text)), c.value) << c.name;
}

TEST_F(NumEditTest, WritingValueAndDecimals) {
    m_edit->setValue(1234.5);
    EXPECT_EQ(m_edit->text(), "1234,50");
    EXPECT_EQ(m_edit->DisplayForm(), "1.234,50");
    m_edit->setDecimals(0);
    EXPECT_EQ(m_edit->text(), "1235");   // rounded half away from zero
    m_edit->setDecimals(3);
    EXPECT_EQ(m_edit->text(), "1235,000");
    m_edit->setShowSeparator(false);
    EXPECT_EQ(m_edit->DisplayForm(), "1235,000");
    m_edit->setValue(-0.004);
    EXPECT_EQ(m_edit->text(), "-0,004");
}

TEST_F(NumEditTest, FocusShowsFixedFormFullySelected) {
    m_other->setFocus();
    m_edit->setValue(1234.5);
    EXPECT_EQ(m_edit->DisplayForm(), "1.234,50");
    int entered = 0;
    m_edit->OnEnter = [&](QObject* sender) { ++entered; EXPECT_EQ(sender, m_edit); };
    m_edit->setText("1.234,5");   // text as left by code; focus rewrites the fixed form
    QTest::keyClick(m_other, Qt::Key_Tab);
    ASSERT_TRUE(m_edit->hasFocus());
    EXPECT_EQ(m_edit->text(), "1234,50");
    EXPECT_EQ(m_edit->selectedText(), "1234,50");
    EXPECT_EQ(entered, 1);
}

TEST_F(NumEditTest, ClickSelectsAllOnlyWhenItBringsTheFocus) {
    m_other->setFocus();
    m_edit->setValue(1234.5);
    QTest::mouseClick(m_edit, Qt::LeftButton, Qt::NoModifier, QPoint(m_edit->width() - 10, m_edit->height() / 2));
    ASSERT_TRUE(m_edit->hasFocus());
    EXPECT_EQ(m_edit->selectedText(), "1234,50");
    QTest::mouseClick(m_edit, Qt::LeftButton, Qt::NoModifier, QPoint(m_edit->width() - 10, m_edit->height() / 2));
    EXPECT_FALSE(m_edit->hasSelectedText());
}

struct RangeCase {
    const char* name;
    double minValue, maxValue, value;
    bool passes;
};

TEST_F(NumEditTest, RangeCheckOnLeaving) {
    const RangeCase cases[] = {
        {"both_bounds_zero_pass_anything", 0, 0, -99, true},
        {"inside", 1, 10, 5, true},
        {"on_the_bounds", 1, 10, 10, true},
        {"above_maximum", 1, 10, 11, false},
        {"below_minimum", 1, 10, 0.5, false},
        {"min_one_max_zero_refuses_zero", 1, 0, 0, false},
        {"min_one_max_zero_refuses_five", 1, 0, 5, false},
        {"max_only_refuses_negative_minimum_zero", 0, 10, -1, false},
    };
    BeepCounter beeps;
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool withHandler : {false, true}) {
            int exits = 0, outOfRange = 0;
            m_edit->OnExit = [&](QObject*) { ++exits; };
            m_edit->OnOutOfRange = withHandler ? TNumEdit::NotifyEvent([&](QObject*) { ++outOfRange; }) : nullptr;
            m_edit->setMinValue(c.minValue);
            m_edit->setMaxValue(c.maxValue);
            m_edit->setFocus(Qt::TabFocusReason);
            m_edit->setValue(c.value);
            beeps.reset();
            QTest::keyClick(m_edit, Qt::Key_Tab);
            EXPECT_EQ(m_edit->hasFocus(), !c.passes);
            EXPECT_EQ(exits, c.passes ? 1 : 0);
            EXPECT_EQ(outOfRange, !c.passes && withHandler ? 1 : 0);
            EXPECT_EQ(beeps.count(), !c.passes && !withHandler ? 1 : 0);
            if (!c.passes) {
                EXPECT_EQ(m_edit->selectedText(), m_edit->text());
            }
            m_edit->setMinValue(0);
            m_edit->setMaxValue(0);
            m_other->setFocus();
        }
    }
}

TEST_F(NumEditTest, WindowDeactivationIsNotLeaving) {
    int exits = 0, enters = 0;
    m_edit->OnExit = [&](QObject*) { ++exits; };
    m_edit->setMinValue(1);
    m_edit->setFocus();
    m_edit->setValue(0);
    m_edit->OnEnter = [&](QObject*) { ++enters; };
    QTest::keyClicks(m_edit, "5,");   // typing in progress: not yet the fixed form
    QWidget other;
    ASSERT_TRUE(testsupport::showActive(other));
    EXPECT_EQ(exits, 0);
    ASSERT_TRUE(testsupport::showActive(m_window));
    EXPECT_TRUE(m_edit->hasFocus());
    EXPECT_EQ(enters, 0);
    EXPECT_EQ(m_edit->text(), "5,");   // neither re-formatted nor selected on coming back
    EXPECT_FALSE(m_edit->hasSelectedText());
    EXPECT_EQ(m_edit->cursorPosition(), 2);
}

struct PasteCase {
    const char* name;
    int decimals;
    const char* text;
    int caret, selStart, selLength;
    const char* clipboard;
    const char* expectedText;
    bool beeps;
};

TEST_F(NumEditTest, PasteIsReducedToWhatTheFieldAccepts) {
    const PasteCase cases[] = {
        {"display_form_over_whole_text", 2, "0,00", 0, 0, 4, "1.234,56", "1234,56", false},
        {"letters_dropped_with_beep", 2, "", 0, 0, 0, "12abc3", "123", true},
        {"second_separator_dropped_and_decimals_cut", 2, "1,5", 3, 0, 0, "2,7", "1,52", true},
        {"decimal_part_cut_to_decimals", 2, "", 0, 0, 0, "3,14159", "3,14", true},
        {"negative_at_start", 2, "", 0, 0, 0, "-8", "-8", false},
        {"minus_inside_dropped", 2, "12", 2, 0, 0, "-8", "128", true},
        {"zero_decimals_drop_separator", 0, "", 0, 0, 0, "4,5", "45", true},
    };
    BeepCounter beeps;
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_edit->setDecimals(c.decimals);
        prepare(QString::fromUtf8(c.text), c.caret, c.selStart, c.selLength);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        beeps.reset();
        QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(m_edit->text(), QString::fromUtf8(c.expectedText));
        EXPECT_EQ(beeps.count() > 0, c.beeps);
    }
}

// Typing in front of a "-" is refused; a paste there, from whichever source, is too.
TEST_F(NumEditTest, NoPasteGoesInFrontOfTheSign) {
    struct Source { const char* name; Qt::Key key; Qt::KeyboardModifiers modifiers; };
    const Source sources[] = {{"ctrl_v", Qt::Key_V, Qt::ControlModifier}, {"shift_insert", Qt::Key_Insert, Qt::ShiftModifier}};
    BeepCounter beeps;
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        for (const char* clip : {"34", "-7"}) {
            prepare("-12,5", 0, 0, 0);
            QGuiApplication::clipboard()->setText(QString::fromLatin1(clip));
            beeps.reset();
            QTest::keyClick(m_edit, source.key, source.modifiers);
            EXPECT_EQ(m_edit->text(), "-12,5") << clip;
            EXPECT_GT(beeps.count(), 0) << clip;
        }
        prepare("-12", 0, 0, 1);   // the sign selected: the paste replaces it
        QGuiApplication::clipboard()->setText(QStringLiteral("7"));
        QTest::keyClick(m_edit, source.key, source.modifiers);
        EXPECT_EQ(m_edit->text(), "712");
    }
}

TEST_F(NumEditTest, TypingStopsAtTheVisibleWidth) {
    m_edit->setDecimals(0);
    m_edit->setFixedWidth(40);
    QApplication::processEvents();
    prepare("", 0, 0, 0);
    BeepCounter beeps;
    for (int i = 0; i < 30; ++i) QTest::keyClick(m_edit, '9');
    const int typed = int(m_edit->text().size());
    EXPECT_GT(typed, 1);
    EXPECT_LT(typed, 30);
    EXPECT_EQ(beeps.count(), 30 - typed);
    EXPECT_LE(m_edit->fontMetrics().horizontalAdvance(m_edit->text()), m_edit->ClientRect().width());
}

// Columns of the widget's picture where the text (dark pixels) stands.
std::pair<int, int> inkColumns(const QImage& image, const QRect& area) {
    int first = -1, last = -1;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

TEST_F(NumEditTest, UnfocusedPaintingPositions) {
    m_edit->setValue(1234.5);
    m_other->setFocus();
    const QRect r = m_edit->ClientRect();
    const QPoint margins = m_edit->GetTextMargins();
    const int width = m_edit->fontMetrics().horizontalAdvance("1.234,50");
    const struct { const char* name; TAlignment alignment; int x; } cases[] = {
        {"left", TAlignment::taLeftJustify, r.x() + margins.x()},
        {"right_flush_less_left_margin_and_one", TAlignment::taRightJustify, r.x() + r.width() - width - margins.x() - 1},
        {"centre", TAlignment::taCenter, (r.x() + r.x() + r.width() - width) / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_edit->setAlignment(c.alignment);
        EXPECT_EQ(m_edit->DisplayTextOrigin(), QPoint(c.x, r.y() + margins.y()));
        const QImage image = m_edit->grab().toImage();
        const auto [first, last] = inkColumns(image, r);
        EXPECT_GE(first, c.x);
        EXPECT_LE(first, c.x + 2);
        EXPECT_LE(last, c.x + width - 1);
        EXPECT_GE(last, c.x + width - 3);
    }
}

} // namespace
