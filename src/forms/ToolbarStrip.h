// The white toolbar strip at the top of the framework's windows: Panel_ToolBar (37 px,
// docked at the top) holding the 5 px margin Panel_TopToolBar, the button row ToolBar1
// (30 px) and the rule Bevel_Panel (3 px, docked at the bottom).
#pragma once

#include "ui/Controls.h"

#include <cstddef>

struct TToolbarStrip {
    ui::Panel* Panel_ToolBar = nullptr;
    ui::Panel* Panel_TopToolBar = nullptr;
    ui::ToolBar* ToolBar1 = nullptr;
    ui::Bevel* Bevel_Panel = nullptr;
};

// Builds the strip into `form`, docked at its top edge.
TToolbarStrip buildToolbarStrip(QWidget* form);

// Form palette: the button-face colour with `fontColour` text.
void applyFormLook(QWidget* form, const QColor& fontColour);

// A tool bar button of a form, kept in the form's member `member`: its object name, its
// caption and hint (UTF-8), and whether it shows at first.
template <class Form>
struct TToolbarButtonDef {
    ui::SpeedButton* Form::*member;
    const char* name;
    const char* caption;
    const char* hint;
    bool visible;
};

// Adds a button with the tool bar look at the right end of `toolBar`.
ui::SpeedButton* addToolbarButton(ui::ToolBar* toolBar, const char* name, const char* caption, const char* hint,
                                  bool visible);

// Adds the `buttons` left to right and keeps each in its member of `form`.
template <class Form, std::size_t N>
void addToolbarButtons(Form& form, ui::ToolBar* toolBar, const TToolbarButtonDef<Form> (&buttons)[N]) {
    for (const TToolbarButtonDef<Form>& button : buttons)
        form.*button.member = addToolbarButton(toolBar, button.name, button.caption, button.hint, button.visible);
}
