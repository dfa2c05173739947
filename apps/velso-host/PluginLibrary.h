// The report library as the host holds it: dlopen, the three entry points, LibExit and
// dlclose in that order.
#pragma once

#include "host/Exports.h"

#include <QString>

namespace velsohost {

class PluginLibrary {
public:
    // Loads the library; throws std::runtime_error with the loader's message when it
    // cannot be loaded or lacks an entry point.
    explicit PluginLibrary(const QString& path);
    ~PluginLibrary();          // LibExit and unload, when not done yet
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    void DBSync(void* connection) { m_dbSync(nullptr, connection, nullptr); }
    void Ex_F_RIdadeEstoque(bool modal) { m_report(nullptr, modal ? 1 : 0); }
    void exitAndUnload();

    // libvelso_est04.so in the plug-in folder seen from the running program (../lib/velso).
    static QString defaultPath();

private:
    void* m_handle = nullptr;
    DBSyncFunction m_dbSync = nullptr;
    Ex_F_RIdadeEstoqueFunction m_report = nullptr;
    LibExitFunction m_libExit = nullptr;
};

} // namespace velsohost
