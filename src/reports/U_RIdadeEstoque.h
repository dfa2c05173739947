// TF_RIdadeEstoque: the window "EST04 - Relatório de Idade do Estoque". It collects the
// filters of the stock age report (company, warehouse, product line and product with
// their lookups, days to expiry, product kinds, expired labels), lets the user edit and
// save the manufacturing-day bands shared by every user, and runs the report on screen
// (preview) or on the printer.
//
// The unit is split by subject: U_RIdadeEstoque.cpp (window, controls, show and close),
// U_RIdadeEstoque_Filtros.cpp (the four code lookups), U_RIdadeEstoque_Faixas.cpp (the
// band query, its grid and the save) and U_RIdadeEstoque_Relatorio.cpp (the run).
//
// Create it with ui::createForm<TF_RIdadeEstoque>(): the print form's creation step then
// puts the toolbar's guard around B_VisualizaClick.
#pragma once

#include "forms/C_Print_Form5.h"
#include "forms/NumEdit.h"
#include "reports/Q_Relatorio.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Query;
class QueryModel;
}
namespace report {
class Report;
struct Document;
}
namespace reports {
class StockAgeLayout;
struct CabecalhoIdadeEstoque;
}

// The limits of one band as FaixaCadastrada compares them.
struct TValoresDiasFabricacao {
    double ValorInicial = 0;
    double ValorFinal = 0;
};

// ListaValores: one entry per band row, in the band query's order; the text is the row's
// LINHA, the record its limits. The list owns its records.
struct TListaValores {
    QStringList Strings;
    std::vector<std::unique_ptr<TValoresDiasFabricacao>> Objects;

    int Count() const { return int(Strings.size()); }
    int IndexOf(const QString& text) const { return int(Strings.indexOf(text)); }
    TValoresDiasFabricacao* AddObject(const QString& text, std::unique_ptr<TValoresDiasFabricacao> record);
};

class TF_RIdadeEstoque : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_RIdadeEstoque(QWidget* parent = nullptr);
    ~TF_RIdadeEstoque() override;

    // Filters, in tab order, with their captions, search buttons and description labels.
    QLabel* Label1;   // "Empresa"
    TNumEdit* edtEmpresa;
    ui::SpeedButton* btnEmpresa;
    QLabel* lblEmpresa;
    QLabel* Label2;   // "Almoxarifado"
    TNumEdit* edtAlmoxarifado;
    ui::SpeedButton* btnAlmoxarifado;
    QLabel* lblAlmoxarifadoDescricao;
    QLabel* Label3;   // "Linha de Produto"
    TNumEdit* edtLinhaProduto;
    ui::SpeedButton* btnLinha;
    QLabel* lblLinha;
    QLabel* Label4;   // "Produto"
    QLineEdit* EdtProduto;
    ui::SpeedButton* sbtPesquisaProduto;
    QLabel* lblProdutoSel;
    QLabel* Label5;   // "Dias a Vencer"
    TNumEdit* edtDiasVencer;
    QLabel* Label6;   // "Tipo Produto"
    QCheckBox* chkTendal;
    QCheckBox* chkDesossa;
    QCheckBox* chkMiudos;
    QCheckBox* chkSubProduto;
    QCheckBox* ckbEtiquetasVencidas;
    QCheckBox* chkGrafico;   // "Gráfico": the chart page after the table; ticked

    // Bands: the group box, the grid over Q_DiasFabricacao and the save button.
    QGroupBox* gpDiasFabricacao;
    QWidget* pnlDiasFabricacao;
    QTableView* gridDiasFabricacao;
    ui::SpeedButton* btnAlterar;
    db::Query* Q_DiasFabricacao;
    db::QueryModel* DS_DiasFabricacao;

    // The report: its query (open after a run until the next one) and its layout.
    db::Query* Q_Relatorio;
    report::Report* ppRelatorio;

    // Handlers of the window description.
    void btnEmpresaClick(QObject* Sender);
    void edtEmpresaExit(QObject* Sender);
    void edtEmpresaKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void btnAlmoxarifadoClick(QObject* Sender);
    void edtAlmoxarifadoExit(QObject* Sender);
    void edtAlmoxarifadoKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void btnLinhaClick(QObject* Sender);
    void edtLinhaProdutoExit(QObject* Sender);
    void sbtPesquisaProdutoClick(QObject* Sender);
    void EdtProdutoExit(QObject* Sender);
    void EdtProdutoKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void B_VisualizaClick(QObject* Sender) override;
    void btnAlterarClick(QObject* Sender);

    // Handlers of the band query.
    void Q_DiasFabricacaoBeforeInsert(db::Query& DataSet);
    void Q_DiasFabricacaoBeforeDelete(db::Query& DataSet);
    void Q_DiasFabricacaoBeforePost(db::Query& DataSet);
    void Q_DiasFabricacaoAfterPost(db::Query& DataSet);

    // The band records as FaixaCadastrada sees them; null before the first show.
    const TListaValores* listaValores() const { return ListaValores.get(); }
    const TValoresDiasFabricacao* valoresDiasFabricacao() const { return ValoresDiasFabricacao; }

    // Driving the window without a display (velso-report, tests). Each setter writes its
    // field and runs the field's exit check, as leaving the field does: a refused code
    // shows the window's message and throws core::SilentAbort (the product's refusal
    // leaves "0" in the field and throws the abort too, so a caller never runs on a code
    // it did not ask for).
    void DefinirEmpresa(double codigo);
    void DefinirAlmoxarifado(double codigo);
    void DefinirLinhaProduto(double codigo);
    void DefinirProduto(const QString& texto);
    void DefinirDiasVencer(double dias);
    void DefinirTipos(bool tendal, bool desossa, bool miudos, bool subProduto);
    void DefinirListarVencidas(bool listar);
    void DefinirGrafico(bool imprimir);
    // Loads the bands as showing the window does.
    void CarregarFaixas();
    // Steps of B_VisualizaClick up to opening Q_Relatorio (line key, binding, open).
    void AbrirRelatorio();

    // Band n (1..6) of the band query in its current state (unsaved edits included):
    // its description, or none when no row has that LINHA.
    std::optional<QString> DescricaoFaixa(int n) const;
    // What the report header takes from the window at print time: band captions from
    // the band query in its current state, the expired check box, the product echo.
    reports::CabecalhoIdadeEstoque Cabecalho() const;

    // The filters of the last run (AbrirRelatorio), which the preview's box lists take.
    const reports::FiltrosIdadeEstoque& FiltrosExecucao() const { return m_filtrosExecucao; }
    // Opens, modally and owned by `preview`, the list of the boxes behind a linked cell of
    // the report (U_RIdadeEstoque_Etiquetas.cpp); a link of anything else does nothing.
    void AbrirEtiquetas(QWidget* preview, const QString& link);

protected:
    void FormShow(QObject* Sender) override;
    void FormClose(QObject* Sender, ui::CloseAction& Action) override;

private:
    void buildFilters();
    void buildBands();
    void bindFilterEvents();
    void bindBandEvents();
    void buildReport();

    // The product field's code: its text read as a whole number ("1001"); none when it is
    // not one ("1001.0", "12,5", "abc"). The field's check and the run both read it so.
    static std::optional<double> CodigoProduto(const QString& texto);

    // Bands.
    void CarregarListaValores(db::Query& query);
    void LiberarListaValores();
    void InserirFaixasPadrao();
    bool FaixaCadastrada(db::Query& query);
    void ConfirmarEdicaoFaixas();
    void AvisarFaixasAlteradas();
    void GravarDiasFabricacao();

    // The run.
    void AbrirCancelavel();
    reports::FaixasDias FaixasAtuais();
    void Visualizar();
    void Imprimir();

    std::unique_ptr<db::Query> m_diasFabricacao;
    std::unique_ptr<db::Query> m_relatorio;
    std::unique_ptr<reports::StockAgeLayout> m_layout;
    std::unique_ptr<TListaValores> ListaValores;
    bool m_produtoRecusado = false;   // the last exit check of EdtProduto refused its code
    bool m_executando = false;        // Q_Relatorio's statement is running
    bool m_fechamentoPedido = false;  // the window was closed while it ran
    TValoresDiasFabricacao* ValoresDiasFabricacao = nullptr;
    std::vector<QVariantList> FaixasCarregadas;   // the stored set as the band query last read it
    reports::FiltrosIdadeEstoque m_filtrosExecucao;
};
