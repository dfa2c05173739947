// Parsing velso-host's command line; settings not given fall back to the environment.
#include "HostOptions.h"

namespace velsohost {

namespace {

QString takeValue(const QStringList& arguments, int& index) {
    if (index + 1 >= arguments.size()) throw UsageError(arguments[index].toStdString() + " needs a value");
    return arguments[++index];
}

int takeNumber(const QStringList& arguments, int& index, int low, int high) {
    const QString option = arguments[index];
    bool ok = false;
    const int value = takeValue(arguments, index).toInt(&ok);
    if (!ok || value < low || value > high)
        throw UsageError(QStringLiteral("%1 takes a number from %2 to %3").arg(option).arg(low).arg(high).toStdString());
    return value;
}

} // namespace

HostOptions parseOptions(const QStringList& arguments) {
    HostOptions options;
    options.database = qEnvironmentVariable("VELSO_DEMO_DB");
    options.user = qEnvironmentVariable("VELSO_USER_NAME");
    options.password = qEnvironmentVariable("VELSO_PASSWORD");
    options.library = qEnvironmentVariable("VELSO_EST04_LIBRARY");
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) options.help = true;
        else if (option == QLatin1String("--db")) options.database = takeValue(arguments, i);
        else if (option == QLatin1String("--user")) options.user = takeValue(arguments, i);
        else if (option == QLatin1String("--password")) options.password = takeValue(arguments, i);
        else if (option == QLatin1String("--company")) options.company = takeNumber(arguments, i, 1, 999999);
        else if (option == QLatin1String("--language")) options.language = takeNumber(arguments, i, 1, 3);
        else if (option == QLatin1String("--param")) {
            const QString param = takeValue(arguments, i);
            if (param.indexOf(QLatin1Char('=')) <= 0) throw UsageError("--param takes NAME=VALUE");
            options.params.append(param);
        } else if (option == QLatin1String("--modeless")) options.modeless = true;
        else if (option == QLatin1String("--open-report")) options.openReport = true;
        else if (option == QLatin1String("--library")) options.library = takeValue(arguments, i);
        else if (option == QLatin1String("--screenshot")) options.screenshot = takeValue(arguments, i);
        else throw UsageError("unknown option " + option.toStdString());
    }
    if (options.help) return options;
    if (options.database.isEmpty()) throw UsageError("no database folder: give --db or VELSO_DEMO_DB");
    if (options.user.isEmpty()) throw UsageError("no user: give --user or VELSO_USER_NAME");
    return options;
}

QString helpText() {
    return QStringLiteral(R"(Usage: velso-host --db FOLDER --user USER [options]
Plays the ERP's host: logs in on the embedded database FOLDER (or on the PostgreSQL
server a postgresql:// URI names) as USER, writes the session hand-over rows, loads the
stock age report library, calls DBSync with its connection and opens the report from its
menu or button. Closing the window calls LibExit and unloads the library.

  --db FOLDER          database folder or postgresql://HOST:PORT/DATABASE (or VELSO_DEMO_DB)
  --user USER          database user (or VELSO_USER_NAME); the password comes from
                       VELSO_PASSWORD (or --password P, visible to other processes)
  --company N          the session's company, handed over as DEFAULT COMPANY (default 1)
  --language 1|2|3     Portuguese, Spanish, English, handed over as LANGUAGE (default 1)
  --param NAME=VALUE   one more hand-over parameter (repeatable)
  --modeless           open the report window modeless (default: modal)
  --open-report        open the report at once
  --library PATH       the library (or VELSO_EST04_LIBRARY; default )" VELSO_PKGLIBDIR_FROM_BINDIR R"( beside the program)
  --screenshot FILE    save a picture of the screen as FILE (PNG) a moment after start, then quit
The display is chosen by the environment (DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM);
--help and option errors need none.
Exit status 1 for a bad option, or when the library cannot be loaded, the folder is not a database or the
login is refused.
)");
}

} // namespace velsohost
