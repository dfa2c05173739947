// velso-sql: command-line SQL tool over the data access layer and the embedded ERP
// database. See CommandLine.cpp (helpText) for what it does.
#include "CommandLine.h"
#include "NamedStatements.h"
#include "Runner.h"

#include "db/Error.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    try {
        const velsosql::CommandLine line = velsosql::parseCommandLine(app.arguments().mid(1));
        if (line.help) {
            out << velsosql::helpText();
            return 0;
        }
        if (!line.printStatement.isEmpty()) {
            out << velsosql::namedStatement(line.printStatement);
            return 0;
        }
        if (line.init) velsosql::initFolder(line, err);
        if (!line.addUser.isEmpty()) velsosql::addUser(line);
        if (!line.scripts.empty()) velsosql::runScripts(line, out);
        return 0;
    } catch (const velsosql::UsageError& e) {
        err << "velso-sql: " << e.what() << " (see --help)\n";
    } catch (const db::Error& e) {
        err << "velso-sql: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "velso-sql: " << QString::fromUtf8(e.what()) << "\n";
    } catch (...) {
        err << "velso-sql: unexpected failure\n";
    }
    return 1;
}
