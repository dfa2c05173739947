// files::WriteError; see WriteError.h.
#include "files/WriteError.h"

#include <cstring>

namespace files {
namespace {

const char* verb(Step step) { return step == Step::Replace ? "cannot replace" : "cannot write"; }

QString causeText(int osError, const QString& detail) {
    if (osError == 0) return detail.isEmpty() ? QStringLiteral("unknown cause") : detail;
    return QString::fromLocal8Bit(std::strerror(osError));
}

} // namespace

WriteError::WriteError(Step step, const QString& target, int osError, const QString& detail)
    : std::runtime_error((QString::fromLatin1(verb(step)) + QLatin1Char(' ') + target + QStringLiteral(": ") + causeText(osError, detail))
                             .toStdString()),
      m_step(step), m_target(target), m_osError(osError), m_detail(detail) {}

QString WriteError::cause() const { return causeText(m_osError, m_detail); }

} // namespace files
