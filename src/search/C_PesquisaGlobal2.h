// TF_PesquisaGlobal2: the variant of the search dialog without a start order. Its
// operator list starts with "Contendo", the search button B_Pesquisa sits on the search
// panel and is always enabled, a ROWID column is shown and searchable like any other,
// and a search never accepts by itself. One instance, F_PesquisaGlobal2.
//
//   QVariant codigo = F_PesquisaGlobal2->Open(sql, 1, 2, 1, pgWordSearch);   // 1: "Contendo"
#pragma once

#include "search/SearchDialog.h"

#include <QTableView>

namespace ui { class Application; }

class TF_PesquisaGlobal2 : public search::SearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal2() override;

    // As TF_PesquisaGlobal5::Open without OrderField; DefaultOperator counts in this
    // dialog's list ("Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>").
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    QTableView* DBGrid1;
    ui::SpeedButton* B_Pesquisa;      // "&Pesquisar" on the search panel

    void B_PesquisaClick(QObject* Sender);    // search; never accepts by itself
    void DBGrid1DblClick(QObject* Sender);
    void DBGrid1TitleClick(int column);

protected:
    void FormShow(QObject* Sender) override;
    bool enterSearches(QWidget* focus) const override;   // anywhere on the search panel
    ui::SpeedButton* searchButton() const override { return B_Pesquisa; }
    QAbstractItemView* grid() const override { return DBGrid1; }
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;

// Creates / frees F_PesquisaGlobal2 as createF_PesquisaGlobal5 does.
void createF_PesquisaGlobal2(ui::Application& owner);
void freeF_PesquisaGlobal2();
