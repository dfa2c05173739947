// TF_Global_Form5: caption, size, colours and the toolbar strip.
#include "forms/C_Global_Form5.h"

#include "ui/Fonts.h"

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : ui::Form(parent) {
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setClientSize(398, 210, false);
    applyFormLook(this, ui::white());
    const TToolbarStrip strip = buildToolbarStrip(this);
    Panel_ToolBar = strip.Panel_ToolBar;
    Panel_TopToolBar = strip.Panel_TopToolBar;
    ToolBar1 = strip.ToolBar1;
    Bevel_Panel = strip.Bevel_Panel;
    Panel_Separator_1 = new ui::Panel(ToolBar1, ui::white(), QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedSize(1, 26);
    ToolBar1->addControl(Panel_Separator_1);
}
