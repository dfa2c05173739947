// Anonymous blocks: statements run in order as one unit, all or none; procedure calls
// with and without arguments; COMMIT, ROLLBACK and NULL; the layer's own block shapes;
// LOCK TABLE holding other writers off until the transaction ends.
#include "DialectFixture.h"

#include <sqlite3.h>

using namespace dialecttest;

namespace {

class DialectBlocks : public DialectFixture {
protected:
    double count(const QString& where) {
        return scalar("SELECT COUNT(*) FROM velso.itens WHERE " + where).toDouble();
    }
};

TEST_F(DialectBlocks, AppliesEveryStatement) {
    const db::ResultSet r = run("BEGIN\n"
                                "  INSERT INTO velso.itens (ID, NOME) VALUES (:id, 'novo');\n"
                                "  UPDATE velso.itens SET VALOR = 7 WHERE ID = :ID;\n"
                                "  DELETE velso.itens WHERE ID = 3;\n"
                                "  COMMIT;\n"
                                "END;",
                                {param("Id", 10.0)});
    EXPECT_EQ(count("ID = 10 AND VALOR = 7"), 1.0);
    EXPECT_EQ(count("ID = 3"), 0.0);
    EXPECT_EQ(r.rowsAffected, 3);
}

TEST_F(DialectBlocks, FailureLeavesNothingDone) {
    EXPECT_THROW(run("BEGIN INSERT INTO velso.itens (ID, NOME) VALUES (10, 'a');"
                     " INSERT INTO velso.itens (ID, NOME) VALUES (1, 'duplicado'); END;"),
                 db::Error);
    EXPECT_EQ(count("ID = 10"), 0.0);
    // the connection goes on normally afterwards, each statement committing by itself
    run("INSERT INTO velso.itens (ID, NOME) VALUES (11, 'b')");
    EXPECT_EQ(count("ID = 11"), 1.0);
}

TEST_F(DialectBlocks, FailingRoutineUndoesTheBlock) {
    EXPECT_THROW(run("BEGIN DELETE FROM velso.itens; VELSO.PKG_VELSO.FALHA; END;"), db::Error);
    EXPECT_EQ(count("1 = 1"), 3.0);
}

TEST_F(DialectBlocks, RollbackUndoesWhatCameBefore) {
    run("BEGIN DELETE velso.itens WHERE ID = 3; ROLLBACK; END;");
    EXPECT_EQ(count("ID = 3"), 1.0);
}

TEST_F(DialectBlocks, ProcedureCallsWithAndWithoutArguments) {
    run("BEGIN VELSO.PKG_VELSO.SET_EMPRESA(:empresa); END;", {param("empresa", 12.0, db::FieldType::Float)});
    EXPECT_EQ(scalar("select VELSO.PKG_VELSO.Get_Empresa EMPRESA from dual").toDouble(), 12.0);
    run("BEGIN velso.pkg_velso.get_empresa; NULL; END;");
    run("BEGIN NULL; END;");
}

TEST_F(DialectBlocks, LayerBlockShapes) {
    // blank-padded lines, a block per statement, COMMIT in a block of its own
    run("BEGIN     \n  DELETE FROM VELSO_VEN.PARAM_REL_IDADE_ESTOQUE; \nEND;      ");
    run("BEGIN INSERT INTO VELSO_VEN.PARAM_REL_IDADE_ESTOQUE (NUMERO_COLUNA, DESCRICAO, VALOR_INICIAL, VALOR_FINAL)"
        " VALUES (:NUMERO_COLUNA, :DESCRICAO, :VALOR_INICIAL, :VALOR_FINAL); END;",
        {param("NUMERO_COLUNA", "1", db::FieldType::String), param("DESCRICAO", "1 - 15", db::FieldType::String),
         param("VALOR_INICIAL", "1", db::FieldType::String), param("VALOR_FINAL", "", db::FieldType::String)});
    run("BEGIN     \n  COMMIT; \nEND;      ");
    const db::ResultSet r = run("SELECT NUMERO_COLUNA, VALOR_INICIAL, VALOR_FINAL FROM velso_ven.param_rel_idade_estoque");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0], QVariant(1.0));
    EXPECT_EQ(r.rows[0][1], QVariant(1.0));
    EXPECT_FALSE(r.rows[0][2].isValid());
}

TEST_F(DialectBlocks, NestedBlockAndTrailingSlash) {
    run("BEGIN BEGIN DELETE velso.itens WHERE ID = 2; END; DELETE velso.itens WHERE ID = 3; END;\n/");
    EXPECT_EQ(count("1 = 1"), 1.0);
}

TEST_F(DialectBlocks, CommitAndRollbackOutsideATransactionAreHarmless) {
    EXPECT_NO_THROW(run("COMMIT"));
    EXPECT_NO_THROW(run("ROLLBACK"));
    EXPECT_NO_THROW(run("commit work"));
}

// Another session that writes the table's file without waiting for the lock.
TEST_F(DialectBlocks, LockTableHoldsOtherWritersOffUntilTheTransactionEnds) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder() + "/velso.db").toUtf8().constData(), &other), SQLITE_OK);
    int id = 60;
    const auto otherWrites = [&] {
        const QByteArray sql = QStringLiteral("INSERT INTO itens (ID, NOME) VALUES (%1, 'outro')").arg(id++).toUtf8();
        return sqlite3_exec(other, sql.constData(), nullptr, nullptr, nullptr) & 0xff;
    };
    const struct { const char* end; int deleted; double left; } cases[] = {{"COMMIT", 3, 0}, {"ROLLBACK", 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        run("LOCK TABLE velso.itens IN EXCLUSIVE MODE");
        EXPECT_EQ(otherWrites(), SQLITE_BUSY);
        run(QStringLiteral("DELETE velso.itens WHERE ID = %1").arg(c.deleted));
        EXPECT_EQ(otherWrites(), SQLITE_BUSY);
        run(c.end);
        EXPECT_EQ(otherWrites(), SQLITE_OK);
        EXPECT_EQ(count(QStringLiteral("ID = %1").arg(c.deleted)), c.left);
    }
    // NOWAIT: refused at once while the other session writes
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    try {
        run("LOCK TABLE velso.itens IN EXCLUSIVE MODE NOWAIT");
        ADD_FAILURE() << "locked while another session writes";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.nativeCode(), 54) << e.message().toStdString();
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    run("LOCK TABLE velso.itens IN ROW EXCLUSIVE MODE NOWAIT");
    run("ROLLBACK");
    sqlite3_close(other);
    for (const char* bad : {"LOCK TABLE velso.itens", "LOCK TABLE IN EXCLUSIVE MODE", "LOCK TABLE velso.itens IN MODE",
                            "LOCK TABLE velso.itens IN ANY MODE", "LOCK TABLE velso.itens IN EXCLUSIVE MODE WAIT"}) {
        SCOPED_TRACE(bad);
        try {
            run(bad);
            ADD_FAILURE() << "accepted";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.nativeCode(), 933);
        }
    }
}

} // namespace
