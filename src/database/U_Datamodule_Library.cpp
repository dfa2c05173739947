// The data module: Database1 and its after-connect commands, the translation file, the
// company of the session.
#include "database/U_Datamodule_Library.h"

#include "db/Query.h"
#include "db/dialect/RoleCommand.h"
#include "format/FormatSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

TDataModule_Library* DataModule_Library = nullptr;

namespace {

const QString kDataBase = QStringLiteral("Data_Base");
const QString kSetEmpresa = QStringLiteral("BEGIN VELSO.PKG_VELSO.SET_EMPRESA(:empresa); END;");
const QString kTranslationFile = QStringLiteral("traducaodevexpress.ini");

void runSetEmpresa(db::Query& query, double codigo_empresa) {
    query.sql().setText(kSetEmpresa);
    query.paramByName(QStringLiteral("empresa")).setAsFloat(codigo_empresa);
    query.execSQL();
}

} // namespace

TDataModule_Library::TDataModule_Library(QObject* owner, const QString& hostFolder)
    : QObject(owner), m_hostFolder(hostFolder),
      m_database1(std::make_unique<db::Database>(kDataBase, QStringLiteral("ORACLE"), db::Owner::Library)),
      m_cxLocalizer(std::make_unique<TcxLocalizer>()) {
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1 = m_database1.get();
    siLangDispatcher_Main = &ui::LanguageDispatcher::shared();
    cxLocalizer = m_cxLocalizer.get();
    Database1->setParams(defaultParams());
    Database1->setAfterConnect([this](db::Database& sender) { Database1AfterConnect(sender); });
    siLangDispatcher_Main->setActiveLanguage(ui::Portuguese);
    DataModuleCreate(this);
}

TDataModule_Library::~TDataModule_Library() = default;

db::ParamList TDataModule_Library::defaultParams() {
    db::ParamList params;
    params.append(QStringLiteral("SERVER NAME=") + qEnvironmentVariable("VELSO_SERVER_NAME"));
    for (const char* line : {"NET PROTOCOL=TNS", "OPEN MODE=READ/WRITE", "SCHEMA CACHE SIZE=8", "LANGDRIVER=BLLT1PT0",
                             "SQLQRYMODE=SERVER", "SQLPASSTHRU MODE=SHARED AUTOCOMMIT", "SCHEMA CACHE TIME=-1",
                             "MAX ROWS=-1", "BATCH COUNT=200", "ENABLE SCHEMA CACHE=FALSE", "SCHEMA CACHE DIR=",
                             "ENABLE BCD=FALSE", "ENABLE INTEGERS=FALSE", "LIST SYNONYMS=NONE", "ROWSET SIZE=20",
                             "BLOBS TO CACHE=6144", "BLOB SIZE=8192"})
        params.append(QString::fromLatin1(line));
    params.append(QStringLiteral("USER NAME=") + qEnvironmentVariable("VELSO_USER_NAME"));
    params.append(QStringLiteral("PASSWORD=") + qEnvironmentVariable("VELSO_PASSWORD"));
    params.append(QStringLiteral("DEFAULT COMPANY=1"));
    if (qEnvironmentVariableIsSet("VELSO_ROLE_NAME"))
        params.append(QStringLiteral("ROLE NAME=") + qEnvironmentVariable("VELSO_ROLE_NAME"));
    if (qEnvironmentVariableIsSet("VELSO_ROLE_PASSWORD"))
        params.append(QStringLiteral("ROLE PASSWORD=") + qEnvironmentVariable("VELSO_ROLE_PASSWORD"));
    return params;
}

QString TDataModule_Library::hostExecutableFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

void TDataModule_Library::DataModuleCreate(QObject*) {
    const QString folder = m_hostFolder.isEmpty() ? hostExecutableFolder() : m_hostFolder;
    const QString path = QDir(folder).filePath(kTranslationFile);
    if (!QFileInfo::exists(path)) return;
    cxLocalizer->LoadFromFile(path);
    cxLocalizer->setLanguageIndex(1);
    cxLocalizer->setActive(true);
}

void TDataModule_Library::Database1AfterConnect(db::Database& Sender) {
    QString roleName = Sender.params().value(QStringLiteral("ROLE NAME"));
    if (roleName.isEmpty()) roleName = QStringLiteral("VELSO_USER");
    const std::optional<double> empresa = formatting::textToFloat(Sender.params().value(QStringLiteral("DEFAULT COMPANY")));

    db::Query query(kDataBase);
    query.sql().setText(db::dialect::setRoleCommand(roleName, Sender.params().value(QStringLiteral("ROLE PASSWORD"))));
    query.execSQL();
    query.sql().setText(QStringLiteral("BEGIN VELSO.SET_NLS_PARAMETERS; END;"));
    query.execSQL();
    runSetEmpresa(query, empresa.value_or(1.0));
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    db::Query query(kDataBase);
    runSetEmpresa(query, codigo_empresa);
}
