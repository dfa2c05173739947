// TReplacingFile: temporary file beside the target, renamed over it when complete.
#include "forms/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

[[noreturn]] void fail(const QString& what, const QString& path) {
    throw std::runtime_error((what + QStringLiteral(": ") + path).toStdString());
}

std::filesystem::path nativePath(const QString& path) {
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// Creates a new empty file ".<name>.<random>.tmp" in `folder` with the ordinary
// permissions of a new file and returns its path.
QString createTemporary(const QFileInfo& target) {
    const QDir folder = target.absoluteDir();
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = QStringLiteral(".%1.%2.tmp")
                                 .arg(target.fileName())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const QString path = folder.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return path;
        if (file.error() != QFileDevice::OpenError || !folder.exists()) break;
    }
    fail(QStringLiteral("Cannot create a file beside"), target.filePath());
}

} // namespace

TReplacingFile::TReplacingFile(const QString& target) : m_target(target) {
    const QFileInfo info(target);
    if (target.isEmpty() || info.fileName().isEmpty()) fail(QStringLiteral("Invalid file name"), target);
    m_temporary = createTemporary(info);
}

TReplacingFile::~TReplacingFile() {
    if (!m_committed) QFile::remove(m_temporary);
}

void TReplacingFile::commit() {
    const QFileInfo old(m_target);
    if (old.exists() && old.isFile()) QFile::setPermissions(m_temporary, old.permissions());
    std::error_code error;
    std::filesystem::rename(nativePath(m_temporary), nativePath(m_target), error);
    if (error) fail(QStringLiteral("Cannot replace the file (%1)").arg(QString::fromStdString(error.message())), m_target);
    m_committed = true;
}
