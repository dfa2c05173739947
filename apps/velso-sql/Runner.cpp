// velso-sql's actions; see Runner.h.
#include "Runner.h"
#include "CsvOutput.h"
#include "ScriptSplitter.h"

#include "erp/Accounts.h"
#include "erp/DemoData.h"
#include "erp/RowWriter.h"
#include "erp/ErpDatabase.h"
#include "erp/ErpExtension.h"
#include "erp/server/PgConnection.h"
#include "erp/server/ServerAccounts.h"
#include "erp/server/ServerDatabase.h"

#include "db/Database.h"
#include "db/Driver.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/Secrets.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace velsosql {
namespace {

const QString kDatabaseName = QStringLiteral("velso_sql");

[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

QString secret(const std::optional<QString>& given, const char* variable, const QString& what) {
    if (given) return *given;
    const QString fromEnvironment = qEnvironmentVariable(variable);
    if (fromEnvironment.isEmpty()) fail(QStringLiteral("%1 needs a password: --password or %2").arg(what, QLatin1String(variable)));
    return fromEnvironment;
}

void requireDatabaseFolder(const QString& folder) {
    if (!erp::isDatabaseFolder(folder))
        fail(QStringLiteral("'%1' is not a database folder (create one with --init)").arg(QDir::toNativeSeparators(folder)));
}

QString readSource(const ScriptSource& source) {
    switch (source.kind) {
    case ScriptSource::Inline:
        return source.text;
    case ScriptSource::File: {
        QFile file(source.text);
        if (!file.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read '%1': %2").arg(source.text, file.errorString()));
        return QString::fromUtf8(file.readAll());
    }
    case ScriptSource::StandardInput: {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly)) fail(QStringLiteral("cannot read the standard input"));
        return QString::fromUtf8(in.readAll());
    }
    }
    return {};
}

// --param binds a number when the value reads as one, text otherwise, NULL when empty.
void bind(db::Query& query, const ParamSetting& setting) {
    db::Param* param = query.params().findParam(setting.name);
    if (!param) return;
    if (setting.value.isEmpty()) {
        param->setDataType(setting.alwaysText ? db::FieldType::String : db::FieldType::Unknown);
        param->clear();
        return;
    }
    bool isNumber = false;
    const double number = setting.alwaysText ? 0.0 : setting.value.toDouble(&isNumber);
    if (isNumber && std::isfinite(number)) param->setAsFloat(number);
    else param->setAsString(setting.value);
}

void runStatement(const QString& statement, const CommandLine& line, QTextStream& out, bool& printedBefore) {
    db::Query query(kDatabaseName);
    query.sql().setText(statement);
    for (const ParamSetting& setting : line.params) bind(query, setting);
    // A bind that no --param gives is not silently NULL: the statement is refused, as
    // the database refuses a statement whose variables are not all bound.
    for (int i = 0; i < query.params().count(); ++i) {
        const QString name = query.params()[i].name();
        const bool given = std::any_of(line.params.begin(), line.params.end(), [&](const ParamSetting& s) {
            const QString settingName = s.name.startsWith(u':') ? s.name.mid(1) : s.name;
            return settingName.trimmed().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!given) throw db::Error(QStringLiteral("ORA-01008: not all variables bound"), 1008, statement);
    }
    query.open();
    if (query.fieldCount() > 0 && query.recordCount() > 0) {
        std::vector<std::vector<QVariant>> rows;
        rows.reserve(size_t(query.recordCount()));
        for (int r = 0; r < query.recordCount(); ++r) {
            std::vector<QVariant> row;
            for (int c = 0; c < query.fieldCount(); ++c) row.push_back(query.valueAt(r, c));
            rows.push_back(std::move(row));
        }
        if (printedBefore) out << (line.table ? "\n" : "\r\n");
        out << (line.table ? alignedTable(query.fieldNames(), rows) : csvTable(query.fieldNames(), rows));
        out.flush();
        printedBefore = true;
    }
    query.close();
}

QString firstLine(const QString& statement) {
    const QString line = statement.section(QLatin1Char('\n'), 0, 0).trimmed();
    return line.size() > 60 ? line.left(57) + QStringLiteral("...") : line;
}

// The password of the URI's server user: PGPASSWORD when set, else VELSO_PASSWORD, else
// libpq's other sources (the password file, the service file).
QString serverPassword() {
    return qEnvironmentVariableIsSet("PGPASSWORD") ? QString() : qEnvironmentVariable("VELSO_PASSWORD");
}

// --add-user on a server: the server's roles, connected as the URI's user.
void addServerUser(const CommandLine& line) {
    erp::server::Connection connection(line.folder, serverPassword());
    erp::server::createUser(connection, line.addUser, secret(line.password, "VELSO_PASSWORD", QStringLiteral("--add-user")));
    if (!line.role.isEmpty()) {
        try {
            erp::server::createRole(connection, line.role,
                                    secret(line.rolePassword, "VELSO_ROLE_PASSWORD", QStringLiteral("--role")));
        } catch (const db::Error& e) {
            if (e.nativeCode() != 1921) throw;        // the role exists already: grant it
        }
        erp::server::grantRole(connection, line.role, line.addUser);
    }
    if (line.companies.empty()) erp::server::grantAllCompanies(connection, line.addUser);
    for (int company : line.companies) erp::server::grantCompany(connection, line.addUser, company);
}

} // namespace

void initFolder(const CommandLine& line, QTextStream& err) {
    std::optional<erp::DemoSummary> demo;
    if (db::isServerLocation(line.folder)) {
        erp::server::createDatabase(line.folder, [&](erp::RowWriter& writer) {
            if (line.demoBoxes) demo = erp::writeDemoData(writer, {*line.demoBoxes, line.seed, {}});
        }, serverPassword());
    } else {
        erp::createDatabase(line.folder, [&](const QString& building) {
            if (line.demoBoxes) demo = erp::fillDemoData(building, {*line.demoBoxes, line.seed, {}});
        });
    }
    if (!demo) return;
    const erp::DemoSummary& s = *demo;
    err << QStringLiteral("Demo data: %1 companies, %2 warehouses, %3 product lines, %4 products; "
                          "%5 boxes in stock, %6 shipped, %7 cancelled, %8 written off.\n")
               .arg(s.companies).arg(s.warehouses).arg(s.lines).arg(s.products)
               .arg(s.boxesInStock).arg(s.boxesShipped).arg(s.boxesCancelled).arg(s.boxesWrittenOff);
    err.flush();
}

void addUser(const CommandLine& line) {
    if (db::isServerLocation(line.folder)) {
        addServerUser(line);
        return;
    }
    requireDatabaseFolder(line.folder);
    erp::createUser(line.folder, line.addUser, secret(line.password, "VELSO_PASSWORD", QStringLiteral("--add-user")));
    if (!line.role.isEmpty()) {
        try {
            erp::createRole(line.folder, line.role, secret(line.rolePassword, "VELSO_ROLE_PASSWORD", QStringLiteral("--role")));
        } catch (const db::Error& e) {
            if (e.nativeCode() != 1921) throw;        // the role exists already: grant it
        }
        erp::grantRole(line.folder, line.role, line.addUser);
    }
    if (line.companies.empty()) erp::grantAllCompanies(line.folder, line.addUser);
    for (int company : line.companies) erp::grantCompany(line.folder, line.addUser, company);
}

void runScripts(const CommandLine& line, QTextStream& out) {
    if (!db::isServerLocation(line.folder)) requireDatabaseFolder(line.folder);
    erp::install();
    db::Database database(kDatabaseName, db::backEndFor(line.folder));
    database.params().setValue(QStringLiteral("SERVER NAME"), line.folder);
    if (!line.user.isEmpty()) {
        database.params().setValue(QStringLiteral("USER NAME"), line.user);
        database.params().setValue(QStringLiteral("PASSWORD"), secret(line.password, "VELSO_PASSWORD", QStringLiteral("--user")));
    }
    database.open();
    bool printedBefore = false;
    int number = 0;
    for (const ScriptSource& source : line.scripts) {
        for (const QString& statement : splitScript(readSource(source))) {
            ++number;
            try {
                runStatement(statement, line, out, printedBefore);
            } catch (const db::Error& e) {
                // The statement is echoed without what follows IDENTIFIED BY (a role's password).
                const QString shown = db::maskSecrets(statement);
                throw db::Error(QStringLiteral("statement %1 (%2): %3").arg(number).arg(firstLine(shown), e.message()),
                                e.nativeCode(), shown);
            }
        }
    }
}

} // namespace velsosql
