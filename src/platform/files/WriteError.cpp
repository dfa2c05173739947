// files::WriteError; see WriteError.h.
#include "files/WriteError.h"

#include <QFileInfo>

#include <cstring>

namespace files {
namespace {

const char* verb(Step step) { return step == Step::Replace ? "cannot replace" : "cannot write"; }

QString causeText(int osError, const QString& detail) {
    if (osError == 0) return detail.isEmpty() ? QStringLiteral("unknown cause") : detail;
    return QString::fromLocal8Bit(std::strerror(osError));
}

core::FailureKind kindOf(Step step) {
    switch (step) {
    case Step::Check:
    case Step::Create: return core::FailureKind::CreateFile;
    case Step::Write: return core::FailureKind::WriteFile;
    case Step::Replace: return core::FailureKind::ReplaceFile;
    }
    return core::FailureKind::WriteFile;
}

std::string whereOf(Step step, const QString& target) {
    if (target.isEmpty() || kindOf(step) != core::FailureKind::CreateFile) return target.toStdString();
    return QFileInfo(target).absolutePath().toStdString();
}

} // namespace

WriteError::WriteError(Step step, const QString& target, int osError, const QString& detail)
    : core::LocalFailure(kindOf(step), whereOf(step, target), causeText(osError, detail).toStdString(), osError,
                         (QString::fromLatin1(verb(step)) + QLatin1Char(' ') + target + QStringLiteral(": ") + causeText(osError, detail))
                             .toStdString()),
      m_step(step), m_target(target), m_osError(osError), m_detail(detail) {}

QString WriteError::cause() const { return causeText(m_osError, m_detail); }

} // namespace files
