// The host's own database session: login on the database folder, the company of the
// session, and the hand-over rows that the library reads in DBSync.
#pragma once

#include "HostOptions.h"

#include "db/Database.h"

#include <memory>

namespace velsohost {

class HostSession {
public:
    // Logs in and sets the session's national-language settings and company. Throws
    // db::Error (ORA-12154 for a folder that is not a database, ORA-01017 for a refused login).
    explicit HostSession(const HostOptions& options);
    ~HostSession();

    // Writes "*BDE*"-marked rows: LANGUAGE, DEFAULT COMPANY, SERVER NAME, USER NAME, then
    // the --param ones. The password is not handed over: the library works on this
    // connection and never logs in with it.
    void writeHandOver(const HostOptions& options);

    // The handle that DBSync adopts.
    db::ConnectionHandle handle() const { return m_database->handle(); }
    QString description() const;

private:
    void run(const QString& statement, const std::vector<std::pair<QString, QVariant>>& params = {});
    std::unique_ptr<db::Database> m_database;
};

} // namespace velsohost
