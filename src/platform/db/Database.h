// A database of the session: a name that queries use to reach it, a driver name, a
// parameter list, and one of three states:
//   Closed   no connection;
//   Adopted  attached to a live connection handle of the session (the host's): no login,
//            no after-connect handler; closing forgets the handle and leaves that
//            connection open for its owner;
//   Own      a connection of its own: login through the driver with the parameter list,
//            then the after-connect handler; closing ends it.
// A statement run while Closed opens the own connection first. A failing after-connect
// handler's error reaches that statement; the connection stays open and the handler does
// not run again. Every error leaving a Database is cleaned of the values of its password
// parameters. Closing closes the database's open queries first.
// A database made by a library loaded into a host says so (Owner::Library): db::shutdown
// closes it and takes it out of the session; the host's databases stay as they are.
#pragma once

#include "db/Driver.h"
#include "db/Owner.h"
#include "db/ParamList.h"
#include "db/Session.h"

#include <functional>
#include <memory>
#include <vector>

namespace db {

class Query;

class Database {
public:
    enum class State { Closed, Adopted, Own };
    using AfterConnectHandler = std::function<void(Database& sender)>;

    explicit Database(const QString& databaseName = {}, const QString& driverName = QStringLiteral("ORACLE"),
                      Owner owner = Owner::Host);
    virtual ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Registered in the session under this name (unique without regard to case).
    const QString& databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& name);           // only while Closed
    const QString& driverName() const { return m_driverName; }
    Owner owner() const { return m_owner; }
    void setDriverName(const QString& name);             // only while Closed

    ParamList& params() { return m_params; }
    const ParamList& params() const { return m_params; }
    void setParams(const ParamList& params) { m_params = params; }

    void setAfterConnect(AfterConnectHandler handler) { m_afterConnect = std::move(handler); }

    State state() const { return m_state; }
    bool connected() const { return m_state != State::Closed; }
    void open();                  // own connection when Closed; nothing otherwise
    void close();

    // The handle of the connection in use (own or adopted); null while Closed. Another
    // Database (or the host) may attach it.
    ConnectionHandle handle() const { return m_handle; }
    // Attaches a live handle while Closed; a null handle closes. Throws db::Error for a
    // handle that is not live in this session, or while connected.
    void setHandle(ConnectionHandle handle);
    void attach(ConnectionHandle handle) { setHandle(handle); }
    void detach() { close(); }

    // The connection in use; throws db::Error when Closed or when the adopted one ended.
    Connection& connection() const;
    // Runs one statement, opening the own connection first when Closed.
    ResultSet execute(const QString& statement, const std::vector<BoundParam>& params);

    // Queries open on this database.
    int dataSetCount() const { return int(m_dataSets.size()); }
    void closeDataSets();

protected:
    // Runs after every login of an own connection; calls the handler given to setAfterConnect.
    virtual void afterConnect();

private:
    friend class Query;
    void addDataSet(Query* query);
    void removeDataSet(Query* query);
    void checkClosed(const char* what) const;
    void openOwn();
    [[noreturn]] void rethrowClean(const Error& error) const;

    QString m_databaseName;
    QString m_driverName;
    Owner m_owner;
    ParamList m_params;
    AfterConnectHandler m_afterConnect;
    State m_state = State::Closed;
    ConnectionHandle m_handle = nullptr;
    std::unique_ptr<Connection> m_own;
    std::vector<Query*> m_dataSets;
};

} // namespace db
