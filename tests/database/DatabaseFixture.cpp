// The data module tests' database and helpers.
#include "DatabaseFixture.h"

#include "db/sqlite/SqliteDriver.h"
#include "erp/Accounts.h"
#include "erp/DataWriter.h"
#include "erp/ErpDatabase.h"
#include "erp/ErpExtension.h"
#include "erp/Logo.h"
#include "erp/NativeDb.h"
#include "erp/SessionState.h"
#include "format/FormatSettings.h"

#include <QDir>
#include <QFile>

namespace database::testing {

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

void DatabaseFixture::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    formatting::pinLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    erp::install();
    m_folder = m_dir.filePath(QStringLiteral("db"));
    m_hostFolder = m_dir.filePath(QStringLiteral("host"));
    ASSERT_TRUE(QDir().mkpath(m_hostFolder));
    ASSERT_TRUE(QDir().mkpath(m_folder));
    const QDir from(templateFolder());
    for (const QString& file : from.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from.filePath(file), QDir(m_folder).filePath(file)));
    m_hostConnection = db::sqlite::openFolder(m_folder);
    m_hostHandle = db::Session::instance().registerConnection(m_hostConnection.get());

    m_module = std::make_unique<TDataModule_Library>(nullptr, m_hostFolder);
    m_module->Database1->params().setValue(QStringLiteral("SERVER NAME"), m_folder);
    m_module->Database1->params().setValue(QStringLiteral("ROLE PASSWORD"), kRolePassword);
}

void DatabaseFixture::adoptHostConnection() { m_module->Database1->attach(m_hostHandle); }

void DatabaseFixture::TearDown() {
    m_module.reset();
    db::Session::instance().unregisterConnection(m_hostHandle);
    m_hostConnection.reset();
    formatting::pinLocale(std::nullopt);
}

QVariant DatabaseFixture::native(const QString& sql, const QVariantList& args) const {
    erp::native::Connection connection(m_folder);
    erp::native::Statement statement(connection.handle(), sql);
    for (int i = 0; i < args.size(); ++i) statement.bind(i + 1, args[i]);
    return statement.step() ? statement.value(0) : QVariant();
}

namespace {
std::shared_ptr<erp::session::State> stateOf(db::Database& database) {
    return erp::sessionState(database.connection());
}
} // namespace

std::optional<double> DatabaseFixture::sessionCompany() const { return stateOf(*m_module->Database1)->empresa; }
QStringList DatabaseFixture::sessionRoles() const { return stateOf(*m_module->Database1)->roles; }
bool DatabaseFixture::sessionNls() const { return stateOf(*m_module->Database1)->nlsSet; }

} // namespace database::testing
