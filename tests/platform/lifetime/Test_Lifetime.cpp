// A host process with its own connection on the stand-in's database, and a library that
// it loads, uses and shuts down twice (what LibExit does before the host unloads it). Each
// time the library starts as it did the first time, and the host's connection, extension,
// clock and QApplication outlive the library's shutdown.
#include "db/Database.h"
#include "db/ServerClock.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/sqlite/SqliteDriver.h"
#include "db/sqlite/SqliteExtension.h"
#include "erp/ErpDatabase.h"
#include "erp/ErpExtension.h"
#include "lifetime/Shutdown.h"
#include "ui/Application.h"
#include "ui/LanguageDispatcher.h"
#include "ui/Lifetime.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

const QString kLibraryBase = QStringLiteral("Data_Base");
const QString kLibraryOwnBase = QStringLiteral("Library_Own");
const QString kLibraryDriver = QStringLiteral("LIBRARY_DRIVER");

// The host: a stand-in database folder, the ERP extension and a clock shift of its own,
// and an own connection whose handle it hands to the library.
class Host {
public:
    Host() {
        EXPECT_TRUE(m_dir.isValid());
        erp::createDatabase(folder());
        erp::install();
        m_extension = db::sqlite::extension();
        db::setClockOffsetDays(0.5);
        m_database.params().setValue(QStringLiteral("SERVER NAME"), folder());
        m_database.open();
    }
    ~Host() {
        m_database.close();
        db::sqlite::resetSettings(db::Owner::Host);
        db::forgetClockSettings(db::Owner::Host);
    }

    QString folder() const { return m_dir.filePath(QStringLiteral("db")); }
    db::Database& database() { return m_database; }
    const std::shared_ptr<db::sqlite::SqliteExtension>& extension() const { return m_extension; }

    // The host's session still answers, with the package routines of its connection.
    void expectWorking() {
        ASSERT_TRUE(db::Session::instance().isLive(m_database.handle()));
        m_database.execute(QStringLiteral("BEGIN VELSO.PKG_VELSO.SET_EMPRESA(7); END;"), {});
        const db::ResultSet r = m_database.execute(QStringLiteral("SELECT VELSO.PKG_VELSO.GET_EMPRESA FROM DUAL"), {});
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0][0].toDouble(), 7.0);
    }

private:
    QTemporaryDir m_dir;
    std::shared_ptr<db::sqlite::SqliteExtension> m_extension;
    db::Database m_database{QStringLiteral("Host_Base"), QStringLiteral("SQLITE")};
};

// What the library makes and holds between its load and its shutdown.
struct Library {
    QPointer<QWidget> window;
    std::unique_ptr<db::Database> adopted;   // on the host's handle
    std::unique_ptr<db::Database> own;       // a connection of its own
    std::unique_ptr<db::Query> query;        // left open on the adopted database
    db::ConnectionHandle ownHandle = nullptr;
};

// The library's load and use: every piece of process state it can touch.
void loadAndUse(Library& library, Host& host) {
    ui::Application& application = ui::Application::instance();
    EXPECT_TRUE(application.owned().empty());
    EXPECT_FALSE(application.onException());
    EXPECT_EQ(ui::LanguageDispatcher::shared().activeLanguage(), ui::Portuguese);

    library.window = new QWidget;
    application.adopt(library.window);
    application.setOnException([](QObject*, const std::exception&) {});
    ui::LanguageDispatcher::shared().setActiveLanguage(ui::English);

    library.adopted = std::make_unique<db::Database>(kLibraryBase, QStringLiteral("ORACLE"), db::Owner::Library);
    library.adopted->attach(host.database().handle());
    library.query = std::make_unique<db::Query>(kLibraryBase);
    library.query->sql().setText(QStringLiteral("SELECT USER U FROM DUAL"));
    library.query->open();
    EXPECT_EQ(library.query->fieldByName(QStringLiteral("U")).asString(), QStringLiteral("VELSO"));

    library.own = std::make_unique<db::Database>(kLibraryOwnBase, QStringLiteral("SQLITE"), db::Owner::Library);
    library.own->params().setValue(QStringLiteral("SERVER NAME"), host.folder());
    library.own->open();
    library.ownHandle = library.own->handle();

    db::registerDriver(kLibraryDriver, [] { return std::make_unique<db::sqlite::SqliteDriver>(); }, db::Owner::Library);
    erp::install(db::Owner::Library);
    db::setClockOffsetDays(10, db::Owner::Library);
    EXPECT_NE(db::sqlite::extension(), host.extension());
    EXPECT_EQ(db::clockOffsetDays(), 10);
}

void expectReleased(const Library& library, Host& host) {
    EXPECT_TRUE(library.window.isNull());
    db::Session& session = db::Session::instance();
    EXPECT_EQ(session.findDatabase(kLibraryBase), nullptr);
    EXPECT_EQ(session.findDatabase(kLibraryOwnBase), nullptr);
    EXPECT_FALSE(library.query->active());
    EXPECT_FALSE(library.adopted->connected());
    EXPECT_FALSE(session.isLive(library.ownHandle));
    EXPECT_THROW(db::createDriver(kLibraryDriver), db::Error);
    EXPECT_EQ(db::sqlite::extension(), host.extension());
    EXPECT_EQ(db::clockOffsetDays(), 0.5);
    EXPECT_EQ(session.findDatabase(QStringLiteral("host_base")), &host.database());
    host.expectWorking();
}

TEST(Lifetime, LoadUseAndShutdownTwiceLeaveTheHostAsItWas) {
    Host host;
    for (int cycle = 1; cycle <= 2; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(ui::ensureQApplication());   // a host without Qt
        Library library;
        loadAndUse(library, host);
        lifetime::shutdown();
        EXPECT_EQ(QCoreApplication::instance(), nullptr);
        expectReleased(library, host);
        lifetime::shutdown();                      // a second call changes nothing
        expectReleased(library, host);
    }
}

TEST(Lifetime, HostsQApplicationStays) {
    int argc = 1;
    char name[] = "host";
    char* argv[] = {name, nullptr};
    {
        QApplication hostApplication(argc, argv);
        EXPECT_FALSE(ui::ensureQApplication());
        QPointer<QWidget> window = new QWidget;
        ui::Application::instance().adopt(window);
        lifetime::shutdown();
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(QCoreApplication::instance(), &hostApplication);
    }
    lifetime::shutdown();
}

} // namespace
