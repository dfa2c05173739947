// Errors of the embedded driver: Oracle texts and codes leading the message, the
// original statement attached, and never a password in either.
#include "DialectFixture.h"

using namespace dialecttest;

namespace {

// driverCode: SQLite's extended result code (0 when the translator refused the statement
// before SQLite saw it); driverStart: the start of SQLite's own text.
struct ErrorCase {
    const char* name;
    QString sql;
    QString messageStart;
    int code;
    int driverCode;
    QString driverStart;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

const ErrorCase errorCases[] = {
    {"no_such_table", "SELECT * FROM velso.nada", "ORA-00942: table or view does not exist", 942, SQLITE_ERROR, "no such table: VELSO.NADA"},
    {"no_such_column", "SELECT xpto FROM DUAL", "ORA-00904: \"XPTO\": invalid identifier", 904, SQLITE_ERROR, "no such column: XPTO"},
    {"no_such_qualified_column", "SELECT d.xpto FROM DUAL d", "ORA-00904: \"D\".\"XPTO\": invalid identifier", 904, SQLITE_ERROR, "no such column: D.XPTO"},
    {"syntax", "SELECT FROM DUAL", "ORA-00936: missing expression", 936, 0, ""},
    {"is_without_null", "SELECT 1 FROM DUAL WHERE X IS", "ORA-00908: missing NULL keyword", 908, 0, ""},
    {"unbound", "SELECT NVL(:ausente, 'nulo') R FROM DUAL", "ORA-01008: not all variables bound", 1008, 0, ""},
    {"not_a_statement", "FOO BAR", "ORA-00900: invalid SQL statement", 900, 0, ""},
    {"missing_parenthesis", "SELECT (1 FROM DUAL", "ORA-00907: missing right parenthesis", 907, 0, ""},
    {"unterminated_literal", "SELECT 'abc FROM DUAL", "ORA-01756: quoted string not properly terminated", 1756, 0, ""},
    {"unique_constraint", "INSERT INTO velso.itens (ID, NOME) VALUES (1, 'x')", "ORA-00001: unique constraint (ITENS.ID) violated", 1, SQLITE_CONSTRAINT_PRIMARYKEY, "UNIQUE constraint failed: "},
    {"not_null", "INSERT INTO velso.itens (ID) VALUES (9)", "ORA-01400: cannot insert NULL into (ITENS.NOME)", 1400, SQLITE_CONSTRAINT_NOTNULL, "NOT NULL constraint failed: "},
    {"empty_text_is_null_on_insert", "INSERT INTO velso.itens (ID, NOME) VALUES (9, '')", "ORA-01400: cannot insert NULL into (ITENS.NOME)", 1400, SQLITE_CONSTRAINT_NOTNULL, "NOT NULL constraint failed: "},
    {"invalid_number", "SELECT TO_NUMBER('abc') FROM DUAL", "ORA-01722: invalid number", 1722, SQLITE_ERROR, "ORA-01722: invalid number"},
    {"invalid_number_in_decode", "SELECT DECODE('x', 1, 'a') FROM DUAL", "ORA-01722: invalid number", 1722, SQLITE_ERROR, "ORA-01722: invalid number"},
    {"routine_raises_oracle_error", "SELECT VELSO.PKG_VELSO.FALHA FROM DUAL", "ORA-20001: Empresa nao permitida", 20001, SQLITE_ERROR, "ORA-20001: Empresa nao permitida"},
    {"unknown_package_function", "SELECT velso.pkg_x.nada(1) FROM DUAL", "ORA-00904: \"VELSO\".\"PKG_X\".\"NADA\": invalid identifier", 904, 0, ""},
    {"unknown_procedure_in_block", "BEGIN VELSO.SET_NLS_PARAMETERS; END;", "ORA-06550: line 1, column 7:\nPLS-00201: identifier 'VELSO.SET_NLS_PARAMETERS' must be declared", 6550, 0, ""},
    {"parent_key_not_found", "INSERT INTO velso_ven.sublinha VALUES (2, 99)", "ORA-02291: integrity constraint violated - parent key not found", 2291, SQLITE_CONSTRAINT_FOREIGNKEY, "FOREIGN KEY constraint failed"},
    {"child_record_found", "DELETE velso_ven.linha WHERE sequencial_linha = 20", "ORA-02292: integrity constraint violated - child record found", 2292, SQLITE_CONSTRAINT_FOREIGNKEY, "FOREIGN KEY constraint failed"},
    {"too_many_values", "INSERT INTO velso.itens (ID, NOME) VALUES (9, 'a', 3)", "ORA-00913: too many values", 913, SQLITE_ERROR, "3 values for 2 columns"},
};

class DialectErrors : public DialectFixture, public testing::WithParamInterface<ErrorCase> {};

TEST_P(DialectErrors, CarryOracleTextCodeAndStatement) {
    const ErrorCase& c = GetParam();
    try {
        run(c.sql);
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().startsWith(c.messageStart)) << e.message().toStdString();
        EXPECT_EQ(e.nativeCode(), c.code);
        EXPECT_EQ(e.statement(), c.sql);
        EXPECT_EQ(e.driverCode(), c.driverCode);
        if (c.driverStart.isEmpty()) EXPECT_TRUE(e.driverMessage().isEmpty()) << e.driverMessage().toStdString();
        else EXPECT_TRUE(e.driverMessage().startsWith(c.driverStart)) << e.driverMessage().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Oracle, DialectErrors, testing::ValuesIn(errorCases),
                         [](const testing::TestParamInfo<ErrorCase>& row) { return std::string(row.param.name); });

// What callers act on is the kind of failure, whatever its number.
TEST(ErrorCategory, FollowsTheOracleNumber) {
    using db::ErrorCategory;
    const std::pair<int, ErrorCategory> cases[] = {
        {1017, ErrorCategory::Connection}, {12154, ErrorCategory::Connection}, {942, ErrorCategory::Statement},
        {1008, ErrorCategory::Statement},  {1, ErrorCategory::Constraint},      {2292, ErrorCategory::Constraint},
        {54, ErrorCategory::Busy},         {1031, ErrorCategory::Denied},       {16000, ErrorCategory::Denied},
        {20001, ErrorCategory::Other},     {0, ErrorCategory::Other},
    };
    for (const auto& [code, category] : cases)
        EXPECT_EQ(int(db::Error("x", code).category()), int(category)) << code;
}

class DialectSecrets : public DialectFixture {
protected:
    // Runs `sql`, expects an error and checks that `secret` appears nowhere in it.
    db::Error expectErrorWithout(const QString& sql, const QString& secret) {
        try {
            run(sql);
        } catch (const db::Error& e) {
            EXPECT_FALSE(e.message().contains(secret)) << e.message().toStdString();
            EXPECT_FALSE(e.statement().contains(secret)) << e.statement().toStdString();
            EXPECT_FALSE(QString::fromUtf8(e.what()).contains(secret));
            return e;
        }
        ADD_FAILURE() << "no error";
        return db::Error("");
    }
};

TEST_F(DialectSecrets, SetRoleEnablesTheRoleThroughTheExtension) {
    run("SET ROLE VELSO_USER IDENTIFIED BY \"Segredo1\"");
    EXPECT_EQ(m_extension->m_enabled, "VELSO_USER");
    m_extension->m_enabled.clear();
    run("set role velso_user identified by Segredo1");
    EXPECT_EQ(m_extension->m_enabled, "VELSO_USER");
}

TEST_F(DialectSecrets, WrongRolePasswordNeverShowsThePassword) {
    const db::Error quoted = expectErrorWithout("SET ROLE VELSO_USER IDENTIFIED BY \"Errada99\"", "Errada99");
    EXPECT_EQ(quoted.nativeCode(), 1979);
    EXPECT_EQ(quoted.statement(), "SET ROLE VELSO_USER IDENTIFIED BY ***");
    expectErrorWithout("SET ROLE VELSO_USER IDENTIFIED BY Errada99", "Errada99");
    expectErrorWithout("SET ROLE OUTRO IDENTIFIED BY Errada99", "Errada99");
}

TEST_F(DialectSecrets, MalformedStatementsWithPasswordsAreMasked) {
    expectErrorWithout("SET ROLE VELSO_USER IDENTIFIED BY Errada99 extra", "Errada99");
    expectErrorWithout("ALTER USER ana IDENTIFIED BY Errada99", "Errada99");
    expectErrorWithout("SET ROLE VELSO_USER IDENTIFIED BY 'Errada99", "Errada99");
}

TEST_F(DialectSecrets, WithoutExtensionTheRoleDoesNotExist) {
    db::sqlite::setExtension(nullptr);
    m_connection = db::sqlite::openFolder(folder());   // a connection keeps the extension it opened with
    const db::Error e = expectErrorWithout("SET ROLE VELSO_USER IDENTIFIED BY Segredo1", "Segredo1");
    EXPECT_EQ(e.nativeCode(), 1919);
}

} // namespace
