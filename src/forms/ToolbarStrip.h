// The white toolbar strip at the top of the framework's windows: Panel_ToolBar (37 px,
// docked at the top) holding the 5 px margin Panel_TopToolBar, the button row ToolBar1
// (30 px) and the rule Bevel_Panel (3 px, docked at the bottom).
#pragma once

#include "ui/Controls.h"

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
