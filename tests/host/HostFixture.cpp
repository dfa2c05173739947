// The test host's database, connection and library.
#include "HostFixture.h"

#include "db/sqlite/SqliteExtension.h"
#include "ui/LanguageDispatcher.h"

#include <QApplication>
#include <QWidget>

namespace hosttest {

void HostFixture::SetUp() {
    ASSERT_NO_FATAL_FAILURE(StandInFixture::SetUp());
    qputenv("VELSO_SERVER_NAME", m_folder.toUtf8());
    qputenv("VELSO_ROLE_PASSWORD", kRolePassword.toUtf8());
    loadLibrary();
}

void HostFixture::TearDown() {
    if (m_library && m_library->loaded()) exitAndUnload();
    m_library.reset();
    db::sqlite::setClockOffsetDays(0);
    qunsetenv("VELSO_SERVER_NAME");
    qunsetenv("VELSO_ROLE_PASSWORD");
    StandInFixture::TearDown();
}

void HostFixture::loadLibrary() {
    m_library = std::make_unique<LoadedLibrary>();
    ASSERT_TRUE(m_library->loaded()) << m_library->error();
    ASSERT_TRUE(m_library->error().empty()) << m_library->error();
}

void HostFixture::exitAndUnload() {
    m_library->LibExit();
    m_library->unload();
}

void HostFixture::writeHandOver(const std::vector<HandOverRow>& rows) {
    for (const HandOverRow& row : rows) {
        std::vector<db::BoundParam> params = {
            {QStringLiteral("n"), db::FieldType::String, row.name},
            {QStringLiteral("o"), db::FieldType::Float, row.order},
            {QStringLiteral("v"), db::FieldType::String, row.value ? QVariant(*row.value) : QVariant()},
        };
        m_hostConnection->execute(
            QStringLiteral("INSERT INTO velso.velso_session (name, n_value, c_value) VALUES (:n, :o, :v)"), params);
    }
}

QVariant HostFixture::hostScalar(const QString& sql) {
    const db::ResultSet result = m_hostConnection->execute(sql, {});
    return result.rows.empty() || result.rows.front().empty() ? QVariant() : result.rows.front().front();
}

int HostFixture::language() { return ui::LanguageDispatcher::shared().activeLanguage(); }

int HostFixture::reportWindows() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowTitle() == kReportTitle) ++count;
    return count;
}

} // namespace hosttest
