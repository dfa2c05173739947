// TF_Print_Form5's export services: the export dialog, the spreadsheet written with the
// window's XLS component, the PDF file of a report, the workbook with fitted column
// widths and detected numbers and dates, and opening a finished spreadsheet. Every file
// goes through the product's file writer, so a failed export never leaves a truncated
// file where a good one stood, and a file made read-only is replaced only when the user
// says so (and stays read-only).
#include "forms/C_Print_Form5.h"

#include "core/SilentAbort.h"
#include "db/Query.h"
#include "files/Target.h"
#include "files/WriteError.h"
#include "format/FormatSettings.h"
#include "forms/FileViewers.h"
#include "forms/U_RelatorioExportar.h"
#include "report/PdfFileDevice.h"
#include "report/Report.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>
#include <optional>

namespace {

const char* const replaceQuestion = "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?";
const char* const exportedMessage = "Relatório exportado com sucesso";

bool askYes(const QString& question) {
    return ui::messageBox(question, QString(), ui::MessageIcon::Warning, ui::MessageButtons::YesNo) == ui::MessageResult::Yes;
}

// True unless `path` names a file the user made read-only and does not want replaced.
bool mayReplaceReadOnly(const QString& path) {
    return !files::isReadOnly(path) ||
           askYes(QString::fromUtf8("O arquivo %1 é somente leitura. Deseja substituí-lo?").arg(QDir::toNativeSeparators(path)));
}

// True when the user lets an existing file at `path` be replaced (or there is none).
bool mayWrite(const QString& path) {
    if (!QFileInfo::exists(path)) return true;
    if (files::isReadOnly(path)) return mayReplaceReadOnly(path);
    return askYes(QString::fromUtf8(replaceQuestion));
}

void tellExported() {
    ui::messageBox(QString::fromUtf8(exportedMessage), QString(), ui::MessageIcon::Information, ui::MessageButtons::Ok);
}

// The application-wide hourglass while a workbook is filled; restored on every exit.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

bool isNumeric(db::FieldType type) { return type == db::FieldType::Float || type == db::FieldType::Integer; }

// A cell of the XLS spreadsheet by the field's type: numbers and date-times as such (null
// as 0), anything else as the field's display text.
void writeTyped(TSpreadsheetWriter& sheet, int row, int column, const db::Field& field) {
    switch (field.dataType()) {
    case db::FieldType::Float: sheet.writeNumber(row, column, field.asFloat()); return;
    case db::FieldType::Integer: sheet.writeNumber(row, column, double(field.asInteger())); return;
    case db::FieldType::DateTime: sheet.writeDateTime(row, column, field.asDateTime().days); return;
    default: sheet.writeText(row, column, field.displayText()); return;
    }
}

// A date in the library's short date format (day/month/four-digit year) and nothing else.
std::optional<double> textToDate(const QString& text) {
    static const QRegularExpression shortDate(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = shortDate.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid()) return std::nullopt;
    return double(db::epochDate().daysTo(date));
}

// A cell of the fitted workbook, by what the field's text reads as: a number, a date,
// else the text itself.
void writeDetected(TSpreadsheetWriter& sheet, int row, int column, const db::Field& field) {
    const QString text = field.asString();
    if (const auto number = formatting::textToFloat(text)) {
        sheet.writeNumber(row, column, isNumeric(field.dataType()) ? field.asFloat() : *number);
    } else if (const auto date = textToDate(text)) {
        sheet.writeDateTime(row, column, field.dataType() == db::FieldType::DateTime ? field.asDateTime().days : *date);
    } else {
        sheet.writeText(row, column, text);
    }
}

// Runs one way of opening a file; an error counts as "could not open".
bool tryOpen(const TFileViewers::Opener& opener, const QString& path) {
    try {
        return opener && opener(path);
    } catch (...) {
        return false;
    }
}

// A column narrower than `length` characters becomes `length` plus `margin` wide.
void fitWidth(TSpreadsheetWriter& sheet, int column, int length, int margin) {
    if (sheet.columnWidth(column) < length) sheet.setColumnWidth(column, length + margin);
}

} // namespace

void TF_Print_Form5::setExportSource(db::Query* registros, report::Report* relatorio, int colunas) {
    m_exportQuery = registros;
    m_exportReport = relatorio;
    m_exportColumns = colunas;
}

void TF_Print_Form5::B_ExportarClick(QObject*) {
    if (m_exportQuery || m_exportReport) exportar_relatorio(m_exportQuery, m_exportReport, m_exportColumns);
}

void TF_Print_Form5::exportar_relatorio(db::Query* Q_Registro, report::Report* ppRelatorio, int NumeroTotalColunas) {
    std::unique_ptr<TF_RelatorioExportar> dialog(ui::createForm<TF_RelatorioExportar>());
    dialog->Q_Registro = Q_Registro;
    dialog->ppRelatorio = ppRelatorio;
    dialog->NumeroTotalColunas = NumeroTotalColunas;
    dialog->ShowModal();
}

void TF_Print_Form5::exportar_excel2(db::Query& Q_Registro, const QString& caminho) {
    if (!mayReplaceReadOnly(caminho)) return;
    try {
        XLS->clearFirstSheet();
        XLS->setFileName(caminho);
        XLS->addSheet();
        XLS->setSheetName(0, QStringLiteral("Relatório"));
        Q_Registro.first();
        for (int column = 0; column < Q_Registro.fieldCount(); ++column)
            XLS->writeText(0, column, Q_Registro.field(column).displayLabel());
        int row = 0;
        while (!Q_Registro.eof()) {
            ++row;
            for (int column = 0; column < Q_Registro.fieldCount(); ++column)
                writeTyped(*XLS, row, column, Q_Registro.field(column));
            Q_Registro.next();
        }
        XLS->save(caminho);
    } catch (const core::SilentAbort&) {
        throw;
    } catch (const core::LocalFailure&) {
        throw;   // the file could not be written: the error window says where and why
    } catch (...) {
        ui::messageBox(QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice."),
                       QString(), ui::MessageIcon::Information, ui::MessageButtons::Ok);
        return;
    }
    const ui::MessageResult answer =
        ui::messageBox(QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"),
                       QStringLiteral(".:: Processo Concluído ::."), ui::MessageIcon::Confirmation, ui::MessageButtons::YesNo);
    if (answer == ui::MessageResult::Yes) AbrirPlanilha(XLS->fileName());
}

void TF_Print_Form5::exportar_pdf(report::Report& ppRelatorio, const QString& caminho) {
    if (!mayWrite(caminho)) return;
    report::PdfFileDevice(caminho).print(ppRelatorio.generate());   // throws files::WriteError when the file could not be written
    tellExported();
}

void TF_Print_Form5::exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas) {
    if (!mayWrite(caminho)) return;
    TSpreadsheetWriter workbook(nullptr);
    const int columns = NumeroTotalColunas == 0 ? Q_Registro.fieldCount() : NumeroTotalColunas;
    Q_Registro.first();
    {
        const WaitCursor hourglass;
        for (int row = 1; !Q_Registro.eof(); ++row) {
            for (int column = 0; column < columns; ++column) {
                const db::Field& field = Q_Registro.field(column);
                if (row == 1) {
                    const QString label = field.displayLabel();
                    fitWidth(workbook, column, int(label.size()), 3);
                    workbook.writeText(0, column, label);
                }
                if (!field.isNull()) fitWidth(workbook, column, int(field.asString().size()), 10);
                writeDetected(workbook, row, column, field);
            }
            Q_Registro.next();
        }
    }
    workbook.save(caminho);
    tellExported();
}

void TF_Print_Form5::AbrirPlanilha(const QString& caminho) {
    const QString path = QFileInfo(caminho).absoluteFilePath();
    const TFileViewers& viewers = fileViewers();
    if (tryOpen(viewers.desktop, path) || tryOpen(viewers.libreOffice, path)) return;
    ui::messageBox(QString::fromUtf8("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                                     "Verifique se algum destes softwares estão instalado!"),
                   QString::fromUtf8(".:: Advertência ::."), ui::MessageIcon::Warning, ui::MessageButtons::Ok);
}
