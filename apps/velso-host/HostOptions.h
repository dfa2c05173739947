// Command line of velso-host.
#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace velsohost {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct HostOptions {
    bool help = false;
    QString database;          // --db, or VELSO_DEMO_DB
    QString user;              // --user, or VELSO_USER_NAME
    QString password;          // VELSO_PASSWORD (or --password)
    int company = 1;           // --company
    int language = 1;          // --language 1|2|3
    QStringList params;        // --param NAME=VALUE, in order
    bool modeless = false;     // --modeless
    bool openReport = false;   // --open-report
    QString library;           // --library, or VELSO_EST04_LIBRARY; empty: the plug-in folder beside the program
    QString screenshot;        // --screenshot FILE: save the screen and quit
};

// Throws UsageError for an unknown option, a missing value or a value out of range.
HostOptions parseOptions(const QStringList& arguments);

QString helpText();

} // namespace velsohost
