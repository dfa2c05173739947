// Opening a finished export file for viewing. First the desktop's default application
// for the file (QDesktopServices), then LibreOffice started directly as a program with
// the file's absolute path as its only argument. No shell ever sees the path, so no
// character in a file name can change what runs.
//
// Tests replace both openers for the life of a TFileViewerScope.
#pragma once

#include <QString>
#include <functional>

struct TFileViewers {
    using Opener = std::function<bool(const QString& absolutePath)>;   // true: started
    Opener desktop;
    Opener libreOffice;
};

// The openers in force: a test scope's, else the system's.
const TFileViewers& fileViewers();

class TFileViewerScope {
public:
    explicit TFileViewerScope(TFileViewers viewers);
    ~TFileViewerScope();
    TFileViewerScope(const TFileViewerScope&) = delete;
    TFileViewerScope& operator=(const TFileViewerScope&) = delete;

private:
    const TFileViewers* m_previous;
    TFileViewers m_viewers;
};
