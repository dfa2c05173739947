// The plug-in library as a host sees it: loaded with dlopen, its three exports found
// with dlsym, unloaded with dlclose.
#pragma once

#include "host/Exports.h"

#include <string>

namespace hosttest {

class LoadedLibrary {
public:
    LoadedLibrary();            // loads; check loaded() and error()
    ~LoadedLibrary();           // unloads when still loaded (no LibExit)
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool loaded() const { return m_handle != nullptr; }
    const std::string& error() const { return m_error; }
    void unload();

    DBSyncFunction DBSync = nullptr;
    Ex_F_RIdadeEstoqueFunction Ex_F_RIdadeEstoque = nullptr;
    LibExitFunction LibExit = nullptr;

    // True while the library's file is mapped in the process.
    static bool isMapped();

private:
    void* m_handle = nullptr;
    std::string m_error;
};

} // namespace hosttest
