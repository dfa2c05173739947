// TF_Consult_Form5: base window of the consultation screens. A resizable window with
// the exit button of TF_Single_Form5 and a tool bar for locate, details, print and chart,
// and CliqueTitulo, which re-sorts a grid's query by the column whose title was clicked.
// A concrete screen binds its grid with bindTitleClick and its own locate handler calls
// B_LocalizaClick first.
#pragma once

#include "forms/C_Form5.h"

#include <QPrintDialog>
#include <QPrinter>
#include <memory>

class QTableView;

class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);
    ~TF_Consult_Form5() override;

    QWidget* ToolButton1;
    ui::SpeedButton* B_Localiza;
    ui::SpeedButton* b_detalhe;
    ui::SpeedButton* b_imprime;
    ui::SpeedButton* b_grafico;
    QPrintDialog* PrintDialog1;

    // Clears the active control, so the focused field's exit check runs (and may abort).
    virtual void B_LocalizaClick(QObject* Sender);

    // Re-sorts the query behind `grid` (a db::QueryModel) by the field of `column`: the
    // statement's lines from its last "/* Clausula ORDER BY */" marker on are replaced by
    // the marker and an ORDER BY on that field; a statement without the marker first gets
    // a "/* Clausula WHERE */" line. The query is opened again. The busy cursor shows
    // meanwhile and is restored also when this fails; errors go on to the caller.
    void CliqueTitulo(QTableView* grid, int column);

protected:
    // Binds a click on a column title of `grid` to CliqueTitulo.
    void bindTitleClick(QTableView* grid);

private:
    std::unique_ptr<QPrinter> m_printer;
};
