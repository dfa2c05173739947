// The stand-in database every fixture test starts from, and the host's connection on it.
#include "StandInFixture.h"

#include "db/sqlite/SqliteDriver.h"
#include "erp/Accounts.h"
#include "erp/DataWriter.h"
#include "erp/ErpDatabase.h"
#include "erp/ErpExtension.h"
#include "erp/Logo.h"
#include "format/FormatSettings.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace erp::testing {

namespace {

// The database every test starts from, made once per process.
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

void StandInFixture::SetUp() {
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
}

void StandInFixture::TearDown() {
    db::Session::instance().unregisterConnection(m_hostHandle);
    m_hostConnection.reset();
    formatting::pinLocale(std::nullopt);
}

} // namespace erp::testing
