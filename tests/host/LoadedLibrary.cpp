// dlopen / dlsym / dlclose of the library.
#include "LoadedLibrary.h"

#include <dlfcn.h>

namespace hosttest {

LoadedLibrary::LoadedLibrary() {
    m_handle = dlopen(VELSO_EST04_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        m_error = dlerror();
        return;
    }
    DBSync = reinterpret_cast<DBSyncFunction>(dlsym(m_handle, kDBSyncName));
    Ex_F_RIdadeEstoque = reinterpret_cast<Ex_F_RIdadeEstoqueFunction>(dlsym(m_handle, kEx_F_RIdadeEstoqueName));
    LibExit = reinterpret_cast<LibExitFunction>(dlsym(m_handle, kLibExitName));
    if (!DBSync || !Ex_F_RIdadeEstoque || !LibExit) m_error = "an export is missing";
}

LoadedLibrary::~LoadedLibrary() { unload(); }

void LoadedLibrary::unload() {
    if (m_handle) dlclose(m_handle);
    m_handle = nullptr;
    DBSync = nullptr;
    Ex_F_RIdadeEstoque = nullptr;
    LibExit = nullptr;
}

bool LoadedLibrary::isMapped() {
    void* handle = dlopen(VELSO_EST04_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

} // namespace hosttest
