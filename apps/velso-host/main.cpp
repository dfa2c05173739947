// velso-host: the demo host of the stock age report library. See HostOptions.cpp
// (helpText) for what it does.
#include "HostOptions.h"
#include "HostSession.h"
#include "HostWindow.h"
#include "PluginLibrary.h"

#include "db/Error.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <memory>

namespace {

// Saves the screen a moment after start (and after the report window opened), then quits.
void scheduleScreenshot(const QString& file) {
    QTimer::singleShot(1500, qApp, [file] {
        const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(file, "PNG");
        if (!saved) QTextStream(stderr) << "velso-host: cannot save " << file << "\n";
        QApplication::exit(saved ? 0 : 1);
    });
}

int run(QApplication& app, const velsohost::HostOptions& options) {
    velsohost::HostSession session(options);
    const QString path = options.library.isEmpty() ? velsohost::PluginLibrary::defaultPath() : options.library;
    velsohost::PluginLibrary library(path);
    session.writeHandOver(options);
    library.DBSync(session.handle());

    const bool modal = !options.modeless;
    velsohost::HostWindow window(session.description(), modal ? QStringLiteral("modal") : QStringLiteral("não modal"),
                                 [&library, modal] { library.Ex_F_RIdadeEstoque(modal); });
    window.show();
    app.setQuitOnLastWindowClosed(false);
    if (!options.screenshot.isEmpty()) scheduleScreenshot(options.screenshot);
    if (options.openReport) QTimer::singleShot(0, &window, [&library, modal] { library.Ex_F_RIdadeEstoque(modal); });
    const int status = app.exec();
    library.exitAndUnload();
    return status;
}

} // namespace

// The options are read before the QApplication exists: help and option errors need no
// display, and a QApplication without one aborts the process.
int main(int argc, char** argv) {
    QTextStream err(stderr);
    try {
        QStringList arguments;
        for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
        const velsohost::HostOptions options = velsohost::parseOptions(arguments);
        if (options.help) {
            QTextStream(stdout) << velsohost::helpText();
            return 0;
        }
        QApplication app(argc, argv);
        return run(app, options);
    } catch (const velsohost::UsageError& e) {
        err << "velso-host: " << e.what() << " (see --help)\n";
    } catch (const db::Error& e) {
        err << "velso-host: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "velso-host: " << QString::fromUtf8(e.what()) << "\n";
    }
    return 1;
}
