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
#include "ui/MessageBoxes.h"
#include "ui/Modal.h"

#include <QPlainTextEdit>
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

// Message boxes shown while alive, each answered with OK.
struct MessageLog {
    std::vector<ui::MessageRequest> shown;
    ui::MessageResponderScope scope{[this](const ui::MessageRequest& request) {
        shown.push_back(request);
        return ui::MessageResult::Ok;
    }};
};

// Windows shown modally while alive, each closed at once: their titles, and the text of
// the message field of the error window.
struct ModalLog {
    QStringList titles;
    QStringList errorTexts;
    ui::ModalResponderScope scope{[this](QDialog& dialog) {
        titles << dialog.windowTitle();
        if (dialog.objectName() == QLatin1String("F_Erro"))
            if (auto* memo = dialog.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))) errorTexts << memo->toPlainText();
    }};
};

// Errors reported to the user while alive: by the error window, or in an error message
// box when the error window cannot translate them.
struct ErrorLog {
    MessageLog messages;
    ModalLog modals;
    QStringList texts() const {
        QStringList all = modals.errorTexts;
        for (const ui::MessageRequest& request : messages.shown)
            if (request.icon == ui::MessageIcon::Error) all << request.text;
        return all;
    }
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
    static int language();
    // The library's report windows that exist now (top-level widgets with its caption).
    static int reportWindows();

    std::unique_ptr<LoadedLibrary> m_library;
};

} // namespace hosttest
