// The test host's database, connection and library.
#include "HostFixture.h"

#include "db/sqlite/SqliteExtension.h"
#include "db/ServerClock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <QWidget>
#include <algorithm>

namespace hosttest {

namespace {
ModalWatcher* g_watcher = nullptr;

template <class Log>
void enlist(std::vector<Log*> ModalWatcher::*logs, Log* log) {
    if (g_watcher) (g_watcher->*logs).push_back(log);
}
template <class Log>
void delist(std::vector<Log*> ModalWatcher::*logs, Log* log) {
    if (g_watcher) std::erase(g_watcher->*logs, log);
}

// Answers a message box as a user accepting it would, else closes it.
void answer(QMessageBox& box) {
    for (QAbstractButton* button : box.buttons()) {
        const QMessageBox::ButtonRole role = box.buttonRole(button);
        if (role == QMessageBox::AcceptRole || role == QMessageBox::YesRole) {
            button->click();
            return;
        }
    }
    box.reject();
}
} // namespace

MessageLog::MessageLog() { enlist(&ModalWatcher::messageLogs, this); }
MessageLog::~MessageLog() { delist(&ModalWatcher::messageLogs, this); }
ModalLog::ModalLog() { enlist(&ModalWatcher::modalLogs, this); }
ModalLog::~ModalLog() { delist(&ModalWatcher::modalLogs, this); }

ModalWatcher::ModalWatcher() {
    g_watcher = this;
    connect(&m_timer, &QTimer::timeout, this, &ModalWatcher::poll);
    m_timer.start(5);
}

ModalWatcher::~ModalWatcher() { g_watcher = nullptr; }

ModalWatcher* ModalWatcher::current() { return g_watcher; }

void ModalWatcher::poll() {
    QWidget* window = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        if (messageLogs.empty()) ADD_FAILURE() << "unexpected message box: " << box->text().toStdString();
        for (MessageLog* log : messageLogs) log->shown.push_back({box->icon(), box->text(), int(box->buttons().size())});
        answer(*box);
    } else if (auto* dialog = qobject_cast<QDialog*>(window)) {
        if (modalLogs.empty()) ADD_FAILURE() << "unexpected modal window: " << dialog->windowTitle().toStdString();
        for (ModalLog* log : modalLogs) {
            log->titles << dialog->windowTitle();
            if (dialog->objectName() == QLatin1String("F_Erro"))
                if (auto* memo = dialog->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))) log->errorTexts << memo->toPlainText();
        }
        dialog->reject();
    }
}

void HostFixture::SetUp() {
    ASSERT_NO_FATAL_FAILURE(StandInFixture::SetUp());
    qputenv("VELSO_SERVER_NAME", m_folder.toUtf8());
    qputenv("VELSO_ROLE_PASSWORD", kRolePassword.toUtf8());
    // Without an application of the host's there is no event loop to watch.
    if (QCoreApplication::instance()) m_watcher = std::make_unique<ModalWatcher>();
    loadLibrary();
}

void HostFixture::TearDown() {
    if (m_library && m_library->loaded()) exitAndUnload();
    m_library.reset();
    m_watcher.reset();
    db::setClockOffsetDays(0);
    qunsetenv("VELSO_SERVER_NAME");
    qunsetenv("VELSO_ROLE_PASSWORD");
    StandInFixture::TearDown();
}

void HostFixture::loadLibrary() {
    m_library = std::make_unique<LoadedLibrary>();
    ASSERT_TRUE(m_library->loaded()) << m_library->error();
    ASSERT_TRUE(m_library->error().empty()) << m_library->error();
}

void HostFixture::exitAndUnload() {
    m_library->LibExit();
    m_library->unload();
}

void HostFixture::writeHandOver(const std::vector<HandOverRow>& rows) {
    for (const HandOverRow& row : rows) {
        std::vector<db::BoundParam> params = {
            {QStringLiteral("n"), db::FieldType::String, row.name},
            {QStringLiteral("o"), db::FieldType::Float, row.order},
            {QStringLiteral("v"), db::FieldType::String, row.value ? QVariant(*row.value) : QVariant()},
        };
        m_hostConnection->execute(
            QStringLiteral("INSERT INTO velso.velso_session (name, n_value, c_value) VALUES (:n, :o, :v)"), params);
    }
}

QVariant HostFixture::hostScalar(const QString& sql) {
    const db::ResultSet result = m_hostConnection->execute(sql, {});
    return result.rows.empty() || result.rows.front().empty() ? QVariant() : result.rows.front().front();
}

int HostFixture::language() {
    const QString save = QCoreApplication::translate("QFileDialog", "&Save");
    if (save == QLatin1String("&Salvar")) return ui::Portuguese;
    if (save == QLatin1String("&Guardar")) return ui::Spanish;
    return save == QLatin1String("&Save") ? ui::English : 0;
}

QStringList HostFixture::libraryWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList names;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName().startsWith(QLatin1String("F_"))) names << widget->objectName();
    names.sort();
    return names;
}

int HostFixture::reportWindows() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowTitle() == kReportTitle) ++count;
    return count;
}

} // namespace hosttest
