// Per-connection state of the stand-in's packages, as the server keeps package
// variables per database session: the logged-in user, the current company, the
// national-language flag and the enabled roles. One state per sqlite3 connection, kept
// by the extension that opened it and by the routines registered on it.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace erp::session {

struct State {
    QString user;                    // empty: the schema owner (no login)
    std::optional<double> empresa;   // VELSO.PKG_VELSO's current company; none until set
    bool nlsSet = false;             // VELSO.SET_NLS_PARAMETERS ran
    QStringList roles;               // roles enabled on this session
};

} // namespace erp::session
