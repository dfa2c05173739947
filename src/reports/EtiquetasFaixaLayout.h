// The printed list of a stock age cell's boxes: A4 portrait, a title and the cell it
// lists, one line per box (label, warehouse, production and validity dates, age, weight)
// in the statement's order, and at the foot the number of boxes and their total weight.
#pragma once

#include "report/Report.h"

#include <QString>
#include <memory>

namespace db { class Query; }
namespace report { class DataPipeline; }

namespace reports {

class EtiquetasFaixaLayout {
public:
    // Bound to `Q_Etiquetas` (not owned; open when the list is generated).
    explicit EtiquetasFaixaLayout(db::Query& Q_Etiquetas);
    ~EtiquetasFaixaLayout();
    EtiquetasFaixaLayout(const EtiquetasFaixaLayout&) = delete;
    EtiquetasFaixaLayout& operator=(const EtiquetasFaixaLayout&) = delete;

    report::Report& ppEtiquetas() { return *m_report; }
    // The line under the title that names the cell.
    void setDescricao(const QString& descricao);

private:
    db::Query& m_query;
    std::unique_ptr<report::DataPipeline> m_rows;
    std::unique_ptr<report::Report> m_report;
};

// The total weight of the open list's rows.
double PesoEtiquetas(const db::Query& Q_Etiquetas);
// The foot's text: "<n> etiqueta(s) - <peso> kg".
QString TotaisEtiquetas(int caixas, double peso);

} // namespace reports
