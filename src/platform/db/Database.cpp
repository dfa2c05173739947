// Database states, own login and adoption of a session handle.
#include "db/Database.h"

#include "db/Query.h"
#include "db/Secrets.h"

#include <algorithm>
#include <vector>

namespace db {

namespace {

// The connections running a statement on this thread. A watched statement lets the
// window's events run meanwhile; a statement they start on the same session would break
// into the running one, so it is refused.
thread_local std::vector<const Connection*> running;

class Running {
public:
    explicit Running(const Connection& c) : m_c(c) {
        if (std::find(running.begin(), running.end(), &c) != running.end())
            throw Error(QStringLiteral("ORA-03127: no new operations allowed until the active operation ends"), 3127);
        running.push_back(&c);
    }
    ~Running() { running.erase(std::find(running.begin(), running.end(), &m_c)); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    const Connection& m_c;
};

} // namespace

Database::Database(const QString& databaseName, const QString& driverName, Owner owner)
    : m_databaseName(databaseName), m_driverName(driverName), m_owner(owner) {
    Session::instance().registerDatabase(this);
}

Database::~Database() {
    try {
        close();
    } catch (...) {
        // A query's close handler failing while the database goes away changes nothing.
    }
    Session::instance().unregisterDatabase(this);
}

void Database::checkClosed(const char* what) const {
    if (m_state != State::Closed)
        throw Error(QStringLiteral("Cannot %1 of an open database").arg(QLatin1String(what)));
}

void Database::setDatabaseName(const QString& name) {
    checkClosed("change the name");
    Session& session = Session::instance();
    if (Database* other = session.findDatabase(name); other && other != this)
        throw Error(QStringLiteral("Duplicate database name '%1'").arg(name));
    session.unregisterDatabase(this);
    m_databaseName = name;
    session.registerDatabase(this);
}

void Database::setDriverName(const QString& name) {
    checkClosed("change the driver");
    m_driverName = name;
}

void Database::open() {
    if (m_state == State::Closed) openOwn();
}

void Database::openOwn() {
    try {
        std::unique_ptr<Driver> driver = createDriver(m_driverName);
        const ParamList params = m_params;
        m_own = driver->connect([params](const QString& name) { return params.value(name); });
    } catch (const Error& e) {
        rethrowClean(e);
    }
    m_handle = Session::instance().registerConnection(m_own.get());
    m_state = State::Own;
    try {
        afterConnect();
    } catch (const Error& e) {
        rethrowClean(e);    // the connection stays open, without the rest of the handler
    }
}

void Database::afterConnect() {
    if (m_afterConnect) m_afterConnect(*this);
}

void Database::close() {
    closeDataSets();
    if (m_state == State::Own) Session::instance().unregisterConnection(m_handle);
    m_own.reset();
    m_handle = nullptr;
    m_state = State::Closed;
}

void Database::setHandle(ConnectionHandle handle) {
    if (!handle) { close(); return; }
    if (m_state != State::Closed)
        throw Error(QStringLiteral("Cannot attach a handle to an open database"));
    Session::instance().connection(handle);   // refuses a handle that is not live
    m_handle = handle;
    m_state = State::Adopted;
}

Connection& Database::connection() const {
    if (m_state == State::Own) return *m_own;
    if (m_state == State::Closed)
        throw Error(QStringLiteral("Database '%1' is not connected").arg(m_databaseName));
    return Session::instance().connection(m_handle);
}

ResultSet Database::execute(const QString& statement, const std::vector<BoundParam>& params) {
    open();
    try {
        Connection& c = connection();
        const Running guard(c);
        return c.execute(statement, params);
    } catch (const Error& e) {
        rethrowClean(e);
    }
}

void Database::rethrowClean(const Error& e) const {
    const QStringList secrets = m_params.secretValues();
    if (secrets.isEmpty()) throw e;
    throw maskSecrets(e, secrets);
}

void Database::addDataSet(Query* query) {
    if (std::find(m_dataSets.begin(), m_dataSets.end(), query) == m_dataSets.end()) m_dataSets.push_back(query);
}

void Database::removeDataSet(Query* query) {
    m_dataSets.erase(std::remove(m_dataSets.begin(), m_dataSets.end(), query), m_dataSets.end());
}

void Database::closeDataSets() {
    const std::vector<Query*> open = m_dataSets;
    for (Query* q : open) q->close();
    m_dataSets.clear();
}

} // namespace db
