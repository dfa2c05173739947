// The demo host's main window: a menu entry and a button that open the stock age report
// through the library, and a line saying on which session the host runs.
#pragma once

#include <QMainWindow>
#include <functional>

namespace velsohost {

class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    // openReport calls the library's entry point; closing the window ends the application.
    HostWindow(const QString& session, const QString& mode, std::function<void()> openReport);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> m_openReport;
};

} // namespace velsohost
