// The application object: exception dispatch, pending messages, owned windows.
#include "ui/Application.h"
#include "core/SilentAbort.h"

#include "ui/MessageBoxes.h"

#include <QCoreApplication>
#include <QDebug>
#include <utility>

namespace ui {

namespace {

Application* g_instance = nullptr;

} // namespace

Application& Application::instance() {
    if (!g_instance) g_instance = new Application;
    return *g_instance;
}

void Application::destroyInstance() {
    if (!g_instance) return;
    g_instance->releaseOwned();
    delete std::exchange(g_instance, nullptr);
}

Application::Application() { setObjectName(QStringLiteral("Application")); }

void Application::setOnException(ExceptionHandler handler) { m_onException = std::move(handler); }

void Application::handleException(QObject* sender, std::exception_ptr error) noexcept {
    auto dispatch = [&](const ExceptionHandler& handler) {
        try {
            std::rethrow_exception(error);
        } catch (const core::SilentAbort&) {
        } catch (const std::exception& e) {
            handler(sender, e);
        } catch (...) {
            handler(sender, std::runtime_error("Unknown exception"));
        }
    };
    try {
        dispatch(m_onException ? m_onException : ExceptionHandler(&Application::showException));
    } catch (...) {
        // The handler failed: show its own error with the default handler.
        error = std::current_exception();
        try {
            dispatch(&Application::showException);
        } catch (...) {
            qWarning("ui::Application: the default exception handler failed");
        }
    }
}

void Application::showException(QObject*, const std::exception& error) {
    messageBox(errorText(error), QString(), MessageIcon::Error, MessageButtons::Ok);
}

void Application::processMessages() { QCoreApplication::processEvents(); }

void Application::adopt(QObject* object) {
    if (object) m_owned.emplace_back(object);
}

void Application::releaseOwned() {
    auto owned = std::move(m_owned);
    m_owned.clear();
    for (auto& object : owned) delete object.data();
}

std::vector<QObject*> Application::owned() const {
    std::vector<QObject*> out;
    for (const auto& object : m_owned)
        if (object) out.push_back(object.data());
    return out;
}

QString errorText(const std::exception& error) {
    // Every error type of the library keeps its text as UTF-8 in what().
    return QString::fromUtf8(error.what());
}

} // namespace ui
