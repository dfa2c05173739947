// DBSync through the export: the hand-over rows become the parameter list of
// "Data_Base" on the host's connection, "LANGUAGE" selects the language, and refused
// handles or a failing read leave what was there.
#include "HostFixture.h"

#include "db/sqlite/SqliteDriver.h"
#include "erp/NativeDb.h"

using hosttest::HandOverRow;
using hosttest::HostFixture;
using hosttest::ErrorLog;

namespace {

class DBSync : public HostFixture {
protected:
    int handOverRows() {
        return hostScalar(QStringLiteral("SELECT COUNT(*) FROM velso.velso_session WHERE name LIKE '*BDE*%'")).toInt();
    }
};

TEST_F(DBSync, HandOverRowsBecomeTheParameterListAndAreConsumed) {
    writeHandOver({
        {QStringLiteral("*BDE*USER NAME"), 3, QStringLiteral("DEMO")},
        {QStringLiteral("*BDE*LANGUAGE"), 1, QStringLiteral("3")},
        {QStringLiteral("*BDE*NOTA"), 4, QStringLiteral("linha 1\r\nlinha 2")},
        {QStringLiteral("*BDE*DEFAULT COMPANY"), 2, std::nullopt},
        {QStringLiteral("*BDE*LANGUAGE"), 5, QStringLiteral("2")},
        {QStringLiteral("*bde*LANGUAGE"), 0, QStringLiteral("2")},
    });
    sync();
    EXPECT_EQ(dataBaseParams(), (QStringList{"LANGUAGE=3", "DEFAULT COMPANY=", "USER NAME=DEMO", "NOTA=linha 1",
                                             "linha 2", "LANGUAGE=2"}));
    EXPECT_EQ(language(), ui::English);                        // the lower n_value wins
    EXPECT_EQ(dataBase()->state(), db::Database::State::Adopted);
    EXPECT_EQ(dataBase()->handle(), hostHandle());
    EXPECT_EQ(handOverRows(), 0);
    EXPECT_EQ(hostScalar(QStringLiteral("SELECT COUNT(*) FROM velso.velso_session")).toInt(), 1);   // lower-case marker

    sync();                                                    // nothing left to read
    EXPECT_TRUE(dataBaseParams().isEmpty());
    EXPECT_EQ(language(), ui::Portuguese);
    EXPECT_EQ(dataBase()->state(), db::Database::State::Adopted);
}

TEST_F(DBSync, LanguageComesFromTheParameterOrFallsBackToPortuguese) {
    struct Case {
        const char* name;
        std::optional<QString> value;     // nullopt: no LANGUAGE row
        int expected;
    } cases[] = {{"two", QStringLiteral("2"), ui::Spanish}, {"three", QStringLiteral("3"), ui::English},
                 {"letter", QStringLiteral("x"), ui::Portuguese}, {"empty", QString(), ui::Portuguese},
                 {"missing", std::nullopt, ui::Portuguese}};
    for (const Case& c : cases) {
        writeHandOver({{QStringLiteral("*BDE*LANGUAGE"), 1, QStringLiteral("3")}});   // English before each case
        sync();
        ASSERT_EQ(language(), ui::English) << c.name;
        if (c.value) writeHandOver({{QStringLiteral("*BDE*LANGUAGE"), 1, *c.value}});
        sync();
        EXPECT_EQ(language(), c.expected) << c.name;
    }
}

TEST_F(DBSync, RefusedHandlesAreReportedAndNothingIsRead) {
    auto dead = db::sqlite::openFolder(folder());
    db::ConnectionHandle deadHandle = db::Session::instance().registerConnection(dead.get());
    db::Session::instance().unregisterConnection(deadHandle);
    dead.reset();
    struct Case {
        const char* name;
        void* handle;
    } cases[] = {{"null", nullptr}, {"closed", deadHandle}, {"foreign", reinterpret_cast<void*>(0xDEADBEEF)}};

    writeHandOver({{QStringLiteral("*BDE*LANGUAGE"), 1, QStringLiteral("2")}});
    const QStringList before = dataBaseParams();
    for (const Case& c : cases) {
        ErrorLog errors;
        sync(c.handle);
        EXPECT_EQ(errors.texts().size(), 1) << c.name;
        EXPECT_NE(dataBase()->state(), db::Database::State::Adopted) << c.name;
        EXPECT_EQ(dataBaseParams(), before) << c.name;
        EXPECT_EQ(language(), ui::Portuguese) << c.name;
    }
    EXPECT_EQ(handOverRows(), 1);
    EXPECT_TRUE(db::Session::instance().isLive(hostHandle()));
}

TEST_F(DBSync, FailingDeleteKeepsTheOldListLanguageAndRows) {
    writeHandOver({{QStringLiteral("*BDE*LANGUAGE"), 1, QStringLiteral("2")}, {QStringLiteral("*BDE*X"), 2, QStringLiteral("1")}});
    sync();
    const QStringList first = dataBaseParams();
    ASSERT_EQ(first, (QStringList{"LANGUAGE=2", "X=1"}));

    writeHandOver({{QStringLiteral("*BDE*LANGUAGE"), 1, QStringLiteral("3")}});
    {
        erp::native::Connection native(folder());
        erp::native::exec(native.handle(), QStringLiteral("CREATE TRIGGER velso.no_delete BEFORE DELETE ON velso_session "
                                                          "BEGIN SELECT RAISE(ABORT, 'delete refused'); END"));
    }
    ErrorLog errors;
    sync();
    ASSERT_EQ(errors.modals.errorTexts.size(), 1);     // shown by the error window
    EXPECT_TRUE(errors.modals.errorTexts[0].contains(QStringLiteral("delete refused")))
        << errors.modals.errorTexts[0].toStdString();
    EXPECT_EQ(dataBaseParams(), first);
    EXPECT_EQ(language(), ui::Spanish);
    EXPECT_EQ(dataBase()->state(), db::Database::State::Adopted);     // the steps before stay done
    EXPECT_EQ(handOverRows(), 1);
}

} // namespace
