// The test host's database, connection and library.
#include "HostFixture.h"

#include "db/sqlite/SqliteDriver.h"
#include "db/sqlite/SqliteExtension.h"
#include "erp/Accounts.h"
#include "erp/DataWriter.h"
#include "erp/ErpDatabase.h"
#include "erp/ErpExtension.h"
#include "erp/Logo.h"
#include "format/FormatSettings.h"
#include "ui/LanguageDispatcher.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

namespace hosttest {

namespace {

// The database every test starts from, made once per process (role passwords are slow
// to derive on purpose).
const QString& templateFolder() {
    static QTemporaryDir dir;
    static const QString folder = [] {
        const QString path = dir.filePath(QStringLiteral("db"));
        erp::createDatabase(path);
        erp::createRole(path, QStringLiteral("VELSO_USER"), kRolePassword);
        erp::DataWriter writer(path);
        writer.addCompany({1, QStringLiteral("Frigorífico São João Ltda."), erp::makeLogoBmp(QStringLiteral("SJ"), 0x2E7D32)});
        writer.addCompany({12, QStringLiteral("Sem Logotipo S.A."), {}});
        writer.commit();
        return path;
    }();
    return folder;
}

} // namespace

void HostFixture::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    formatting::pinLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    erp::install();
    m_folder = m_dir.filePath(QStringLiteral("db"));
    ASSERT_TRUE(QDir().mkpath(m_folder));
    const QDir from(templateFolder());
    for (const QString& file : from.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from.filePath(file), QDir(m_folder).filePath(file)));
    m_hostConnection = db::sqlite::openFolder(m_folder);
    m_hostHandle = db::Session::instance().registerConnection(m_hostConnection.get());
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
    db::Session::instance().unregisterConnection(m_hostHandle);
    m_hostConnection.reset();
    formatting::pinLocale(std::nullopt);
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
