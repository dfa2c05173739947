// The stock age report as one spreadsheet sheet laid out like the printed report: title
// and filter echo, two heading rows with the band captions, a row per product under a row
// naming its product line, a subtotal row per line and the grand total. Numbers are
// numbers with the report's formats (zero shows blank); the print footer carries the
// product title, the user, the date and the page number.
//
// The age basis ("Idade = dias desde a fabricação, em ...") stands on the row above the
// headings. A second sheet "Gráfico" holds the kg of each product line per band (with the
// line's total, expired and about-to-expire kg) and a native stacked bar chart over that
// range, so the figures stay live in the spreadsheet; a run without rows has none.
//
// The sheets are first laid out as lists of cells (what tests check), then written with
// libxlsxwriter.
#pragma once

#include "reports/StockAgeLayout.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

namespace db { class Query; }
namespace files { class Output; }
namespace report { class DataPipeline; }

namespace velsoreport {

struct XlsxContext {
    reports::CabecalhoIdadeEstoque cabecalho;    // what the window shows at print time
    reports::ConfiguracaoIdadeEstoque configuracao;
    QDateTime emissao;                           // date of issue
    bool grafico = true;                         // the chart sheet
};

enum class Estilo { Texto, Titulo, Negrito, Rotulo, DataHora, Titulo1, Titulo2, Caixas, Peso, CaixasTotal, PesoTotal, Total, Nota };

struct Celula {
    int row = 0, col = 0;
    QVariant value;              // text, number or date-time; invalid: an empty styled cell
    Estilo estilo = Estilo::Texto;
    int mergeToCol = -1;         // merged across to this column
};

// The sheet "Gráfico": a heading row (line, the six band captions, total, expired, about
// to expire), a row per product line below it, and the chart over the band columns.
struct PlanilhaGrafico {
    static constexpr int kColunaFaixas = 1;   // band n's kg in column kColunaFaixas + n
    std::vector<Celula> celulas;
    int linhaTitulos = 0;
    int primeiraLinha = 0, ultimaLinha = 0;   // the product lines' rows
    std::array<QColor, 6> cores;              // the bands' colours, as on the chart page
};

struct Planilha {
    std::vector<Celula> celulas;
    int primeiraLinhaTitulos = 0;   // the two heading rows start here
    QString rodape;                 // print footer in the spreadsheet's codes
    std::optional<PlanilhaGrafico> grafico;
    const Celula* at(int row, int col) const;
};

inline const QString NomePlanilhaGrafico = QString::fromUtf8("Gráfico");

// Lays the sheet out from rows with the statement's columns, from the first row on.
Planilha montarPlanilha(report::DataPipeline& linhas, const XlsxContext& context);
// Writes it into an output of the file writer (committed by its owner), or to a file;
// throws files::WriteError when it cannot be written.
void gravarXlsx(const Planilha& planilha, files::Output& out);
void gravarXlsx(const Planilha& planilha, const QString& path);
// Both, over the open query.
void writeXlsx(db::Query& query, const XlsxContext& context, files::Output& out);

} // namespace velsoreport
