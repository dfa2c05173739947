// Whole-or-nothing output files; see AtomicFile.h.
#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <stdexcept>

namespace velsoreport {

struct PendingOutputs::Pending {
    QString target;
    std::unique_ptr<QTemporaryFile> file;
};

PendingOutputs::PendingOutputs() = default;
PendingOutputs::~PendingOutputs() = default;

void PendingOutputs::add(const QString& target, const Writer& write) {
    const QFileInfo info(target);
    if (info.isDir()) throw std::runtime_error(("cannot write " + target + ": it is a folder").toStdString());
    auto file = std::make_unique<QTemporaryFile>(info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    if (!file->open()) throw std::runtime_error(("cannot write " + target + ": " + file->errorString()).toStdString());
    file->close();   // the writer opens it by name; the object removes it unless committed
    write(file->fileName());
    if (!QFileInfo(file->fileName()).isFile()) throw std::runtime_error(("cannot write " + target).toStdString());
    // Permissions of an ordinary new file, not the private ones of a temporary file.
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    m_pending.push_back(std::make_unique<Pending>(Pending{info.absoluteFilePath(), std::move(file)}));
}

void PendingOutputs::commit() {
    for (auto& p : m_pending) {
        // rename(2) replaces an existing target in one step.
        if (std::rename(QFile::encodeName(p->file->fileName()).constData(), QFile::encodeName(p->target).constData()) != 0)
            throw std::runtime_error(("cannot write " + p->target + ": the finished file could not be renamed").toStdString());
        p->file->setAutoRemove(false);
    }
    m_pending.clear();
}

} // namespace velsoreport
