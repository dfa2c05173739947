// Per-connection state of the stand-in's packages, as the server keeps package
// variables per database session: the logged-in user, the current company, the
// national-language flag and the enabled roles. One state per sqlite3 connection.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct sqlite3;

namespace erp::session {

struct State {
    QString user;                    // empty: the schema owner (no login)
    std::optional<double> empresa;   // VELSO.PKG_VELSO's current company; none until set
    bool nlsSet = false;             // VELSO.SET_NLS_PARAMETERS ran
    QStringList roles;               // roles enabled on this session
};

// A fresh state for a newly opened connection (replaces any state left under the same
// handle address by a closed connection).
std::shared_ptr<State> open(sqlite3* db);

// The state of an open connection, or null when the connection was not opened
// through the extension.
std::shared_ptr<State> find(sqlite3* db);

} // namespace erp::session
