// The toolbar strip and its buttons, shared by the base forms and the report print form.
#include "forms/ToolbarStrip.h"

#include "ui/DockLayout.h"
#include "ui/Fonts.h"

TToolbarStrip buildToolbarStrip(QWidget* form) {
    TToolbarStrip strip;
    strip.Panel_ToolBar = new ui::Panel(form, ui::white(), QStringLiteral("Panel_ToolBar"));
    strip.Panel_ToolBar->resize(form->width(), 37);
    auto* formDock = new ui::DockLayout(form);
    formDock->addDocked(strip.Panel_ToolBar, ui::Dock::Top);

    strip.Panel_TopToolBar = new ui::Panel(strip.Panel_ToolBar, ui::white(), QStringLiteral("Panel_TopToolBar"));
    strip.Panel_TopToolBar->resize(0, 5);
    strip.ToolBar1 = new ui::ToolBar(strip.Panel_ToolBar, QStringLiteral("ToolBar1"), ui::white());
    strip.ToolBar1->resize(0, 30);
    strip.Bevel_Panel = new ui::Bevel(strip.Panel_ToolBar, QStringLiteral("Bevel_Panel"));
    strip.Bevel_Panel->resize(0, 3);
    auto* stripDock = new ui::DockLayout(strip.Panel_ToolBar);
    stripDock->addDocked(strip.Panel_TopToolBar, ui::Dock::Top);
    stripDock->addDocked(strip.ToolBar1, ui::Dock::Top);
    stripDock->addDocked(strip.Bevel_Panel, ui::Dock::Bottom);
    strip.Bevel_Panel->raise();
    return strip;
}

void applyFormLook(QWidget* form, const QColor& fontColour) {
    form->setFont(ui::msSansSerif(11));
    QPalette palette = form->palette();
    palette.setColor(QPalette::WindowText, fontColour);
    form->setPalette(palette);
}

ui::SpeedButton* addToolbarButton(ui::ToolBar* toolBar, const char* name, const char* caption, const char* hint,
                                  bool visible) {
    auto* button = new ui::SpeedButton(toolBar, QString::fromLatin1(name));
    button->setCaption(QString::fromUtf8(caption));
    button->setHint(QString::fromUtf8(hint));
    button->setToolbarLook();
    button->setVisible(visible);
    toolBar->addControl(button);
    return button;
}
