// What the tests of generated pages share (the report engine's and the stock age
// layout's): the application object, golden page dumps and the Brazilian number format.
#pragma once

#include <QString>

namespace testsupport {

// The QApplication the page tests need (fonts, widgets, printing), made once when the
// executable has none yet.
void ensureApp();

// Compares `actual` with <goldenFolder>/<name>.txt; with VELSO_UPDATE_GOLDEN=1 rewrites
// the file instead.
void expectGoldenFile(const QString& goldenFolder, const QString& name, const QString& actual);

// Pins the Brazilian number format for the life of the object, then restores the desktop's.
struct PinnedLocale {
    PinnedLocale();
    ~PinnedLocale();
    PinnedLocale(const PinnedLocale&) = delete;
    PinnedLocale& operator=(const PinnedLocale&) = delete;
};

} // namespace testsupport
