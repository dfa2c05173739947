// The data access layer's shutdown: see Shutdown.h.
#include "db/Shutdown.h"

#include "db/ServerClock.h"

#include "db/Database.h"
#include "db/Session.h"

namespace db {

void shutdown() noexcept {
    Session& session = Session::instance();
    for (Database* database : session.databases()) {
        if (database->owner() != Owner::Library) continue;
        try {
            database->close();
        } catch (...) {
            // A query's close handler failing does not keep the database open.
        }
        session.unregisterDatabase(database);
    }
    forgetDrivers(Owner::Library);
    forgetBackEndSettings(Owner::Library);
    forgetClockSettings(Owner::Library);
}

} // namespace db
