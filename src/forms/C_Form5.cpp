// TF_Single_Form5: exit button, Esc shortcut, Enter handling.
#include "forms/C_Form5.h"

#include "ui/Application.h"
#include "ui/ErrorRouting.h"
#include "ui/Fonts.h"
#include "ui/Keys.h"

#include <QContextMenuEvent>

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent) {
    setObjectName(QStringLiteral("F_Single_Form5"));
    setClientSize(398, 210, true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    applyFormLook(this, Qt::black);
    setKeyPreview(true);

    B_Sair = new ui::SpeedButton(ToolBar1, QStringLiteral("B_Sair"));
    B_Sair->setCaption(QStringLiteral("&Sair"));
    B_Sair->setHint(QStringLiteral("Fechar a tela"));
    B_Sair->setToolbarLook();
    ToolBar1->addControl(B_Sair);
    B_Sair->OnClick = [this](QObject* sender) { B_SairClick(sender); };

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1);   // the shortcut works wherever the focus is in the window
    ui::connect(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });
}

void TF_Single_Form5::B_SairClick(QObject*) { close(); }

void TF_Single_Form5::Sair1Click(QObject*) { B_Sair->Click(); }

void TF_Single_Form5::FormCreate(QObject* Sender) {
    TF_Global_Form5::FormCreate(Sender);
    ui::Application::instance().processMessages();
}

void TF_Single_Form5::FormKeyPress(QObject* Sender, QChar& Key) {
    TF_Global_Form5::FormKeyPress(Sender, Key);
    ui::enterMovesFocus(this, Key);
}

void TF_Single_Form5::contextMenuEvent(QContextMenuEvent* event) { PopupMenu3->popup(event->globalPos()); }
