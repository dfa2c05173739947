// DBSync: adopting the host's connection, the session hand-over and the language.
#include "host/Synchronisation.h"

#include "database/U_Datamodule_Library.h"
#include "database/U_VELSO.h"
#include "db/Error.h"
#include "db/ParamList.h"
#include "host/LoadRoutine.h"

namespace host {

void synchronise(db::ConnectionHandle connection) {
    ensureApplication();
    installExceptionHook();
    db::Database& database = *DataModule_Library->Database1;
    database.closeDataSets();
    database.close();
    // Without a live handle the hand-over rows, written on the host's session, cannot be
    // read: refuse it rather than log in on a connection of the library's own.
    if (!connection) throw db::Error(QStringLiteral("DBSync: no connection handle"));
    database.attach(connection);
    const QString parameters = LerParametrosSessao();
    database.detach();
    database.params().setText(parameters);
    database.attach(connection);
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(sessionLanguage(parameters));
}

} // namespace host
