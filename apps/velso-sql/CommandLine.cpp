// Parsing of velso-sql's arguments: a table of options, each with its handler.
#include "CommandLine.h"

#include <functional>
#include <limits>
#include <map>

namespace velsosql {
namespace {

ParamSetting parseParam(const QString& text, bool alwaysText) {
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    QString name = eq < 0 ? QString() : text.left(eq).trimmed();
    if (name.startsWith(QLatin1Char(':'))) name.remove(0, 1);
    if (eq < 0 || name.isEmpty())
        throw UsageError(QStringLiteral("bad parameter '%1': expected NAME=VALUE").arg(text));
    return {name, text.mid(eq + 1), alwaysText};
}

qint64 parseCount(const QString& option, const QString& text) {
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok || n < 0) throw UsageError(QStringLiteral("%1 needs a whole number of 0 or more, not '%2'").arg(option, text));
    return n;
}

// A company code, which the ERP keeps as an int.
int parseCompany(const QString& text) {
    const qint64 n = parseCount(QStringLiteral("--company"), text);
    if (n > std::numeric_limits<int>::max())
        throw UsageError(QStringLiteral("--company needs a whole number from 0 to %1, not '%2'")
                             .arg(std::numeric_limits<int>::max()).arg(text));
    return int(n);
}

struct Option {
    bool takesValue;
    std::function<void(CommandLine&, const QString&)> apply;
};

const std::map<QString, Option>& options() {
    static const std::map<QString, Option> table = {
        {QStringLiteral("--help"), {false, [](CommandLine& c, const QString&) { c.help = true; }}},
        {QStringLiteral("-h"), {false, [](CommandLine& c, const QString&) { c.help = true; }}},
        {QStringLiteral("--db"), {true, [](CommandLine& c, const QString& v) { c.folder = v; }}},
        {QStringLiteral("--init"), {false, [](CommandLine& c, const QString&) { c.init = true; }}},
        {QStringLiteral("--demo"), {true, [](CommandLine& c, const QString& v) { c.demoBoxes = parseCount(QStringLiteral("--demo"), v); }}},
        {QStringLiteral("--seed"), {true, [](CommandLine& c, const QString& v) { c.seed = quint64(parseCount(QStringLiteral("--seed"), v)); }}},
        {QStringLiteral("--user"), {true, [](CommandLine& c, const QString& v) { c.user = v; }}},
        {QStringLiteral("--password"), {true, [](CommandLine& c, const QString& v) { c.password = v; }}},
        {QStringLiteral("--add-user"), {true, [](CommandLine& c, const QString& v) { c.addUser = v; }}},
        {QStringLiteral("--role"), {true, [](CommandLine& c, const QString& v) { c.role = v; }}},
        {QStringLiteral("--role-password"), {true, [](CommandLine& c, const QString& v) { c.rolePassword = v; }}},
        {QStringLiteral("--company"), {true, [](CommandLine& c, const QString& v) {
             c.companies.push_back(parseCompany(v));
         }}},
        {QStringLiteral("--param"), {true, [](CommandLine& c, const QString& v) { c.params.push_back(parseParam(v, false)); }}},
        {QStringLiteral("--param-text"), {true, [](CommandLine& c, const QString& v) { c.params.push_back(parseParam(v, true)); }}},
        {QStringLiteral("--table"), {false, [](CommandLine& c, const QString&) { c.table = true; }}},
        {QStringLiteral("--print-statement"), {true, [](CommandLine& c, const QString& v) { c.printStatement = v; }}},
        {QStringLiteral("-e"), {true, [](CommandLine& c, const QString& v) { c.scripts.push_back({ScriptSource::Inline, v}); }}},
        {QStringLiteral("-f"), {true, [](CommandLine& c, const QString& v) { c.scripts.push_back({ScriptSource::File, v}); }}},
        {QStringLiteral("-"), {false, [](CommandLine& c, const QString&) { c.scripts.push_back({ScriptSource::StandardInput, {}}); }}},
    };
    return table;
}

void check(const CommandLine& c) {
    if (c.help || !c.printStatement.isEmpty()) return;
    if (c.folder.isEmpty()) throw UsageError(QStringLiteral("--db DIR is required"));
    if (c.demoBoxes && !c.init) throw UsageError(QStringLiteral("--demo goes with --init"));
    if (c.password && c.user.isEmpty() && c.addUser.isEmpty())
        throw UsageError(QStringLiteral("--password goes with --user or --add-user"));
    if ((!c.role.isEmpty() || c.rolePassword || !c.companies.empty()) && c.addUser.isEmpty())
        throw UsageError(QStringLiteral("--role, --role-password and --company go with --add-user"));
    if (!c.init && c.addUser.isEmpty() && c.scripts.empty())
        throw UsageError(QStringLiteral("nothing to do: give --init, --add-user, -e STATEMENT, -f FILE or -"));
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine c;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString name = arguments[i], value;
        const qsizetype eq = name.indexOf(QLatin1Char('='));
        const bool inlineValue = name.startsWith(QLatin1String("--")) && eq > 2;
        if (inlineValue) {                       // --db=DIR
            value = name.mid(eq + 1);
            name = name.left(eq);
        }
        const auto option = options().find(name);
        if (option == options().end())
            throw UsageError(QStringLiteral("unknown option '%1'").arg(arguments[i]));
        if (option->second.takesValue && !inlineValue) {
            if (i + 1 >= arguments.size()) throw UsageError(QStringLiteral("%1 needs a value").arg(name));
            value = arguments[++i];
        } else if (!option->second.takesValue && inlineValue) {
            throw UsageError(QStringLiteral("%1 takes no value").arg(name));
        }
        option->second.apply(c, value);
    }
    check(c);
    return c;
}

QString helpText() {
    return QStringLiteral(R"(Usage:
  velso-sql --db DIR --init [--demo N] [--seed S]
  velso-sql --db DIR [--user U [--password P]] [--param NAME=VALUE]... (-e STATEMENT | -f FILE | -)...
  velso-sql --db DIR --add-user U [--password P] [--role R [--role-password RP]] [--company N]...

Runs statements of the Oracle dialect on an embedded database folder or a PostgreSQL
server, in the order given, on one connection, and prints the rows of each query as CSV.

Database folder:
  --db DIR            the database folder (one SQLite file per schema), or a server's
                      URI postgresql://USER@HOST:PORT/DATABASE (password: PGPASSWORD,
                      VELSO_PASSWORD or ~/.pgpass)
  --init              create the folder with every table, view and package; refuses a
                      folder that is not empty, but replaces what an --init that did
                      not finish left in it (the database appears only when complete)
  --demo N            with --init: fill it with demo data, N boxes in stock
  --seed S            seed of the demo data (default 1); the same seed gives the same data

PostgreSQL server (--init and --add-user):
  --db postgresql://USER@HOST:PORT/DATABASE
                      creates the schemas, packages and demo data on that empty database
                      (refused when it holds them already), or adds a user and role as
                      roles of the server; the password of USER comes from PGPASSWORD,
                      else VELSO_PASSWORD, else the password file; keep it out of the URI

Connection:
  (no --user)         open the folder as the schema owner; USER is VELSO
  --user U            log in as U; the password is --password P or, better (the command
                      line is visible to other users of the machine), the environment
                      variable VELSO_PASSWORD

Statements:
  -e STATEMENT        statement text
  -f FILE             a file of statements
  -                   statements from the standard input
  A script holds statements separated by a line holding only '/', or by ';' at the end of
  a line. A block (BEGIN ... END; or DECLARE ... END;) runs whole: the ';' inside it do not
  split it; it ends with its END; or with a '/' line. A statement's final ';' is dropped,
  a block's is kept. Text inside quotes and comments never splits.
  --param NAME=VALUE  binds :NAME as a number when VALUE reads as one ('.' as the decimal
                      point), else as text; an empty VALUE binds NULL
  --param-text NAME=VALUE  binds :NAME as text
  Parameters apply to every statement that names them.

Output:
  Each query that returns rows prints them as CSV (RFC 4180, CRLF line ends): a header
  with the column names as the database reports them, then one line per row; numbers
  with '.' as the decimal point (whole numbers without decimals or exponent), dates as
  YYYY-MM-DDTHH:MM:SS, NULL as an empty field, binary data as hexadecimal. An empty
  line separates the results of two queries. Statements without rows print nothing.
  --table             print each result as aligned columns for reading instead (values
                      as in CSV, numbers right-aligned, LF line ends)

Users (for logins with --user):
  --add-user U        create user U with --password P or VELSO_PASSWORD; with --role R,
                      also create role R when it does not exist (its password from
                      --role-password or VELSO_ROLE_PASSWORD) and grant it; the user may see
                      the companies given with --company, or every company when none is given

Statements of the system:
  --print-statement NAME  print the text of one of the system's own statements and
                      stop; NAME is stock-age (the stock age report's statement, whose
                      parameters are listed after it as comments)

Errors (unknown option, missing folder, bad parameter, database error) print a message
on the standard error and end with exit status 1. --help shows this text.
)");
}

} // namespace velsosql
