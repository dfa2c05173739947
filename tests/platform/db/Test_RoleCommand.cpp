// The role command built from settings: plain role names and quotable passwords pass,
// anything that could change the command is refused before any SQL exists.
#include "db/dialect/RoleCommand.h"
#include "db/Error.h"

#include <gtest/gtest.h>

namespace {

struct RoleCase {
    const char* name;
    const char* role;
    const char* password;
    const char* expected;   // null: refused
};

TEST(RoleCommand, BuildsOnlyFromSafeNamesAndPasswords) {
    const RoleCase cases[] = {
        {"plain", "VELSO_USER", "Segredo1", "SET ROLE VELSO_USER IDENTIFIED BY \"Segredo1\""},
        {"lower_case_name_folds", "velso_user", "x", "SET ROLE VELSO_USER IDENTIFIED BY \"x\""},
        {"symbols_in_password", "R$1#", "a b;c'--", "SET ROLE R$1# IDENTIFIED BY \"a b;c'--\""},
        {"accented_password", "VELSO_USER", "Ação2024", "SET ROLE VELSO_USER IDENTIFIED BY \"Ação2024\""},
        {"name_with_blank", "VELSO USER", "x", nullptr},
        {"name_injection", "VELSO_USER IDENTIFIED BY x; DROP", "x", nullptr},
        {"name_starts_with_digit", "1ROLE", "x", nullptr},
        {"quoted_name", "\"VELSO_USER\"", "x", nullptr},
        {"name_too_long", "R234567890123456789012345678901", "x", nullptr},
        {"empty_name", "", "x", nullptr},
        {"password_with_quote", "VELSO_USER", "ab\" ; DROP TABLE t --", nullptr},
        {"password_with_newline", "VELSO_USER", "ab\ncd", nullptr},
        {"empty_password", "VELSO_USER", "", nullptr},
        {"password_too_long", "VELSO_USER", "p234567890123456789012345678901", nullptr},
    };
    for (const auto& c : cases) {
        const QString role = QString::fromUtf8(c.role), password = QString::fromUtf8(c.password);
        if (c.expected) {
            EXPECT_EQ(db::dialect::setRoleCommand(role, password), QString::fromUtf8(c.expected)) << c.name;
            continue;
        }
        try {
            db::dialect::setRoleCommand(role, password);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().startsWith("ORA-0193") || e.message().startsWith("ORA-01979")) << c.name;
            if (!password.isEmpty()) {
                EXPECT_FALSE(e.message().contains(password)) << c.name;
            }
        }
    }
}

} // namespace
