// Load routine, LibExit and unload routine of the library, and the state they share.
#include "host/LoadRoutine.h"

#include "accounting/U_ProcessarContabilizacaoInconsistencia.h"
#include "database/U_Datamodule_Library.h"
#include "fonts/Substitutes.h"
#include "forms/U_Erro.h"
#include "lifetime/Shutdown.h"
#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaGlobal5Report.h"
#include "ui/Application.h"
#include "ui/Lifetime.h"

#include <QApplication>
#include <cstdio>
#include <stdexcept>

namespace host {

namespace {

// Plain values only: they must be valid before any constructor and after every destructor
// of the library has run.
bool g_loaded = false;                       // every load step ran
bool g_exited = false;                       // LibExit ran

void createErrorWindow() {
    F_Erro = ui::createForm<TF_Erro>();
    F_Erro->CriarListagem = CriarProcessarContabilizacaoInconsistencia;   // its accounting path
    ui::Application::instance().adopt(F_Erro);
}

void freeErrorWindow() {
    TF_Erro* window = F_Erro;
    F_Erro = nullptr;
    delete window;
}

void createDataModule() {
    DataModule_Library = new TDataModule_Library;
    ui::Application::instance().adopt(DataModule_Library);
}

void freeDataModule() {
    TDataModule_Library* module = DataModule_Library;
    DataModule_Library = nullptr;
    delete module;
}

// The component library's finalisation: nothing of the library may handle an error once
// its objects are gone, so the application object's handler becomes the default again.
void finalise() { ui::Application::instance().setOnException({}); }

void report(const char* where, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velso_est04: %s: %s\n", where, e.what());
    } catch (...) {
        std::fprintf(stderr, "velso_est04: %s: unknown error\n", where);
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        ui::Application::instance().handleException(nullptr, error);
}

} // namespace

const std::vector<LoadStep>& loadSteps() {
    static const std::vector<LoadStep> steps = {
        {"F_PesquisaGlobal", [] { createF_PesquisaGlobal(ui::Application::instance()); }, freeF_PesquisaGlobal},
        {"F_PesquisaGlobal2", [] { createF_PesquisaGlobal2(ui::Application::instance()); }, freeF_PesquisaGlobal2},
        {"F_PesquisaGlobal5", [] { createF_PesquisaGlobal5(ui::Application::instance()); }, freeF_PesquisaGlobal5},
        {"F_PesquisaGlobal5Report", [] { createF_PesquisaGlobal5Report(ui::Application::instance()); },
         freeF_PesquisaGlobal5Report},
        {"F_Erro", createErrorWindow, freeErrorWindow},
        {"DataModule_Library", createDataModule, freeDataModule},
    };
    return steps;
}

void ensureApplication() {
    if (ui::ensureQApplication()) return;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw std::runtime_error("The host's application object cannot show windows");
}

void runLoadRoutine() {
    try {
        ensureApplication();
        fonts::installReportSubstitutes();
        for (const LoadStep& step : loadSteps()) step.create();
        // The short date format of the library's own format settings is "dd/mm/yyyy"
        // always (formatting::shortDateFormat); the host's locale is left as it is.
        g_loaded = true;
    } catch (...) {
        report("load", std::current_exception());
    }
}

void runLibExit() {
    for (const LoadStep& step : loadSteps()) step.free();
    finalise();
    g_exited = true;
}

void runUnloadRoutine() {
    const bool applicationAlive = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (!g_exited) {
        std::fputs("Need call dxFinalize before free library!\n", stderr);
        // Windows and the connection can be released only while the application lives.
        if (applicationAlive) runLibExit();
    }
    // The platform's own state goes with the library, so that a library loaded again in
    // this process starts clean: the windows the application object still owns (modeless
    // report windows), the application object, the language dispatcher, the QApplication
    // when the library made it, and the library's databases and driver settings.
    lifetime::shutdown();
    g_loaded = false;
    g_exited = false;
}

void checkLoaded() {
    if (g_exited) throw std::runtime_error("The library has been finalised (LibExit)");
    if (!g_loaded) throw std::runtime_error("The library did not load completely");
}

} // namespace host
