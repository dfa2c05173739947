// Parsing of velso-report's command line; see Options.h.
#include "Options.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <functional>

namespace velsoreport {
namespace {

// A whole number as a code or a day count: digits only (a sign for nothing).
double wholeNumber(const QString& option, const QString& value) {
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    if (!ok || n < 0 || value.startsWith(QLatin1Char('+')))
        throw UsageError(QStringLiteral("%1 takes a whole number, not \"%2\"").arg(option, value).toStdString());
    return double(n);
}

// A band of the report: 1 to 6, or 0 for none (checked with the cell options).
int band(const QString& option, const QString& value) {
    const double n = wholeNumber(option, value);
    if (n > 6) throw UsageError("--faixa takes a band from 1 to 6");
    return int(n);
}

struct OptionRule {
    bool takesValue;
    std::function<void(Options&, const QString& option, const QString& value)> apply;
};

const QHash<QString, OptionRule>& optionRules() {
    using O = Options;
    static const QHash<QString, OptionRule> table = {
        {"--help", {false, [](O& o, auto&, auto&) { o.help = true; }}},
        {"--db", {true, [](O& o, auto&, const QString& v) { o.folder = v; }}},
        {"--user", {true, [](O& o, auto&, const QString& v) { o.user = v; }}},
        {"--empresa", {true, [](O& o, const QString& n, const QString& v) { o.empresa = wholeNumber(n, v); }}},
        {"--almoxarifado", {true, [](O& o, const QString& n, const QString& v) { o.almoxarifado = wholeNumber(n, v); }}},
        {"--linha", {true, [](O& o, const QString& n, const QString& v) { o.linha = wholeNumber(n, v); }}},
        {"--produto", {true, [](O& o, auto&, const QString& v) { o.produto = v; }}},
        {"--dias-vencer", {true, [](O& o, const QString& n, const QString& v) { o.diasVencer = wholeNumber(n, v); }}},
        {"--tendal", {false, [](O& o, auto&, auto&) { o.tendal = true; }}},
        {"--no-tendal", {false, [](O& o, auto&, auto&) { o.tendal = false; }}},
        {"--desossa", {false, [](O& o, auto&, auto&) { o.desossa = true; }}},
        {"--no-desossa", {false, [](O& o, auto&, auto&) { o.desossa = false; }}},
        {"--miudos", {false, [](O& o, auto&, auto&) { o.miudos = true; }}},
        {"--no-miudos", {false, [](O& o, auto&, auto&) { o.miudos = false; }}},
        {"--sub-produto", {false, [](O& o, auto&, auto&) { o.subProduto = true; }}},
        {"--no-sub-produto", {false, [](O& o, auto&, auto&) { o.subProduto = false; }}},
        {"--vencidas", {false, [](O& o, auto&, auto&) { o.vencidas = true; }}},
        {"--no-vencidas", {false, [](O& o, auto&, auto&) { o.vencidas = false; }}},
        {"--grafico", {false, [](O& o, auto&, auto&) { o.grafico = true; }}},
        {"--sem-grafico", {false, [](O& o, auto&, auto&) { o.grafico = false; }}},
        {"--pdf", {true, [](O& o, auto&, const QString& v) { o.pdf = v; }}},
        {"--csv", {true, [](O& o, auto&, const QString& v) { o.csv = v; }}},
        {"--xlsx", {true, [](O& o, auto&, const QString& v) { o.xlsx = v; }}},
        {"--boxes", {true, [](O& o, auto&, const QString& v) { o.boxes = v; }}},
        {"--faixa", {true, [](O& o, const QString& n, const QString& v) { o.faixa = band(n, v); }}},
        {"--vencidas-apenas", {false, [](O& o, auto&, auto&) { o.vencidasApenas = true; }}},
        {"--a-vencer-apenas", {false, [](O& o, auto&, auto&) { o.aVencerApenas = true; }}},
    };
    return table;
}

// The option that a pair such as --tendal / --no-tendal (--grafico / --sem-grafico) sets,
// so that it is given once.
QString setting(const QString& option) {
    for (const char* negation : {"--no-", "--sem-"})
        if (option.startsWith(QLatin1String(negation))) return QStringLiteral("--") + option.mid(int(qstrlen(negation)));
    return option;
}

// The cell options name one cell, of a line, for --boxes and only with it.
void checkBoxesCell(const Options& o) {
    const int cells = (o.faixa != 0 ? 1 : 0) + (o.vencidasApenas ? 1 : 0) + (o.aVencerApenas ? 1 : 0);
    if (o.boxes.isEmpty()) {
        if (cells > 0) throw UsageError("--faixa, --vencidas-apenas and --a-vencer-apenas choose the cell of --boxes");
        return;
    }
    if (cells != 1) throw UsageError("--boxes needs one cell: --faixa N, --vencidas-apenas or --a-vencer-apenas");
    if (o.linha == 0) throw UsageError("--boxes needs the product line (--linha N): a cell belongs to one line");
    if (o.vencidasApenas && !o.vencidas)
        throw UsageError("--vencidas-apenas with --no-vencidas lists nothing: expired boxes are left out");
}

} // namespace

Options parseOptions(const QStringList& arguments) {
    Options o;
    QSet<QString> seen;
    for (int i = 0; i < arguments.size(); ++i) {
        QString option = arguments[i];
        QString value;
        const int eq = option.indexOf(QLatin1Char('='));
        const bool inlineValue = option.startsWith(QLatin1String("--")) && eq > 0;
        if (inlineValue) {
            value = option.mid(eq + 1);
            option = option.left(eq);
        }
        if (option == QLatin1String("-h")) option = QStringLiteral("--help");
        const auto it = optionRules().constFind(option);
        if (it == optionRules().constEnd()) throw UsageError(QStringLiteral("unknown option \"%1\"").arg(arguments[i]).toStdString());
        if (seen.contains(setting(option)))
            throw UsageError(QStringLiteral("%1 given more than once").arg(setting(option)).toStdString());
        seen.insert(setting(option));
        if (it->takesValue && !inlineValue) {
            // An option is never taken for a value (give such a value as --option=VALUE).
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1String("--")))
                throw UsageError(QStringLiteral("%1 needs a value").arg(option).toStdString());
            value = arguments[++i];
        } else if (!it->takesValue && inlineValue) {
            throw UsageError(QStringLiteral("%1 takes no value").arg(option).toStdString());
        }
        if (it->takesValue && value.isEmpty() && option != QLatin1String("--produto"))
            throw UsageError(QStringLiteral("%1 needs a value").arg(option).toStdString());
        it->apply(o, option, value);
    }
    if (o.help) return o;
    if (o.folder.isEmpty()) throw UsageError("--db DIR is required");
    if (o.pdf.isEmpty() && o.csv.isEmpty() && o.xlsx.isEmpty() && o.boxes.isEmpty())
        throw UsageError("nothing to write: give --pdf, --csv, --xlsx and/or --boxes");
    checkBoxesCell(o);
    // Two outputs into one file would leave only one of them.
    if (o.csv == QLatin1String("-") && o.boxes == QLatin1String("-"))
        throw UsageError("--csv and --boxes cannot both write to standard output");
    QSet<QString> targets;
    for (const QString& path : {o.pdf, o.csv, o.xlsx, o.boxes}) {
        if (path.isEmpty() || path == QLatin1String("-")) continue;
        const QString absolute = QFileInfo(path).absoluteFilePath();
        if (targets.contains(absolute)) throw UsageError(QStringLiteral("%1 is given for two outputs").arg(path).toStdString());
        targets.insert(absolute);
    }
    return o;
}

QString helpText() {
    return QStringLiteral(R"(usage: velso-report --db DIR [--user U] [filters] (--pdf FILE | --csv FILE | --xlsx FILE)...
       velso-report --db DIR [--user U] [filters] --linha N [--produto CODE]
                    (--faixa N | --vencidas-apenas | --a-vencer-apenas) --boxes FILE

Runs the stock age report (EST04) of the database in DIR (or on the server a
postgresql:// URI names) through the report
window's own code path, without a display, and writes it to files. The output paths are
checked before the query runs. Each file is written under a temporary name beside the
target (a symbolic link's file) and all are renamed into place together when every one
is complete, keeping a replaced file's mode; on any failure no file is replaced. A pipe
or a device is written directly.

Database:
  --db DIR             the database folder (as made by velso-sql --init), or a server's
                       URI postgresql://USER@HOST:PORT/DATABASE (password: VELSO_PASSWORD
                       with --user, else PGPASSWORD or ~/.pgpass)
  --user U             log in as U with the password in the environment variable
                       VELSO_PASSWORD; without --user the folder is opened as the schema
                       owner

Filters (as typed into the window; a code the window refuses is refused with its message).
Every default is the window's default as it opens, so a run without filter options gives
the same report as "Visualiza" in a window whose filters were left alone:
  --empresa N          company code (default 0: all)
  --almoxarifado N     warehouse code (default 0: all)
  --linha N            product line code (default 0: all)
  --produto CODE       product code, a whole number (default 0: all)
  --dias-vencer N      days ahead that count as about to expire (default 5)
  --tendal, --no-tendal, --desossa, --no-desossa, --miudos, --no-miudos,
  --sub-produto, --no-sub-produto
                       product kinds (default: all four ticked)
  --vencidas, --no-vencidas
                       "Listar Etiquetas Vencidas": list expired labels apart
                       (default: ticked, as in the window; --no-vencidas leaves them out)

Chart ("Gráfico" in the window):
  --grafico, --sem-grafico
                       after the table, a page with the kg of each product line per band
                       as stacked bars, the expired and about-to-expire kg as marks, and
                       the age basis ("Idade = dias desde a fabricação, em DD/MM/AAAA
                       HH:MM", the database's clock); in the xlsx, a sheet "Gráfico" with
                       those figures and a stacked bar chart over them (default: on, as
                       in the window; --sem-grafico leaves both out). A run without rows
                       has no chart

Outputs (any of them):
  --pdf FILE           the printed report
  --csv FILE           the report query's rows: every column in order, header line always,
                       numbers with '.', NULL empty, date-times ISO 8601; "-" writes
                       them to standard output
  --xlsx FILE          one sheet laid out like the printed report (with the age basis
                       above the table), and the chart sheet
  --boxes FILE         the boxes behind one cell of the report, oldest first, as CSV
                       (SEQUENCIAL_ETIQUETA, CODIGO_ALMOXARIFADO, DATA_PRODUCAO,
                       DATA_VALIDADE, DIAS_PRODUCAO, PESO; "-" for standard output): the
                       cell of --produto's row of line --linha (without --produto, or 0,
                       the line's subtotal) chosen by one of
    --faixa N          band N (1 to 6): its Cx and Kg count these boxes
    --vencidas-apenas  the expired cell (needs "Listar Etiquetas Vencidas" ticked)
    --a-vencer-apenas  the about-to-expire cell
                       The boxes count and weigh what the report's cell shows.

The bands are those stored in the database (the six defaults are stored first when there
are none). Exit status 0 on success, 1 on a refused filter, a bad option, a database
error or an output that cannot be written (nothing is left behind then).
)");
}

} // namespace velsoreport
