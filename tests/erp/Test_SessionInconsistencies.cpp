// The accounting inconsistencies belong to the session that recorded them: two sessions
// on one database folder run the statements of the error window and of the listing in
// turn; each lists only its own rows, a clearing leaves the other's, and a session's rows
// end with it.
#include "ErpFixture.h"

#include "erp/DataWriter.h"
#include "erp/ErpExtension.h"

#include "db/Driver.h"
#include "db/sqlite/SqliteDriver.h"
#include "db/sqlite/SqliteExtension.h"

#include <sys/wait.h>
#include <unistd.h>

using erp::testing::ErpFixture;

namespace {

// The statements as the error window and the listing window run them.
const QString kGrava = QStringLiteral("BEGIN") + QStringLiteral("  VELSO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") +
                       QStringLiteral("END;");
const QString kZera = QStringLiteral("BEGIN") + QStringLiteral("  VELSO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;") +
                      QStringLiteral("  DELETE VELSO_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;");
const QString kListagem = QStringLiteral("select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n"
                                         "  from velso_fis.inconsistencia_contabilizacao i\norder by i.data,\n"
                                         "         i.especie\n ");

class SessionInconsistencies : public ErpFixture {
protected:
    void SetUp() override {
        ErpFixture::SetUp();
        erp::install();
        erp::DataWriter writer(folder());
        // keys 1 and 2 of company 1 and key 3 of company 2 lack their debit account; key 4 is sound
        writer.addPendingAccountingItem({1, 1, 45000, QStringLiteral("NFE"), QStringLiteral("101"), {}, QStringLiteral("3.1"), 10.0});
        writer.addPendingAccountingItem({2, 1, 45001, QStringLiteral("NFE"), QStringLiteral("102"), {}, QStringLiteral("3.1"), 10.0});
        writer.addPendingAccountingItem({3, 2, 45000, QStringLiteral("NFS"), QStringLiteral("103"), {}, QStringLiteral("3.1"), 10.0});
        writer.addPendingAccountingItem({4, 2, 45000, QStringLiteral("NFS"), QStringLiteral("104"), QStringLiteral("1.1"),
                                         QStringLiteral("3.1"), 10.0});
        writer.commit();
    }
    void TearDown() override { db::sqlite::setExtension(nullptr); }

    // A session of the library working for `company`.
    std::unique_ptr<db::Connection> session(int company) {
        auto c = db::sqlite::openFolder(folder());
        c->execute(QStringLiteral("BEGIN VELSO.PKG_VELSO.SET_EMPRESA(%1); END;").arg(company), {});
        return c;
    }
    // The keys the listing shows to `session`, in its order.
    static QStringList listed(db::Connection& session) {
        QStringList keys;
        for (const auto& row : session.execute(kListagem, {}).rows) keys << row.at(2).toString();
        return keys;
    }
};

TEST_F(SessionInconsistencies, EachSessionListsAndClearsOnlyItsOwn) {
    auto first = session(1);
    auto second = session(2);
    first->execute(kGrava, {});
    EXPECT_EQ(listed(*first), QStringList({"1", "2"}));
    EXPECT_EQ(listed(*second), QStringList());
    second->execute(kGrava, {});
    EXPECT_EQ(listed(*second), QStringList({"3"}));
    EXPECT_EQ(listed(*first), QStringList({"1", "2"}));     // recording again for company 2 left company 1's rows

    first->execute(kZera, {});                               // first's listing closes while second's is open
    EXPECT_EQ(listed(*first), QStringList());
    EXPECT_EQ(listed(*second), QStringList({"3"}));
    first->execute(kGrava, {});
    second->execute(kZera, {});
    EXPECT_EQ(listed(*second), QStringList());
    EXPECT_EQ(listed(*first), QStringList({"1", "2"}));

    // The stand-in's own connections are sessions too.
    erp::native::Connection other(folder());
    EXPECT_EQ(scalar(other.handle(), QStringLiteral("SELECT COUNT(*) FROM velso_fis.INCONSISTENCIA_CONTABILIZACAO")).toInt(), 0);
}

TEST_F(SessionInconsistencies, NothingOfAClosedSessionSurvivesIt) {
    auto first = session(1);
    first->execute(kGrava, {});
    ASSERT_EQ(listed(*first).size(), 2);
    first.reset();
    EXPECT_EQ(listed(*session(1)), QStringList());

    // A session whose process dies without closing anything.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            auto dying = session(2);
            dying->execute(kGrava, {});
            ::_exit(listed(*dying) == QStringList({"3"}) ? 0 : 1);
        } catch (...) {
        }
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(listed(*session(2)), QStringList());
}

} // namespace
