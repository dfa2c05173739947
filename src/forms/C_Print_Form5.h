// TF_Print_Form5: base window of every report window. Toolbar (preview, print, export,
// send, exit), the re-entry guard around the preview and print actions, Enter moving
// the focus, the printer dialog and Preview, which shows a report in the preview window.
//
// A concrete report window derives from it and supplies its actions by overriding
// B_VisualizaClick / B_ImprimeClick, or by binding handlers of its own to
// B_Visualiza->OnClick / B_Imprime->OnClick in its constructor. Whatever is bound when
// the window has been built is what the guard runs (create it with ui::createForm).
// Its own FormCreate / FormShow call the base handler first.
//
// The export services (C_Print_Form5_Export.cpp) write a query's rows to a spreadsheet
// and a report to a PDF file; the export dialog runs them on a hidden instance of this
// window. A report window that offers export names its rows and report with
// setExportSource and shows B_Exportar, which then opens the export dialog.
#pragma once

#include "forms/SpreadsheetWriter.h"
#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/Translation.h"

#include <QPrintDialog>
#include <QPrinter>
#include <memory>

namespace db {
class Query;
}
namespace report {
class Report;
}

class TF_Print_Form5 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget* parent = nullptr);
    ~TF_Print_Form5() override;

    QPrintDialog* PrintDialog1;
    ui::Panel* Panel_ToolBar;
    ui::Panel* Panel_TopToolBar;
    ui::ToolBar* ToolBar1;
    ui::SpeedButton* B_Sair;
    ui::SpeedButton* B_Imprime;
    ui::SpeedButton* B_Visualiza;
    ui::Bevel* Bevel_Panel;
    ui::SpeedButton* B_Envia;
    ui::TranslationComponent* siLang_F_Print_Form5;
    ui::SpeedButton* B_Exportar;
    QWidget* ToolButton1;
    TSpreadsheetWriter* XLS;

    // The base actions do nothing; a concrete window supplies its own.
    virtual void B_VisualizaClick(QObject* Sender);
    virtual void B_ImprimeClick(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);        // closes the window
    void ToolButton6Click(QObject* Sender);           // closes the window; bound to nothing
    void B_ConfiguraClick(QObject* Sender);           // shows PrintDialog1; bound to nothing
    // Opens the export dialog for the window's export source; nothing without one.
    virtual void B_ExportarClick(QObject* Sender);

    // Shows `Report` in a new preview window, modally, and frees the window afterwards.
    void Preview(QObject* Sender, report::Report* Report);

    // The guard wrappers bound to B_Visualiza and B_Imprime by FormCreate.
    void ExecutaVisualiza(QObject* Sender);
    void ExecutaImprime(QObject* Sender);

    bool actionRunning() const { return BotaoClicado; }

    // Export services. exportar_relatorio shows the export dialog modally (NumeroTotalColunas:
    // leading fields to export, 0 for all). exportar_excel2 writes the rows with XLS and
    // reports every outcome itself; exportar_pdf and exportar_excel ask before replacing a
    // file and let other errors go on to the caller.
    void exportar_relatorio(db::Query* Q_Registro, report::Report* ppRelatorio, int NumeroTotalColunas);
    void exportar_excel2(db::Query& Q_Registro, const QString& caminho);
    void exportar_pdf(report::Report& ppRelatorio, const QString& caminho);
    void exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas);

protected:
    // The rows and report that B_Exportar exports (not owned; they outlive the window).
    void setExportSource(db::Query* registros, report::Report* relatorio, int colunas = 0);

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void FormKeyPress(QObject* Sender, QChar& Key) override;

private:
    void buildButtons();
    void buildTranslations();
    void runGuarded(const ui::SpeedButton::ClickHandler& action, QObject* sender);
    // Opens a finished spreadsheet for viewing, or warns that nothing could open it.
    void AbrirPlanilha(const QString& caminho);

    std::unique_ptr<QPrinter> m_printer;
    bool BotaoClicado = false;
    ui::SpeedButton::ClickHandler EventoVisualizaFilho;
    ui::SpeedButton::ClickHandler EventoImprimeFilho;
    db::Query* m_exportQuery = nullptr;
    report::Report* m_exportReport = nullptr;
    int m_exportColumns = 0;
};
