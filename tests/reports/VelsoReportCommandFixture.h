// velso-report's whole command on the hand-made plant: its output and error texts, and
// the files in a folder of its own.
#pragma once

#include "LayoutSupport.h"
#include "StockAgeFixture.h"

#include "Run.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

namespace reports::testing {

class VelsoReportCommand : public StockAgeFixture {
protected:
    static void SetUpTestSuite() { ensureApp(); }
    void SetUp() override {
        StockAgeFixture::SetUp();
        addBoxes({{6, 1, 10, 10, 30.0}, {5, 1, 20, 20, 3.0}, {9, 1, 10, 30}});
        releaseDataBase();   // the command opens the session's own
    }

    int command(QStringList args) {
        m_out.clear();
        m_err.clear();
        QTextStream out(&m_out), err(&m_err);
        return velsoreport::runCommand(QStringList{"--db", folder()} + args, out, err);
    }
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

    BrazilianLocale m_locale;
    QTemporaryDir m_dir;
    QString m_out, m_err;
};

} // namespace reports::testing
