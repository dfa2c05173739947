// The test host: the stand-in database with the host's own connection on it (see
// StandInFixture.h), and the library loaded with dlopen for each test and unloaded
// (after LibExit) at its end. The library's own connection settings
// point at the same database through the environment, as an installation's would.
#pragma once

#include "LoadedLibrary.h"
#include "StandInFixture.h"

#include "db/Database.h"
#include "db/Session.h"
#include "ui/LanguageDispatcher.h"

#include <QMessageBox>
#include <QTimer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace hosttest {

using erp::testing::kRolePassword;
inline const QString kReportTitle = QStringLiteral("EST04 - Relatório de Idade do Estoque");

struct HandOverRow {
    QString name;
    double order;
    std::optional<QString> value;   // nullopt: NULL
};

// What a host sees of the library: the library's layers are its own (linked into it with
// hidden symbols), so the host observes them only through Qt, which both share.

// A message box that the library showed.
struct ShownMessage {
    QMessageBox::Icon icon;
    QString text;
    int buttons;     // how many buttons it offered
};

// Message boxes shown while alive, each answered with its accepting button.
struct MessageLog {
    MessageLog();
    ~MessageLog();
    std::vector<ShownMessage> shown;
};

// Windows shown modally while alive, each closed at once: their titles, and the text of
// the message field of the error window.
struct ModalLog {
    ModalLog();
    ~ModalLog();
    QStringList titles;
    QStringList errorTexts;
};

// Errors reported to the user while alive: by the error window, or in an error message
// box when the error window cannot translate them.
struct ErrorLog {
    MessageLog messages;
    ModalLog modals;
    QStringList texts() const {
        QStringList all = modals.errorTexts;
        for (const ShownMessage& message : messages.shown)
            if (message.icon == QMessageBox::Critical) all << message.text;
        return all;
    }
};

// Watches the host's event loop while the library holds it in a modal window: each
// message box or modal window goes to the logs alive and is closed. One that no log
// expects fails the test and is closed too, so no test hangs.
class ModalWatcher : public QObject {
public:
    ModalWatcher();
    ~ModalWatcher() override;
    static ModalWatcher* current();

    std::vector<MessageLog*> messageLogs;
    std::vector<ModalLog*> modalLogs;

private:
    void poll();
    QTimer m_timer;
};

class HostFixture : public erp::testing::StandInFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    void loadLibrary();
    void exitAndUnload();                  // LibExit, then dlclose
    LoadedLibrary& library() { return *m_library; }

    // DBSync with the host's connection handle (or another one).
    void sync() { sync(m_hostHandle); }
    void sync(void* handle) { m_library->DBSync(reinterpret_cast<void*>(0x5A5A), handle, reinterpret_cast<void*>(0xA5A5)); }
    void openReport(std::uintptr_t modal) { m_library->Ex_F_RIdadeEstoque(reinterpret_cast<void*>(0x77), modal); }

    // Rows of the hand-over table, written on the host's session.
    void writeHandOver(const std::vector<HandOverRow>& rows);
    // First column of the first row of a statement on the host's session (null if none).
    QVariant hostScalar(const QString& sql);

    // The library's database "Data_Base" (null when not registered).
    static db::Database* dataBase() { return db::Session::instance().findDatabase(QStringLiteral("Data_Base")); }
    static QStringList dataBaseParams() { return dataBase()->params().lines(); }
    // The session's language as the host sees it: the library puts Qt's own texts in it.
    static int language();
    // The object names of the library's windows that exist now ("F_..."), sorted.
    static QStringList libraryWindows();
    // The library's report windows that exist now (top-level widgets with its caption).
    static int reportWindows();

    std::unique_ptr<LoadedLibrary> m_library;
    std::unique_ptr<ModalWatcher> m_watcher;
};

} // namespace hosttest
