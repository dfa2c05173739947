// Writing the laid-out stock age sheets with libxlsxwriter; see XlsxExport.h.
#include "XlsxExport.h"

#include "reports/StockAgeChart.h"

#include "files/Output.h"
#include "files/Workbook.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <xlsxwriter.h>

namespace velsoreport {
namespace {

using Formats = std::map<Estilo, lxw_format*>;

Formats makeFormats(lxw_workbook* wb) {
    Formats f;
    auto add = [&](Estilo e, auto&& setup) { lxw_format* x = workbook_add_format(wb); setup(x); f[e] = x; };
    add(Estilo::Texto, [](lxw_format*) {});
    add(Estilo::Titulo, [](lxw_format* x) { format_set_bold(x); format_set_font_size(x, 14); });
    add(Estilo::Negrito, [](lxw_format* x) { format_set_bold(x); });
    add(Estilo::Rotulo, [](lxw_format* x) { format_set_italic(x); format_set_align(x, LXW_ALIGN_RIGHT); });
    add(Estilo::DataHora, [](lxw_format* x) { format_set_num_format(x, "dd/mm/yyyy hh:mm:ss"); format_set_align(x, LXW_ALIGN_LEFT); });
    add(Estilo::Titulo1, [](lxw_format* x) {
        format_set_bold(x); format_set_align(x, LXW_ALIGN_CENTER); format_set_border(x, LXW_BORDER_THIN);
    });
    add(Estilo::Titulo2, [](lxw_format* x) {
        format_set_bold(x); format_set_align(x, LXW_ALIGN_RIGHT); format_set_border(x, LXW_BORDER_THIN);
    });
    // The report's "#,0;-#,0" and "#,0.0;-#,0.0" with zero left blank (empty third section).
    add(Estilo::Caixas, [](lxw_format* x) { format_set_num_format(x, "#,##0;-#,##0;"); });
    add(Estilo::Peso, [](lxw_format* x) { format_set_num_format(x, "#,##0.0;-#,##0.0;"); });
    const auto total = [](lxw_format* x) { format_set_bold(x); format_set_top(x, LXW_BORDER_THIN); format_set_bg_color(x, 0xE6E6E6); };
    add(Estilo::CaixasTotal, [&](lxw_format* x) { total(x); format_set_num_format(x, "#,##0;-#,##0;"); });
    add(Estilo::PesoTotal, [&](lxw_format* x) { total(x); format_set_num_format(x, "#,##0.0;-#,##0.0;"); });
    add(Estilo::Total, total);
    add(Estilo::Nota, [](lxw_format* x) { format_set_italic(x); });
    return f;
}

void writeCell(lxw_worksheet* ws, const Celula& c, lxw_format* f) {
    const auto row = lxw_row_t(c.row);
    const auto col = lxw_col_t(c.col);
    const QVariant& v = c.value;
    if (c.mergeToCol > c.col) {
        const QByteArray text = v.toString().toUtf8();
        worksheet_merge_range(ws, row, col, row, lxw_col_t(c.mergeToCol), text.constData(), f);
    } else if (!v.isValid() || v.isNull()) {
        worksheet_write_blank(ws, row, col, f);
    } else if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime t = v.toDateTime();
        lxw_datetime d{t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(),
                       t.time().second() + t.time().msec() / 1000.0};
        worksheet_write_datetime(ws, row, col, &d, f);
    } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
        worksheet_write_number(ws, row, col, v.toDouble(), f);
    } else {
        const QByteArray text = v.toString().toUtf8();
        worksheet_write_string(ws, row, col, text.constData(), f);
    }
}

void pageSetup(lxw_worksheet* ws, const Planilha& p) {
    worksheet_set_landscape(ws);
    worksheet_set_paper(ws, 9);   // A4
    worksheet_set_margins(ws, 0.25, 0.25, 0.5, 0.5);
    worksheet_fit_to_pages(ws, 1, 0);
    const auto titulos = lxw_row_t(p.primeiraLinhaTitulos);
    worksheet_repeat_rows(ws, titulos, titulos + 1);
    worksheet_freeze_panes(ws, titulos + 2, 2);
    worksheet_set_column(ws, 0, 0, 10, nullptr);
    worksheet_set_column(ws, 1, 1, 34, nullptr);
    worksheet_set_column(ws, 2, 20, 9.5, nullptr);
    const QByteArray footer = p.rodape.toUtf8();
    worksheet_set_footer(ws, footer.constData());
}

lxw_color_t rgb(const QColor& c) { return lxw_color_t(c.rgb() & 0xFFFFFF); }

// The figures and, under them, a stacked bar chart whose series are the band columns and
// whose categories are the product lines, first line on top.
void graficoSheet(lxw_workbook* wb, const PlanilhaGrafico& g, const Formats& formats) {
    const QByteArray nome = NomePlanilhaGrafico.toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, nome.constData());
    worksheet_set_landscape(ws);
    worksheet_set_paper(ws, 9);   // A4
    worksheet_set_column(ws, 0, 0, 34, nullptr);
    worksheet_set_column(ws, 1, 9, 12, nullptr);
    for (const Celula& c : g.celulas) writeCell(ws, c, formats.at(c.estilo));

    lxw_chart* chart = workbook_add_chart(wb, LXW_CHART_BAR_STACKED);
    const auto first = lxw_row_t(g.primeiraLinha), last = lxw_row_t(g.ultimaLinha);
    for (int n = 0; n < 6; ++n) {
        const auto col = lxw_col_t(PlanilhaGrafico::kColunaFaixas + n);
        lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
        chart_series_set_name_range(series, nome.constData(), lxw_row_t(g.linhaTitulos), col);
        chart_series_set_categories(series, nome.constData(), first, 0, last, 0);
        chart_series_set_values(series, nome.constData(), first, col, last, col);
        lxw_chart_fill fill{rgb(g.cores[size_t(n)]), 0, 0};
        chart_series_set_fill(series, &fill);
    }
    const QByteArray titulo = reports::TituloGrafico.toUtf8();
    chart_title_set_name(chart, titulo.constData());
    // A bar chart's categories run up its y axis: reversed, first line on top, with the
    // value axis kept at the bottom.
    chart_axis_set_reverse(chart->y_axis);
    chart_axis_set_crossing_max(chart->y_axis);
    chart_axis_set_num_format(chart->x_axis, "#,##0");
    chart_axis_set_name(chart->x_axis, "Kg");
    chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
    const int linhas = g.ultimaLinha - g.primeiraLinha + 1;
    lxw_chart_options options{};
    options.x_scale = 2.0;                                  // 960 px wide
    options.y_scale = std::max(1.0, (120.0 + 30.0 * linhas) / 288.0);
    worksheet_insert_chart_opt(ws, last + 2, 0, chart, &options);
}

} // namespace

void gravarXlsx(const Planilha& planilha, files::Output& out) {
    files::writeWorkbook(out, [&planilha](lxw_workbook* wb) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Idade do Estoque");
        const Formats formats = makeFormats(wb);
        pageSetup(ws, planilha);
        for (const Celula& c : planilha.celulas) writeCell(ws, c, formats.at(c.estilo));
        if (planilha.grafico) graficoSheet(wb, *planilha.grafico, formats);
    });
}

void gravarXlsx(const Planilha& planilha, const QString& path) {
    files::OutputSet outputs;
    gravarXlsx(planilha, outputs.add(path));
    outputs.commit();
}

} // namespace velsoreport
