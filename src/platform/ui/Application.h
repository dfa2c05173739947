// The library's application object: owner of the windows that live from load to unload,
// holder of the handler of unhandled exceptions (OnException), and the place where the
// pending window messages are processed. It is not the QApplication: the host may have
// its own, and the library creates one only when there is none (ui/Lifetime.h).
// Made on first use; ui::shutdown frees it with the windows it owns, and the next use
// makes a fresh one.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <vector>

namespace ui {

class Application : public QObject {
    Q_OBJECT
public:
    // Handler of an exception that escaped a window's event: the object through which it
    // was dispatched (may be null) and the exception.
    using ExceptionHandler = std::function<void(QObject* sender, const std::exception& error)>;

    static Application& instance();
    // Frees the windows it owns and the object itself (ui::shutdown's part). Idempotent.
    static void destroyInstance();

    // The handler of unhandled exceptions; the default shows the error text in an error
    // message box. Setting an empty handler restores the default.
    void setOnException(ExceptionHandler handler);
    const ExceptionHandler& onException() const { return m_onException; }

    // Hands an exception to OnException. A SilentAbort is dropped here. Never throws: an
    // exception raised by the handler itself goes to the default handler, and one raised
    // there is dropped.
    void handleException(QObject* sender, std::exception_ptr error) noexcept;

    // The default handler: an error message box with the exception's text.
    static void showException(QObject* sender, const std::exception& error);

    // Lets the application process the window messages that are pending.
    void processMessages();

    // Windows and objects owned by the application object: freed by releaseOwned (in the
    // order they were adopted) unless their owner freed them before.
    void adopt(QObject* object);
    void releaseOwned();
    std::vector<QObject*> owned() const;

private:
    Application();
    ExceptionHandler m_onException;
    std::vector<QPointer<QObject>> m_owned;
};

// The text of an exception as the user reads it (the database's text of a db::Error).
QString errorText(const std::exception& error);

} // namespace ui
