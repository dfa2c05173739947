// The stock age report's view of Q_Relatorio's rows, shared by the printed layout and the
// spreadsheet. Every field reads through, except the line's and the report's average age:
// the statement gives them only on rows whose own total weight is positive (0 elsewhere),
// while the subtotal and total lines show them from the last row of the line (report).
// Here each row carries the average of the latest row of its line (of the report) that
// has one, so the last row always shows it; when no row of the line (report) has one,
// the value is null and prints blank.
//
// When the statement gives no row, the page header still echoes the filters: the values
// come from the echo source (the filter texts, the stock date and the user), if one is set.
//
// The rows that pass since first() also sum into the stock age chart (StockAgeChart.h).
#pragma once

#include "reports/StockAgeChart.h"

#include "report/Pipeline.h"

#include <QVariantHash>
#include <functional>

namespace reports {

class StockAgeRows : public report::DataPipeline {
public:
    // `linhas`: the statement's rows in its order (not owned).
    explicit StockAgeRows(report::DataPipeline& linhas) : m_linhas(linhas) {}
    // The header's values by upper-case field name, asked for when a walk finds no row.
    using FonteEco = std::function<QVariantHash()>;
    void setFonteEco(FonteEco fonte) { m_fonteEco = std::move(fonte); }

    QStringList fieldNames() const override { return m_linhas.fieldNames(); }
    int rowCount() const override { return m_linhas.rowCount(); }
    void first() override;
    void next() override;
    bool eof() const override { return m_linhas.eof(); }
    QVariant value(const QString& field) const override;
    bool valuesWithoutRows() const override { return m_semLinhas; }
    // The chart of the rows read since first().
    const GraficoIdadeEstoque& grafico() const { return m_grafico; }

private:
    void carregar();

    report::DataPipeline& m_linhas;
    FonteEco m_fonteEco;
    bool m_semLinhas = false;
    QVariantHash m_eco;
    QVariant m_linha;
    bool m_temLinha = false;
    QVariant m_mediaLinha;
    QVariant m_mediaGeral;
    GraficoIdadeEstoque m_grafico;
};

} // namespace reports
