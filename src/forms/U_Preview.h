// TF_Preview: the preview window. It wraps the page viewer with its own tool bar (exit,
// print, paging with a page-number field, zoom list), a status line and a context menu
// whose shortcuts work anywhere in the window. A report window creates it, calls Execute
// with a report or a generated document (shown modally) and frees it afterwards; the
// screen preview device (ScreenPreviewDevice.h) does so for a document. The pages reach
// the viewer once per showing, when the page field first takes the focus: a report is
// generated then.
#pragma once

#include "forms/NumEdit.h"
#include "preview/Viewer.h"
#include "ui/Controls.h"
#include "ui/Form.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <functional>

namespace report {
class Report;
}

class TF_Preview : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    report::PageViewer* ppViewer1;
    ui::Panel* Panel1;
    QLabel* L_Status;
    QWidget* ToolBar1;
    ui::SpeedButton* B_Sair;
    ui::SpeedButton* B_Imprime;
    QWidget* ToolButton7;
    QWidget* Panel4;
    QFrame* Panel2;
    ui::SpeedButton* SpeedButton3;
    ui::SpeedButton* SpeedButton4;
    TNumEdit* NumEdit1;
    ui::SpeedButton* SpeedButton5;
    ui::SpeedButton* SpeedButton6;
    QFrame* Panel3;
    QComboBox* AdrockComboBox1;
    QMenu* PopupMenu1;
    QAction* Imprime1;
    QAction* N1;
    QAction* Irparapgina1;
    QAction* Zoom1;
    QAction* N3;
    QAction* Sair1;

    // Shows the window modally with `Report`, generated at the first focus of the page
    // field; returns when the window closes.
    void Execute(report::Report* Report);
    // Shows the window modally with pages generated before; returns when it closes.
    void Execute(report::Document Document);

    // Handlers of the window description.
    void SpeedButton3Click(QObject* Sender);
    void SpeedButton4Click(QObject* Sender);
    void SpeedButton5Click(QObject* Sender);
    void SpeedButton6Click(QObject* Sender);
    void NumEdit1Enter(QObject* Sender);
    // Goes to the page typed; a value that is not a whole 32-bit number throws
    // std::invalid_argument (the conversion error).
    void NumEdit1Exit(QObject* Sender);
    void NumEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void ppViewer1PageChange(QObject* Sender);
    void ppViewer1StatusChange(QObject* Sender);
    void AdrockComboBox1Change(QObject* Sender);
    void B_ImprimeClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void Imprime1Click(QObject* Sender);
    void Irparapgina1Click(QObject* Sender);
    void Zoom1Click(QObject* Sender);
    void Sair1Click(QObject* Sender);

    // The pages have reached the viewer during the current showing.
    bool executed() const { return Executed; }

protected:
    void FormShow(QObject* Sender) override;

private:
    void buildToolBar();
    QFrame* buildPagingBox(QWidget* parent);
    QFrame* buildZoomBox(QWidget* parent);
    void buildMenu();
    void bindEvents();

    // Moves of the page-number field's keys; `bottom` is the last vertical position.
    int bottom() const;
    void keyEnter(Qt::KeyboardModifiers shift);
    void keyPageUp(Qt::KeyboardModifiers shift);
    void keyPageDown(Qt::KeyboardModifiers shift);
    void keyHome(Qt::KeyboardModifiers shift);
    void keyEnd(Qt::KeyboardModifiers shift);
    void keyUp(Qt::KeyboardModifiers shift);
    void keyDown(Qt::KeyboardModifiers shift);
    void keyLeft(Qt::KeyboardModifiers shift);
    void keyRight(Qt::KeyboardModifiers shift);

    void showModally(std::function<report::Document()> pages);

    bool Executed = false;
    std::function<report::Document()> m_pages;   // what the current showing shows
};
