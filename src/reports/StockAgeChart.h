// The stock age chart: kg per product line and manufacturing-day band, with each line's
// total, expired and about-to-expire kg, summed from the statement's rows as they pass.
// The chart page of the printed report and the chart sheet of the spreadsheet both show
// it, with the same band colours and the same age basis line.
#pragma once

#include "report/BarChart.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <array>
#include <vector>

namespace report { class DataPipeline; }

namespace reports {

struct LinhaGrafico {
    QVariant codigo;                 // CODIGO_LINHA
    QString descricao;               // DESCRICAO_LINHA
    std::array<double, 6> pesos{};   // PESO_01A15 ... PESO_66A
    double total = 0;                // TOTAL_PESO
    double vencidos = 0;             // PESO_VENCIDAS
    double aVencer = 0;              // PESO_A_VENCER
};

class GraficoIdadeEstoque {
public:
    void limpar();
    // Adds the current row of `linhas` (the statement's columns); rows of one line are
    // adjacent, as the statement orders them.
    void adicionar(const report::DataPipeline& linhas);

    const std::vector<LinhaGrafico>& linhas() const { return m_linhas; }
    // From the first row: the stock date (P_DATA_ESTOQUE, the database's clock) and the
    // heading of the about-to-expire columns (P_DIAS_VENCER); invalid before any row.
    const QDateTime& dataEstoque() const { return m_dataEstoque; }
    const QString& legendaAVencer() const { return m_legendaAVencer; }

private:
    std::vector<LinhaGrafico> m_linhas;
    QDateTime m_dataEstoque;
    QString m_legendaAVencer;
};

// What an age counts: "Idade = dias desde a fabricação, em DD/MM/AAAA HH:MM" with the
// stock date; empty when the date is unknown.
QString BaseIdade(const QDateTime& dataEstoque);

// Band n's colour (from 0): light to dark with age, apart in grey as in colour.
QColor CorFaixa(int n);
QColor CorVencidos();
QColor CorAVencer();
inline const QString TituloGrafico = QString::fromUtf8("Quilos por Faixa de Dias de Fabricação");

// The chart's bars (one per line) with the band captions as its series and the expired
// and about-to-expire kg as its marks.
report::ChartData DadosGrafico(const GraficoIdadeEstoque& grafico, const std::array<QString, 6>& legendas);

} // namespace reports
