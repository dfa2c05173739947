// TDataModule_Library: the library's one database connection `Database1` (database name
// "Data_Base", on which every query of every window runs), the language dispatcher that
// the report windows link to, and the localizer of the grid and combo box controls.
// One instance, DataModule_Library, lives from the library's load to LibExit.
//
// Database1 works on the host's connection once DBSync has attached it. When a query
// runs while it is closed, it logs in with its own parameter list and then runs
// Database1AfterConnect (role, national-language settings, company). The parameters of
// that own connection come from settings, never from built-in values: the environment
// variables VELSO_SERVER_NAME (the database), VELSO_USER_NAME, VELSO_PASSWORD and,
// when set, VELSO_ROLE_NAME and VELSO_ROLE_PASSWORD.
#pragma once

#include "database/Localizer.h"
#include "db/Database.h"
#include "ui/LanguageDispatcher.h"

#include <QObject>
#include <QString>
#include <memory>

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    // Runs DataModuleCreate, which reads the translation file "traducaodevexpress.ini"
    // from `hostFolder` (empty: the folder of the process's executable) when it exists and
    // throws std::runtime_error when it exists but cannot be read. Resets the dispatcher
    // to Portuguese. Throws db::Error when another database already holds "Data_Base".
    explicit TDataModule_Library(QObject* owner = nullptr, const QString& hostFolder = {});
    ~TDataModule_Library() override;   // closes Database1 (an adopted handle is only forgotten)

    db::Database* Database1;
    ui::LanguageDispatcher* siLangDispatcher_Main;   // the library's shared dispatcher
    TcxLocalizer* cxLocalizer;

    void DataModuleCreate(QObject* Sender);
    // After every login of Database1's own connection: enables the role named by "ROLE NAME"
    // (default "VELSO_USER") with "ROLE PASSWORD", sets the national-language settings and
    // makes "DEFAULT COMPANY" (missing, empty or not a number: 1) the session's company.
    // A failing command raises its error; the commands after it do not run.
    void Database1AfterConnect(db::Database& Sender);
    // Makes `codigo_empresa` the current company of the connection's database session.
    void SetEmpresa(double codigo_empresa);

    // The parameter list of an own connection at load, from the settings above.
    static db::ParamList defaultParams();
    // Folder of the executable of this process (the host, not the library).
    static QString hostExecutableFolder();

private:
    QString m_hostFolder;
    std::unique_ptr<db::Database> m_database1;
    std::unique_ptr<TcxLocalizer> m_cxLocalizer;
};

// The instance created by the library's load routine; null before and after.
extern TDataModule_Library* DataModule_Library;
