// TF_PesquisaGlobal: the variant of the search dialog for which the caller prepares the
// query itself. The caller writes a statement holding the bind parameter WordSearch into
// Query, sets ResultField and WordSearch, and calls Open; the dialog fills WordSearch
// with the upper-case pattern of the search text and its match mode. After an accept
// Results holds every column of the chosen row. One instance, F_PesquisaGlobal.
//
//   F_PesquisaGlobal->Query->sql().setText("SELECT ... WHERE UPPER(NOME) LIKE :WordSearch");
//   F_PesquisaGlobal->ResultField = 1;
//   F_PesquisaGlobal->WordSearch = true;
//   QVariant codigo = F_PesquisaGlobal->Open();
#pragma once

#include "db/Query.h"
#include "db/QueryModel.h"
#include "ui/Controls.h"
#include "ui/Form.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <memory>
#include <vector>

namespace ui { class Application; }

class TF_PesquisaGlobal : public ui::Form {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal() override;

    // Shows the dialog over Query. Returns the value of column ResultField (1-based) of
    // the accepted row; null on cancel or when an empty list is accepted.
    QVariant Open();
    // After an accept, the value at the 1-based position `index` of the chosen row
    // (null outside the row); a cancel leaves the values of the previous accept.
    QVariant GetResults(int index) const;

    int ResultField = 1;
    bool WordSearch = false;
    std::vector<QVariant> Results;

    db::Query* Query;                 // on Data_Base, written by the caller
    db::QueryModel* DataSource1;
    QTableView* DBGrid1;
    ui::Panel* Panel1;                // the search panel
    QLineEdit* Word_Search;
    QLabel* Label1;                   // "Modo de Pesquisa:"
    QRadioButton* RadioButton1;       // "Conteúdo", checked at creation
    QRadioButton* RadioButton2;       // "Iniciado por"
    QRadioButton* RadioButton3;       // "Finalizado por"
    ui::SpeedButton* B_OK;
    ui::SpeedButton* B_Cancela;
    ui::SpeedButton* B_Pesquisa;      // "&Pesquisar", always enabled
    QMenu* PopupMenu1;
    QAction* Pesquisar1;              // F3 while the grid has the focus; only with WordSearch
    QAction* OK1;
    QAction* Cancela1;
    QMenu* PopupMenu2;                // the search panel's menu
    QAction* Pesquisar2;              // "&Localizar" (Enter): search, then the grid

    void B_OKClick(QObject* Sender);
    void B_CancelaClick(QObject* Sender);
    void B_PesquisaClick(QObject* Sender);
    void Pesquisar2Click(QObject* Sender);
    void DBGrid1DblClick(QObject* Sender);
    void DBGrid1TitleClick(int column);

protected:
    void FormShow(QObject* Sender) override;
    void FormKeyPress(QObject* Sender, QChar& Key) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildMenus();
    QString pattern() const;
    std::unique_ptr<db::Query> m_query;
};

// Sorts the grid's query by the clicked column: ascending, or descending when the
// statement already orders by it ascending; the condition of the statement is kept.
// When the new statement fails, shows "Erro no filtro!", puts the old statement back
// and ends with a silent abort.
void OrdenarGrid(QTableView* grid, int column);

extern TF_PesquisaGlobal* F_PesquisaGlobal;

// Creates / frees F_PesquisaGlobal as createF_PesquisaGlobal5 does.
void createF_PesquisaGlobal(ui::Application& owner);
void freeF_PesquisaGlobal();
