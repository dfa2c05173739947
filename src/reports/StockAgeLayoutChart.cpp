// The chart page of the stock age report: after the table, under the page header's upper
// part (logo, title, filter echo) and above the usual page footer, the kg of each product
// line per band as stacked bars, with the age basis the figures rest on.
#include "reports/StockAgeLayoutBands.h"

#include "reports/StockAgeChart.h"

#include "report/BarChart.h"

namespace reports::layout {

using namespace report;

void construirPaginaGrafico(Report& r) {
    // The header down to the rule under the filter echo; the column headings start at 36.3.
    r.setClosingPageHeaderMm(35.0);
    Band& b = r.closingPage();
    b.setHeight(157.0);
    withArialFont(b.add<Label>(QStringLiteral("ppLblGrafico"), QRectF(0, 1.5, 200.0, textHeightMm(10)), TituloGrafico), 10,
                  true);
    withArialFont(b.add<Label>(QStringLiteral("ppLblBaseIdade"), QRectF(0, 6.5, 200.0, textHeightMm(8))), 8, false, true);
    auto& grafico = b.add<BarChart>(QStringLiteral("ppGrafico"), QRectF(0, 12.0, 284.3, 144.0));
    grafico.setNumberFormat(QStringLiteral("#,0.0;-#,0.0"));
    grafico.setScaleCaption(QStringLiteral("Kg"));
}

} // namespace reports::layout
