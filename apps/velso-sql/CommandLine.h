// The command line of velso-sql: what to do (create a folder, add a user, run
// statements) and with which settings. Parsing fails with UsageError, never exits.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

namespace velsosql {

class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// A parameter given with --param or --param-text, in command-line order.
struct ParamSetting {
    QString name;             // without the colon
    QString value;
    bool alwaysText = false;  // --param-text
};

// Where statements come from, in command-line order.
struct ScriptSource {
    enum Kind { Inline, File, StandardInput } kind = Inline;
    QString text;             // the statement (Inline) or the file's path (File)
};

struct CommandLine {
    bool help = false;
    QString folder;                          // --db
    bool init = false;                       // --init
    std::optional<qint64> demoBoxes;         // --demo N
    quint64 seed = 1;                        // --seed S
    QString user;                            // --user
    std::optional<QString> password;         // --password (else the environment)
    QString addUser;                         // --add-user
    QString role;                            // --role (with --add-user)
    std::optional<QString> rolePassword;     // --role-password (else the environment)
    std::vector<int> companies;              // --company (with --add-user)
    std::vector<ParamSetting> params;
    std::vector<ScriptSource> scripts;
    QString printStatement;                  // --print-statement NAME
    bool table = false;                      // --table: aligned columns instead of CSV
};

// Parses the arguments after the program name. Throws UsageError.
CommandLine parseCommandLine(const QStringList& arguments);

// The --help text.
QString helpText();

} // namespace velsosql
