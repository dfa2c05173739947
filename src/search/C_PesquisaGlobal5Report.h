// TF_PesquisaGlobal5Report: the multi-selection relative of the search dialog. The
// caller describes the lookup in parametrosPesquisa and calls Open; in multi-selection
// mode the user ticks rows and gets their values, in single mode one value. A flag
// column (active 1, inactive 0) adds the "Ativos"/"Inativos" filter and draws inactive
// rows in red. One instance, F_PesquisaGlobal5Report, lives from load to unload.
//
//   F_PesquisaGlobal5Report->parametrosPesquisa.Sql = "SELECT CODIGO, NOME, ATIVO FROM ...";
//   if (std::optional<QStringList> codigos = F_PesquisaGlobal5Report->Open())
//       ... codigos->value(0) ...   // nullopt: cancelled, or the statement failed
#pragma once

#include "search/SearchDialog.h"

#include <QCheckBox>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QVariant>
#include <optional>

namespace ui { class Application; }

// The description of one lookup. InicializarParametros puts these defaults back when the
// window is created, after every accepted lookup, when the window closes without an
// accept and when Open fails: every caller sets the fields anew.
struct TParametrosPesquisa {
    QString Sql;                          // the caller's query, usable as a derived table
    // Single mode: 1-based among all columns; multi-selection: among those after SEL.
    QVariant ResultField = 1;
    // 1-based in the column list, counted without the SEL and flag columns.
    QVariant DefaultField = 2;
    QVariant DefaultOperator = 3;         // 3 is "Contendo"
    QString nomeCampoAtivo;               // the flag column in upper case; empty: looked for
    pgStyle Style = pgWordSearch;         // carried, not consulted
    bool utilizaMultiplasSelecao = false; // multi-selection: the first column is SEL (1/0)
};

class TF_PesquisaGlobal5Report : public search::SearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    // Runs the lookup described by parametrosPesquisa. Single mode: one string, the
    // value of column ResultField of the current row as text (empty for an empty list or
    // null). Multi-selection: one row returns that row's value whatever its tick;
    // otherwise the values of the ticked rows in the statement's order (possibly none).
    // nullopt on cancel, and, without a message, when the statement fails before the
    // window shows. The defaults of parametrosPesquisa are back when it returns.
    std::optional<QStringList> Open();
    void InicializarParametros();

    QTableView* cxGrid1;                  // the grid; column 0 is the tick (SEL)
    ui::Panel* pnlAtivo;                  // the flag filter row
    QCheckBox* chkAtivos;                 // "Ativos", checked at creation
    QCheckBox* chkInativos;               // "Inativos"
    ui::Panel* pnlMultiplasSelecao;       // the selection strip at the bottom
    ui::SpeedButton* b_SelecionarTodos;
    ui::SpeedButton* b_DesmarcarTodos;
    ui::SpeedButton* b_InverterSelecao;
    ui::SpeedButton* B_Localiza;          // "&Localizar": search; enabled while there is search text

    void B_LocalizaClick(QObject* Sender);
    void Word_SearchChange(QObject* Sender);
    void chkAtivosClick(QObject* Sender);
    void chkInativosClick(QObject* Sender);
    void b_SelecionarTodosClick(QObject* Sender);
    void b_DesmarcarTodosClick(QObject* Sender);
    void b_InverterSelecaoClick(QObject* Sender);
    void cxGrid1DBTableView1DblClick(QObject* Sender);
    // The colours of a cell: the focused row white on RGB(10, 36, 106); other rows black
    // when their flag reads "1", else red while the flag filter is shown.
    void cxGrid1DBTableView1CustomDrawCell(QStyleOptionViewItem& option, const QModelIndex& index) const;

protected:
    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    ui::SpeedButton* searchButton() const override { return B_Localiza; }
    QAbstractItemView* grid() const override { return cxGrid1; }

private:
    enum class Marking { All, None, Invert };
    void MontarConsultaBase(bool open);
    void search(bool mayAccept);
    void prepareColumns();
    QString flagLine() const;
    void markRows(Marking marking);
    QStringList resultList() const;

    int m_selPosition = -1;               // SEL's position in the result, -1 for none
    int m_flagPosition = -1;              // the flag column's position (grdAtivo), -1 for none
    QString m_flagColumn;                 // the name the flag filter compares
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

// Creates / frees F_PesquisaGlobal5Report as createF_PesquisaGlobal5 does.
void createF_PesquisaGlobal5Report(ui::Application& owner);
void freeF_PesquisaGlobal5Report();
