// TF_Single_Form5: the ordinary window with an exit button (B_Sair), Esc as exit through
// PopupMenu3's Sair1, and Enter moving to the next control (key preview). The
// consultation and accounting windows descend from it.
#pragma once

#include "forms/C_Global_Form5.h"

#include <QAction>
#include <QMenu>

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    ui::SpeedButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

    virtual void B_SairClick(QObject* Sender);   // closes the window (modal: cancel result)
    virtual void Sair1Click(QObject* Sender);    // clicks B_Sair, whatever handler it has

protected:
    void FormCreate(QObject* Sender) override;            // processes pending messages
    void FormKeyPress(QObject* Sender, QChar& Key) override;   // the Enter rule
    void contextMenuEvent(QContextMenuEvent* event) override;
};
