// Loading and unloading the report library.
#include "PluginLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <dlfcn.h>
#include <stdexcept>
#include <string>

namespace velsohost {

PluginLibrary::PluginLibrary(const QString& path) {
    m_handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) throw std::runtime_error(std::string("cannot load the report library: ") + dlerror());
    m_dbSync = reinterpret_cast<DBSyncFunction>(dlsym(m_handle, kDBSyncName));
    m_report = reinterpret_cast<Ex_F_RIdadeEstoqueFunction>(dlsym(m_handle, kEx_F_RIdadeEstoqueName));
    m_libExit = reinterpret_cast<LibExitFunction>(dlsym(m_handle, kLibExitName));
    if (!m_dbSync || !m_report || !m_libExit) {
        dlclose(m_handle);
        m_handle = nullptr;
        throw std::runtime_error("the report library lacks an entry point: " + path.toStdString());
    }
}

PluginLibrary::~PluginLibrary() { exitAndUnload(); }

void PluginLibrary::exitAndUnload() {
    if (!m_handle) return;
    m_libExit();
    dlclose(m_handle);
    m_handle = nullptr;
}

QString PluginLibrary::defaultPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(VELSO_PKGLIBDIR_FROM_BINDIR "/libvelso_est04.so"));
}

} // namespace velsohost
