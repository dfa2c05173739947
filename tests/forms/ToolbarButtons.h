// The check of a form's tool bar buttons against a table of what each should show.
#pragma once

#include "ui/Controls.h"

#include <QColor>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>

namespace formstest {

// What one tool bar button should show; `left` is checked only for a visible button.
struct ExpectedButton {
    ui::SpeedButton* button;
    int left;
    const char* caption;   // UTF-8
    const char* hint;      // UTF-8
    bool visible;
};

// Checks caption, hint, visibility and place of each button, and the tool bar look
// (65 x 26, bold, navy text) that every one of them has.
inline void expectToolbarButtons(std::initializer_list<ExpectedButton> buttons) {
    for (const ExpectedButton& b : buttons) {
        SCOPED_TRACE(b.caption);
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.hint));
        EXPECT_EQ(b.button->isVisible(), b.visible);
        EXPECT_EQ(b.button->size(), QSize(65, 26));
        EXPECT_TRUE(b.button->font().bold());
        EXPECT_EQ(b.button->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
        if (b.visible) {
            EXPECT_EQ(b.button->x(), b.left);
        }
    }
}

} // namespace formstest
