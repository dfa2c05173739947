// The stock age report as one spreadsheet sheet laid out like the printed report: title
// and filter echo, two heading rows with the band captions, a row per product under a row
// naming its product line, a subtotal row per line and the grand total. Numbers are
// numbers with the report's formats (zero shows blank); the print footer carries the
// product title, the user, the date and the page number.
//
// The sheet is first laid out as a list of cells (what tests check), then written with
// libxlsxwriter.
#pragma once

#include "reports/StockAgeLayout.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

namespace db { class Query; }
namespace files { class Output; }
namespace report { class DataPipeline; }

namespace velsoreport {

struct XlsxContext {
    reports::CabecalhoIdadeEstoque cabecalho;    // what the window shows at print time
    reports::ConfiguracaoIdadeEstoque configuracao;
    QDateTime emissao;                           // date of issue
};

enum class Estilo { Texto, Titulo, Negrito, Rotulo, DataHora, Titulo1, Titulo2, Caixas, Peso, CaixasTotal, PesoTotal, Total };

struct Celula {
    int row = 0, col = 0;
    QVariant value;              // text, number or date-time; invalid: an empty styled cell
    Estilo estilo = Estilo::Texto;
    int mergeToCol = -1;         // merged across to this column
};

struct Planilha {
    std::vector<Celula> celulas;
    int primeiraLinhaTitulos = 0;   // the two heading rows start here
    QString rodape;                 // print footer in the spreadsheet's codes
    const Celula* at(int row, int col) const;
};

// Lays the sheet out from rows with the statement's columns, from the first row on.
Planilha montarPlanilha(report::DataPipeline& linhas, const XlsxContext& context);
// Writes it into an output of the file writer (committed by its owner), or to a file;
// throws files::WriteError when it cannot be written.
void gravarXlsx(const Planilha& planilha, files::Output& out);
void gravarXlsx(const Planilha& planilha, const QString& path);
// Both, over the open query.
void writeXlsx(db::Query& query, const XlsxContext& context, files::Output& out);

} // namespace velsoreport
