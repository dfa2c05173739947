// TF_ProcessarContabilizacaoInconsistencia: the listing of the accounting inconsistencies
// that the database recorded in velso_fis.inconsistencia_contabilizacao, with a grid and
// the portrait report "Relação Inconsistências Contabilização". Only the error window's
// accounting path opens it: created, shown modally when the listing holds rows, released.
#pragma once

#include "forms/C_Form5.h"
#include "forms/ListagemInconsistencias.h"

#include <QLabel>
#include <QTreeView>
#include <memory>

namespace db {
class Query;
class QueryModel;
}
namespace report {
class QueryPipeline;
class Report;
}

// What the report prints that is neither data nor a text of the window: a setting.
struct ConfiguracaoInconsistencia {
    QString tituloProduto = QStringLiteral("VELSO ERP");   // the report footer, followed by " - RB"
};

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5, public ListagemInconsistencias {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(ConfiguracaoInconsistencia configuracao = {},
                                                      QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QWidget* ToolButton1;          // the divider before B_Imprime
    ui::SpeedButton* B_Imprime;
    QWidget* cxGrid1;
    QTreeView* cxGrid1DBTableView1;
    QLabel* cxGrid1DBTableView1Footer;   // the footer line's count under "Empresa"

    std::unique_ptr<db::Query> Q_Inconsistencia;
    db::QueryModel* DS_Inconsistencia;
    std::unique_ptr<report::QueryPipeline> Q_Relatorio;
    std::unique_ptr<report::Report> Relatorio;

    // The company and the period printed in the report header.
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void B_ImprimeClick(QObject* Sender);   // prints Relatorio on the printer
    void RelatorioBeforePrint(QObject* Sender);

    // ListagemInconsistencias
    ui::Form& Janela() override { return *this; }
    void ReabrirListagem() override;
    bool ListagemVazia() const override;

protected:
    void FormCreate(QObject* Sender) override;

private:
    void CriarGrade();
    void AtualizarRodape();
    void AlinharRodape();
    void CriarRelatorio();

    ConfiguracaoInconsistencia m_configuracao;
};

// The factory of the error window's accounting path: a new window, its creation step run.
std::unique_ptr<ListagemInconsistencias> CriarProcessarContabilizacaoInconsistencia();
