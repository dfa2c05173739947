// The system's file openers and the test scope that replaces them.
#include "forms/FileViewers.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace {

bool openWithDesktop(const QString& absolutePath) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absolutePath));
}

// The program names under which LibreOffice installs its launcher.
bool openWithLibreOffice(const QString& absolutePath) {
    for (const QString& program : {QStringLiteral("libreoffice"), QStringLiteral("soffice")})
        if (QProcess::startDetached(program, {absolutePath})) return true;
    return false;
}

const TFileViewers& systemViewers() {
    static const TFileViewers viewers{openWithDesktop, openWithLibreOffice};
    return viewers;
}

const TFileViewers* g_current = nullptr;

} // namespace

const TFileViewers& fileViewers() { return g_current ? *g_current : systemViewers(); }

TFileViewerScope::TFileViewerScope(TFileViewers viewers) : m_previous(g_current), m_viewers(std::move(viewers)) {
    g_current = &m_viewers;
}

TFileViewerScope::~TFileViewerScope() { g_current = m_previous; }
