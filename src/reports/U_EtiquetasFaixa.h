// TF_EtiquetasFaixa: the boxes behind a cell of the stock age report (its pull sheet), a
// consultation window opened from the report's preview. A grid of the boxes, oldest
// first (label, warehouse, production date, validity date, age in days, weight), their
// number and total weight at the foot; "Imprime" previews the list through the report
// engine (and prints it from there), "Exportar" writes it to Excel or PDF through the
// export dialog.
#pragma once

#include "forms/C_Consult_Form5.h"
#include "reports/Q_EtiquetasFaixa.h"

#include <QLabel>
#include <QTableView>
#include <memory>

namespace db {
class Query;
class QueryModel;
}
namespace reports { class EtiquetasFaixaLayout; }
namespace report { class Report; }

class TF_EtiquetasFaixa : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_EtiquetasFaixa(QWidget* parent = nullptr);
    ~TF_EtiquetasFaixa() override;

    ui::SpeedButton* B_Exportar;
    QLabel* lblCelula;        // which cell the list holds
    QTableView* gridEtiquetas;
    QLabel* lblTotais;        // "<n> etiqueta(s) - <peso> kg"
    db::Query* Q_Etiquetas;
    db::QueryModel* DS_Etiquetas;

    // Opens the list of `celula`'s boxes under the report's filters; `descricao` names the
    // cell. Errors of the statement go on to the caller.
    void Abrir(const reports::FiltrosIdadeEstoque& filtros, const reports::CelulaIdadeEstoque& celula,
               const QString& descricao);

    int Quantidade() const;
    double PesoTotal() const;
    report::Report& ppEtiquetas();

    void b_imprimeClick(QObject* Sender);
    void B_ExportarClick(QObject* Sender);

private:
    std::unique_ptr<db::Query> m_etiquetas;
    std::unique_ptr<reports::EtiquetasFaixaLayout> m_layout;
};
