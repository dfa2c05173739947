// The command line of velso-report: the report's filters as the window takes them, the
// database folder and login, and the outputs to write.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace velsoreport {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    bool help = false;
    QString folder;                 // --db
    QString user;                   // --user; the password comes from VELSO_PASSWORD
    // Filters: every default is the window's own default (its fields and check boxes as
    // it opens), so a run without filter options gives the window's default report.
    double empresa = 0;             // codes as the window's fields take them; 0: all
    double almoxarifado = 0;
    double linha = 0;               // the line code (not its key)
    QString produto = QStringLiteral("0");   // as typed
    double diasVencer = 5;
    bool tendal = true, desossa = true, miudos = true, subProduto = true;
    bool vencidas = true;           // "Listar Etiquetas Vencidas" starts ticked
    bool grafico = true;            // "Gráfico": the chart page and the chart sheet
    QString pdf, csv, xlsx;         // outputs; at least one
    // The boxes of one cell of the report as CSV: the cell of --linha's (and --produto's)
    // row in band `faixa` (1..6), or its expired or about-to-expire cell.
    QString boxes;
    int faixa = 0;                  // 0: not a band cell
    bool vencidasApenas = false, aVencerApenas = false;
};

// Throws UsageError for an unknown or repeated option, a missing or malformed value,
// no --db or no output, or a cell of --boxes that is not one cell of one line.
Options parseOptions(const QStringList& arguments);
QString helpText();

} // namespace velsoreport
