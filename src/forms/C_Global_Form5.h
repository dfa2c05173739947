// TF_Global_Form5: base of the library's ordinary windows; supplies the white toolbar
// strip in which each window places its buttons. No handlers of its own.
#pragma once

#include "forms/ToolbarStrip.h"
#include "ui/Form.h"

class TF_Global_Form5 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    ui::Panel* Panel_ToolBar;
    ui::Panel* Panel_TopToolBar;
    ui::ToolBar* ToolBar1;
    QWidget* Panel_Separator_1;
    ui::Bevel* Bevel_Panel;
};
