// ppRelatorio, the printed layout of the stock age report: A4 landscape, one line per
// product grouped under its product line with a subtotal per line and a grand total,
// a page header with logo, title, filter echo and the band headings, and a page footer.
//
// The layout reads the rows of an open Q_Relatorio (the stock age statement) through its
// own pipeline. What it cannot take from the rows comes from the window at print time:
// the company logo (fetched once per layout; any failure leaves the image empty) and the
// header texts (band descriptions in the band query's current state, the expired-labels
// box, the product echo), asked for before every page header. A run without rows prints
// the header all the same and one line saying that no box matches the filters.
//
// After the table, when asked for (setGrafico) and when there are rows, a chart page
// shows the kg of each product line per band, the expired and about-to-expire kg and the
// age basis ("Idade = dias desde a fabricação, em ..."), under the header's upper part.
//
// The subtotal and grand-total averages come from a row of the line (of the report) that
// carries one, so a last row whose own total weight is 0 or below does not blank them
// (see StockAgeRows.h).
#pragma once

#include "report/Report.h"

#include <QImage>
#include <QString>
#include <QVariantHash>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace db { class Query; }

namespace reports {

class StockAgeRows;

// What the stock age window shows when a page header is printed.
struct CabecalhoIdadeEstoque {
    // DESCRICAO of the band query's row whose LINHA is n (index n-1); none: no such row.
    std::array<std::optional<QString>, 6> descricoesFaixas;
    bool listarVencidas = false;         // ckbEtiquetasVencidas
    QString produto = QStringLiteral("0");   // text of EdtProduto
    QString produtoDescricao;            // caption of lblProdutoSel
};

// Texts of the layout that a site may change.
struct ConfiguracaoIdadeEstoque {
    QString tituloProduto = QStringLiteral("VELSO ERP");   // left of the page footer
    QString codigoRelatorio = QStringLiteral("EST04");     // the report code box
};

class StockAgeLayout {
public:
    using FonteCabecalho = std::function<CabecalhoIdadeEstoque()>;
    // The logo of the session's company; may throw or give a null image (no logo).
    using FonteLogotipo = std::function<QImage()>;

    // Builds the layout bound to `Q_Relatorio` (not owned; it must outlive the layout and
    // be open when the report is generated).
    explicit StockAgeLayout(db::Query& Q_Relatorio, ConfiguracaoIdadeEstoque configuracao = {});
    // The same layout over any rows with the statement's columns (not owned).
    explicit StockAgeLayout(report::DataPipeline& linhas, ConfiguracaoIdadeEstoque configuracao = {});
    ~StockAgeLayout();
    StockAgeLayout(const StockAgeLayout&) = delete;
    StockAgeLayout& operator=(const StockAgeLayout&) = delete;

    report::Report& ppRelatorio() { return *m_report; }

    // Without a header source the header shows the texts of a default CabecalhoIdadeEstoque
    // with every band missing ("-"); without a logo source the image stays empty.
    void setFonteCabecalho(FonteCabecalho fonte) { m_cabecalho = std::move(fonte); }
    void setFonteLogotipo(FonteLogotipo fonte) { m_logotipo = std::move(fonte); }
    // What the header echoes when the statement gives no row, by upper-case column name
    // (P_EMPRESA, P_ALMOXARIFADO, P_LINHA, P_DATA_ESTOQUE, P_DIAS_VENCER, USUARIO). Without
    // it those fields print blank then.
    using FonteEco = std::function<QVariantHash()>;
    void setFonteEco(FonteEco fonte);
    // The chart page after the table; off until asked for (the window's "Gráfico").
    void setGrafico(bool imprimir) { m_grafico = imprimir; }
    bool grafico() const { return m_grafico; }

    // The two handlers, bound to the report; public so that a test can run them alone.
    void ppRelatorioBeforePrint();
    void ppHeaderBand1BeforePrint();
    // Before the chart page: shows it with the rows' chart, or hides it.
    void ppGraficoBeforePrint();

private:
    StockAgeLayout(std::unique_ptr<report::DataPipeline> adaptador, report::DataPipeline* linhas,
                   ConfiguracaoIdadeEstoque configuracao);
    std::unique_ptr<report::DataPipeline> m_source;   // owned adapter of a query, if any
    std::unique_ptr<StockAgeRows> m_rows;
    std::unique_ptr<report::Report> m_report;
    FonteCabecalho m_cabecalho;
    FonteLogotipo m_logotipo;
    bool m_grafico = false;
};

// Header texts that the rules give: "-" for a missing band; "Cx"/"Kg" unless the band's
// caption is empty; "<Todos>" for product "0", else the text, " - " and the description.
QString LegendaFaixa(const std::optional<QString>& descricao);
QString EcoProduto(const QString& produto, const QString& descricao);

} // namespace reports
