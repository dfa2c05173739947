// The demo host's main window.
#include "HostWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace velsohost {

namespace {
const char* const kReportCaption = "EST04 - Relatório de Idade do Estoque";
}

HostWindow::HostWindow(const QString& session, const QString& mode, std::function<void()> openReport)
    : m_openReport(std::move(openReport)) {
    setWindowTitle(QStringLiteral("VELSO ERP - Estoque (host de demonstração)"));
    QMenu* menu = menuBar()->addMenu(QStringLiteral("&Relatórios"));
    menu->addAction(QString::fromUtf8(kReportCaption), this, [this] { m_openReport(); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("&Sair"), this, &QWidget::close);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* button = new QPushButton(QString::fromUtf8(kReportCaption), central);
    connect(button, &QPushButton::clicked, this, [this] { m_openReport(); });
    layout->addWidget(button);
    layout->addWidget(new QLabel(QStringLiteral("Sessão: %1\nJanela do relatório: %2").arg(session, mode), central));
    layout->addStretch();
    setCentralWidget(central);
    resize(520, 180);
}

void HostWindow::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    // Modeless report windows may still be open; the host ends with its main window.
    if (event->isAccepted()) QApplication::quit();
}

} // namespace velsohost
