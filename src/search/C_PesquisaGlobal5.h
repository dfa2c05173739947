// TF_PesquisaGlobal5: the search dialog in which the user picks one row of a result set
// that the caller describes by SQL text, and from which the caller gets back the value
// of one column of that row. The report's company, product line and product lookups use
// it. One instance, F_PesquisaGlobal5, lives from the library's load to its unload.
//
//   QVariant codigo = F_PesquisaGlobal5->Open(sql, 1, 2, 1, pgWordSearch, "");
//   if (!codigo.isNull()) ...   // null: cancelled, or an empty list accepted
#pragma once

#include "search/SearchDialog.h"

#include <QTableView>

namespace ui { class Application; }

class TF_PesquisaGlobal5 : public search::SearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5() override;

    // Runs one lookup: SQL is a complete query usable as a derived table; ResultField is
    // the 1-based position of the column returned; DefaultField the 1-based position of
    // the column preselected for the search (a ROWID column counts); DefaultOperator the
    // 1-based position in the operator list ("Iniciado", "Finalizado", "Contendo", "=",
    // "<", "<=", ">", ">=", "<>"); Style whether the search panel is offered; OrderField
    // a result column to order by from the start, or empty. Returns the value of column
    // ResultField of the accepted row; null on cancel or when an empty list is accepted.
    // A statement the database rejects raises db::Error before the window shows.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString& OrderField);

    QTableView* DBGrid1;              // the result, read-only; title click sorts
    ui::SpeedButton* B_Localiza;      // "&Localizar": search; enabled while there is search text

    void B_LocalizaClick(QObject* Sender);              // search; one row found accepts it
    void Word_SearchChange(QObject* Sender);            // B_Localiza follows the search text
    void DBGrid1DblClick(QObject* Sender);              // presses B_OK
    void DBGrid1TitleClick(int column);                 // orders by that column, ascending
    void QueryAfterOpen(db::Query& DataSet);            // hides the ROWID column

protected:
    void FormShow(QObject* Sender) override;
    ui::SpeedButton* searchButton() const override { return B_Localiza; }
    QAbstractItemView* grid() const override { return DBGrid1; }

private:
    void applyStyle(pgStyle style, int defaultField, int defaultOperator);
    bool m_wordSearch = false;        // the window's tag: this use offers the word search
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

// Creates F_PesquisaGlobal5, hidden, owned by `owner` (which frees it when released,
// unless freeF_PesquisaGlobal5 did before). The global goes back to null whenever the
// instance is freed.
void createF_PesquisaGlobal5(ui::Application& owner);
// Sets F_PesquisaGlobal5 to null, then frees the instance it held (null frees nothing).
void freeF_PesquisaGlobal5();
