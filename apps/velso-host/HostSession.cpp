// The host's session on the ERP database: an embedded folder or a server.
#include "HostSession.h"

#include "db/Driver.h"
#include "db/Error.h"
#include "db/Query.h"
#include "erp/ErpDatabase.h"
#include "erp/ErpExtension.h"

namespace velsohost {

namespace {
const QString kHostDatabase = QStringLiteral("VELSO_HOST");
}

HostSession::HostSession(const HostOptions& options)
    : m_database(std::make_unique<db::Database>(kHostDatabase, db::isServerLocation(options.database) ? db::backEndFor(options.database)
                                                                                                     : QStringLiteral("ORACLE"))) {
    erp::install();
    if (!db::isServerLocation(options.database) && !erp::isDatabaseFolder(options.database))
        throw db::Error(QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier specified (%1 is not a "
                                       "database folder)").arg(options.database), 12154);
    m_database->params().setValue(QStringLiteral("SERVER NAME"), options.database);
    m_database->params().setValue(QStringLiteral("USER NAME"), options.user);
    m_database->params().setValue(QStringLiteral("PASSWORD"), options.password);
    m_database->open();
    run(QStringLiteral("BEGIN VELSO.SET_NLS_PARAMETERS; END;"));
    run(QStringLiteral("BEGIN VELSO.PKG_VELSO.SET_EMPRESA(:empresa); END;"), {{QStringLiteral("empresa"), double(options.company)}});
}

HostSession::~HostSession() = default;

void HostSession::run(const QString& statement, const std::vector<std::pair<QString, QVariant>>& params) {
    db::Query query(kHostDatabase);
    query.sql().setText(statement);
    for (const auto& [name, value] : params) query.paramByName(name).setValue(value);
    query.execSQL();
}

void HostSession::writeHandOver(const HostOptions& options) {
    QStringList lines = {QStringLiteral("LANGUAGE=%1").arg(options.language),
                         QStringLiteral("DEFAULT COMPANY=%1").arg(options.company),
                         QStringLiteral("SERVER NAME=") + db::shownLocation(options.database),
                         QStringLiteral("USER NAME=") + options.user};
    lines += options.params;
    for (int i = 0; i < lines.size(); ++i) {
        const qsizetype eq = lines[i].indexOf(QLatin1Char('='));
        run(QStringLiteral("INSERT INTO velso.velso_session (name, n_value, c_value) VALUES (:name, :ordem, :valor)"),
            {{QStringLiteral("name"), QStringLiteral("*BDE*") + lines[i].left(eq)},
             {QStringLiteral("ordem"), double(i + 1)},
             {QStringLiteral("valor"), lines[i].mid(eq + 1)}});
    }
}

QString HostSession::description() const {
    return QStringLiteral("%1 @ %2").arg(m_database->params().value(QStringLiteral("USER NAME")),
                                         db::shownLocation(m_database->params().value(QStringLiteral("SERVER NAME"))));
}

} // namespace velsohost
