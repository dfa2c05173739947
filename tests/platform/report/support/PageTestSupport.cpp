// The application object, golden page dumps and the pinned locale of the page tests.
#include "PageTestSupport.h"

#include "fonts/Substitutes.h"
#include "format/FormatSettings.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

namespace testsupport {

namespace {
// Pages are laid out and painted with the product's font substitutes, as its programs do.
const bool kFontSubstitutes = (fonts::installReportSubstitutes(), true);
} // namespace

void ensureApp() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "velso_page_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

void expectGoldenFile(const QString& goldenFolder, const QString& name, const QString& actual) {
    const QString path = goldenFolder + QLatin1Char('/') + name + QStringLiteral(".txt");
    if (qEnvironmentVariable("VELSO_UPDATE_GOLDEN") == QLatin1String("1")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        out.write(actual.toUtf8());
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing golden file " << path.toStdString()
                                              << " (run with VELSO_UPDATE_GOLDEN=1 to create it)";
    EXPECT_EQ(QString::fromUtf8(in.readAll()).toStdString(), actual.toStdString()) << "golden " << name.toStdString();
}

PinnedLocale::PinnedLocale() { formatting::pinLocale(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
PinnedLocale::~PinnedLocale() { formatting::pinLocale(std::nullopt); }

} // namespace testsupport
