// Support for the layout tests; see LayoutSupport.h.
#include "LayoutSupport.h"

#include "format/FormatSettings.h"

#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace reports::testing {

void ensureApp() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "reports_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

void expectGolden(const QString& name, const QString& actual) {
    const QString path = QStringLiteral(VELSO_TEST_DATA_DIR "/golden/") + name + QStringLiteral(".txt");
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

QDateTime fixedPrintTime() { return QDateTime(QDate(2024, 3, 15), QTime(14, 30, 0)); }

CabecalhoIdadeEstoque defaultHeader() {
    CabecalhoIdadeEstoque c;
    const char* const captions[6] = {"1 - 15", "16 - 25", "26 - 35", "36 - 45", "46 - 65", "Acima de 65 Dias"};
    for (int n = 0; n < 6; ++n) c.descricoesFaixas[size_t(n)] = QString::fromLatin1(captions[n]);
    return c;
}

QStringList texts(const report::Document& doc, const QString& name) {
    QStringList out;
    for (const auto& page : doc.pages)
        for (const auto& it : page.items)
            if (it.name == name) out << it.text;
    return out;
}

const report::DisplayItem* item(const report::Document& doc, const QString& name, int page) {
    if (page < 1 || page > doc.pageCount()) return nullptr;
    for (const auto& it : doc.pages[size_t(page - 1)].items)
        if (it.name == name) return &it;
    return nullptr;
}

BrazilianLocale::BrazilianLocale() { formatting::pinLocale(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
BrazilianLocale::~BrazilianLocale() { formatting::pinLocale(std::nullopt); }

} // namespace reports::testing
