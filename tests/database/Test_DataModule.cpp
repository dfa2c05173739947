// The data module: the own connection's after-connect commands, the session hand-over
// routine, the translation file and the language dispatcher.
#include "DatabaseFixture.h"

#include "database/U_VELSO.h"
#include "db/Error.h"
#include "db/Query.h"

#include <QDir>
#include <QFile>

using database::testing::DatabaseFixture;

namespace {

using DataModule = DatabaseFixture;

TEST_F(DataModule, AfterConnectEnablesTheRoleSetsNlsAndTheDefaultCompany) {
    struct Case {
        const char* name;
        std::optional<QString> company;   // nullopt: no such line
        double expected;
    } cases[] = {{"missing", std::nullopt, 1}, {"twelve", QStringLiteral("12"), 12},
                 {"not a number", QStringLiteral("x"), 1}};
    for (const Case& c : cases) {
        db::Database& database = *module().Database1;
        database.close();
        db::ParamList params;
        params.append(QStringLiteral("SERVER NAME=") + folder());
        params.append(QStringLiteral("ROLE PASSWORD=") + database::testing::kRolePassword);
        if (c.company) params.append(QStringLiteral("DEFAULT COMPANY=") + *c.company);
        database.setParams(params);
        database.open();
        EXPECT_EQ(sessionCompany(), c.expected) << c.name;
        EXPECT_EQ(sessionRoles(), QStringList{QStringLiteral("VELSO_USER")}) << c.name;
        EXPECT_TRUE(sessionNls()) << c.name;
    }
}

TEST_F(DataModule, FailingRoleCommandStopsTheAfterConnectCommands) {
    db::Database& database = *module().Database1;
    database.params().setValue(QStringLiteral("ROLE PASSWORD"), QStringLiteral("errada-9"));
    try {
        database.open();
        ADD_FAILURE() << "role accepted";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-01979"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("errada-9")));
    }
    EXPECT_EQ(database.state(), db::Database::State::Own);   // stays open without the rest
    EXPECT_FALSE(sessionNls());
    EXPECT_EQ(sessionCompany(), std::nullopt);
}

TEST_F(DataModule, HandOverReadsMarkedRowsInOrderAndDeletesThem) {
    const char* rows[][3] = {
        {"*BDE*LANGUAGE", "3", "2"},
        {"*BDE*DEFAULT COMPANY", "1", "12"},
        {"*BDE*", "2", "marker alone"},
        {"*BDE*NULO", "4", nullptr},
        {"*BDE*TEXTO", "5", "linha 1\nlinha 2"},
        {"*BDE*LANGUAGE", "6", "3"},
        {"*BDE*DUAS*BDE*VEZES", "7", "x"},
        {"*bde*MINUSCULO", "0", "fica"},
        {"OUTRO", "0", "fica"},
    };
    for (const auto& row : rows)
        native(QStringLiteral("INSERT INTO velso.velso_session (name, n_value, c_value) VALUES (?, ?, ?)"),
               {QString::fromUtf8(row[0]), QString::fromLatin1(row[1]).toDouble(),
                row[2] ? QVariant(QString::fromUtf8(row[2])) : QVariant()});

    adoptHostConnection();
    const QString text = LerParametrosSessao();
    EXPECT_EQ(text, QStringLiteral("DEFAULT COMPANY=12\r\n=marker alone\r\nLANGUAGE=2\r\nNULO=\r\n"
                                   "TEXTO=linha 1\nlinha 2\r\nLANGUAGE=3\r\nDUASVEZES=x\r\n"));
    EXPECT_EQ(native(QStringLiteral("SELECT COUNT(*) FROM velso.velso_session")).toInt(), 2);
    EXPECT_EQ(LerParametrosSessao(), QString());

    const db::ParamList applied = db::ParamList::fromText(text);
    EXPECT_EQ(applied.count(), 8);                    // the line break makes two lines
    EXPECT_EQ(applied.value(QStringLiteral("language")), QStringLiteral("2"));
}

TEST_F(DataModule, HandOverFailureReturnsNothingAndKeepsTheRows) {
    native(QStringLiteral("INSERT INTO velso.velso_session (name, n_value, c_value) VALUES ('*BDE*LANGUAGE', 1, '2')"));
    native(QStringLiteral("CREATE TRIGGER velso.no_delete BEFORE DELETE ON velso_session "
                          "BEGIN SELECT RAISE(ABORT, 'delete refused'); END"));
    adoptHostConnection();
    EXPECT_THROW(LerParametrosSessao(), db::Error);
    EXPECT_EQ(native(QStringLiteral("SELECT COUNT(*) FROM velso.velso_session")).toInt(), 1);
}

TEST_F(DataModule, TranslationFileIsOptionalAndSelectsTheSecondLanguage) {
    EXPECT_FALSE(module().cxLocalizer->Active());
    m_module.reset();

    QFile file(QDir(hostFolder()).filePath(QStringLiteral("traducaodevexpress.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[1033]\nsdxOk=OK\n[1046]\nsdxOk=Confirmar\n; comentário\n[3082]\nsdxOk=Aceptar\n");
    file.close();
    m_module = std::make_unique<TDataModule_Library>(nullptr, hostFolder());
    EXPECT_TRUE(module().cxLocalizer->Active());
    EXPECT_EQ(module().cxLocalizer->LanguageIndex(), 1);
    EXPECT_EQ(module().cxLocalizer->text(QStringLiteral("sdxOk"), QStringLiteral("?")), QStringLiteral("Confirmar"));
    EXPECT_EQ(module().cxLocalizer->text(QStringLiteral("sdxCancel"), QStringLiteral("Cancel")), QStringLiteral("Cancel"));
}

TEST_F(DataModule, UnreadableTranslationFileFailsTheCreation) {
    m_module.reset();
    // A folder under the file's name cannot be read as a file, whoever runs the test.
    ASSERT_TRUE(QDir(hostFolder()).mkdir(QStringLiteral("traducaodevexpress.ini")));
    EXPECT_THROW(TDataModule_Library(nullptr, hostFolder()), std::runtime_error);
    // Nothing is left registered: a new module can take the database name again.
    EXPECT_EQ(db::Session::instance().findDatabase(QStringLiteral("Data_Base")), nullptr);
}

TEST_F(DataModule, CreationResetsTheDispatcherToPortuguese) {
    EXPECT_EQ(module().siLangDispatcher_Main, &ui::LanguageDispatcher::shared());
    module().siLangDispatcher_Main->setActiveLanguage(ui::English);
    m_module.reset();
    m_module = std::make_unique<TDataModule_Library>(nullptr, hostFolder());
    EXPECT_EQ(module().siLangDispatcher_Main->activeLanguage(), ui::Portuguese);
}

TEST(DataModuleSettings, OwnConnectionParametersComeFromTheEnvironmentOnly) {
    qunsetenv("VELSO_ROLE_NAME");
    qputenv("VELSO_SERVER_NAME", "/srv/velso");
    qputenv("VELSO_USER_NAME", "demo");
    qputenv("VELSO_PASSWORD", "p");
    qputenv("VELSO_ROLE_PASSWORD", "r");
    const db::ParamList params = TDataModule_Library::defaultParams();
    for (const char* name : {"VELSO_SERVER_NAME", "VELSO_USER_NAME", "VELSO_PASSWORD", "VELSO_ROLE_PASSWORD"})
        qunsetenv(name);
    EXPECT_EQ(params.value(QStringLiteral("SERVER NAME")), QStringLiteral("/srv/velso"));
    EXPECT_EQ(params.value(QStringLiteral("user name")), QStringLiteral("demo"));
    EXPECT_EQ(params.value(QStringLiteral("PASSWORD")), QStringLiteral("p"));
    EXPECT_EQ(params.value(QStringLiteral("ROLE PASSWORD")), QStringLiteral("r"));
    EXPECT_FALSE(params.contains(QStringLiteral("ROLE NAME")));
    EXPECT_EQ(params.value(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("1"));
    EXPECT_EQ(params.value(QStringLiteral("SQLPASSTHRU MODE")), QStringLiteral("SHARED AUTOCOMMIT"));

    const db::ParamList unset = TDataModule_Library::defaultParams();
    EXPECT_EQ(unset.value(QStringLiteral("USER NAME")), QString());
    EXPECT_EQ(unset.value(QStringLiteral("PASSWORD")), QString());
    EXPECT_FALSE(unset.contains(QStringLiteral("ROLE PASSWORD")));
}

} // namespace
