// The data module tests' database and helpers.
#include "DatabaseFixture.h"

#include "erp/ErpExtension.h"
#include "erp/NativeDb.h"
#include "erp/SessionState.h"

#include <QDir>

namespace database::testing {

void DatabaseFixture::SetUp() {
    ASSERT_NO_FATAL_FAILURE(StandInFixture::SetUp());
    m_hostFolder = m_dir.filePath(QStringLiteral("host"));
    ASSERT_TRUE(QDir().mkpath(m_hostFolder));
    m_module = std::make_unique<TDataModule_Library>(nullptr, m_hostFolder);
    m_module->Database1->params().setValue(QStringLiteral("SERVER NAME"), m_folder);
    m_module->Database1->params().setValue(QStringLiteral("ROLE PASSWORD"), kRolePassword);
}

void DatabaseFixture::adoptHostConnection() { m_module->Database1->attach(m_hostHandle); }

void DatabaseFixture::TearDown() {
    m_module.reset();
    StandInFixture::TearDown();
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
