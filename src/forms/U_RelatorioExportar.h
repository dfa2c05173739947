// TF_RelatorioExportar: the export dialog. The user picks the format ("Excel" or "PDF")
// and the file path, and "Salvar" runs the matching export service on a hidden report
// print window that the dialog owns; the dialog stays open for further saves. The file
// dialog's default extension follows the chosen format, and a PDF path gets ".pdf"
// added unless it already ends so.
#pragma once

#include "forms/C_Consult_Form5.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <memory>

class TF_Print_Form5;
namespace db {
class Query;
}
namespace report {
class Report;
}

class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    QLabel* Label1;
    QComboBox* cxComboFormaExportar;
    QLabel* Label11;
    QLineEdit* caminho;
    ui::SpeedButton* b_arquivo;
    QFileDialog* SaveDialog1;

    // Set by exportar_relatorio before showing; not owned.
    db::Query* Q_Registro = nullptr;          // rows for "Excel"
    report::Report* ppRelatorio = nullptr;    // report for "PDF"
    int NumeroTotalColunas = 0;               // handed over; the dialog does not use it

    // The hidden window the export services run on; lives as long as the dialog.
    TF_Print_Form5* F_Print_Form5() const { return m_printForm.get(); }

    void b_arquivoClick(QObject* Sender);
    void B_LocalizaClick(QObject* Sender) override;   // "Salvar"

    // The path the PDF format writes for the text of `caminho`.
    static QString pdfPath(const QString& typed);

protected:
    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;

private:
    void buildControls();
    std::unique_ptr<TF_Print_Form5> m_printForm;
};
