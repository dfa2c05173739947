// TF_RelatorioExportar: controls, the file dialog and the "Salvar" action.
#include "forms/U_RelatorioExportar.h"

#include "forms/C_Print_Form5.h"
#include "ui/Modal.h"
#include "ui/MessageBoxes.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <stdexcept>

namespace {
enum Format { Excel = 0, Pdf = 1 };

// A label placed at its left and top, as wide as its text.
QLabel* placedLabel(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->adjustSize();
    label->move(left, top);
    return label;
}
} // namespace

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent) : TF_Consult_Form5(parent) {
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    setClientSize(489, 168, true);
    B_Localiza->setCaption(QStringLiteral("&Salvar"));
    B_Localiza->setHint(QStringLiteral("Salvar"));
    b_detalhe->setVisible(false);
    b_imprime->setVisible(false);
    buildControls();
}

TF_RelatorioExportar::~TF_RelatorioExportar() = default;

void TF_RelatorioExportar::buildControls() {
    Label1 = placedLabel(this, "Label1", QStringLiteral("Formato"), 24, 78);
    cxComboFormaExportar = new QComboBox(this);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    cxComboFormaExportar->setGeometry(75, 74, 219, 21);

    Label11 = placedLabel(this, "Label11", QStringLiteral("Caminho"), 23, 108);
    caminho = new QLineEdit(this);
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setGeometry(75, 104, 331, 21);
    setTabOrder(cxComboFormaExportar, caminho);

    b_arquivo = new ui::SpeedButton(this, QStringLiteral("b_arquivo"), 20, 22);
    b_arquivo->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    b_arquivo->move(412, 103);
    b_arquivo->OnClick = [this](QObject* sender) { b_arquivoClick(sender); };

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);   // replacing is the export's question
    SaveDialog1->setDefaultSuffix(QStringLiteral("xlsx"));
}

void TF_RelatorioExportar::FormCreate(QObject* Sender) {
    TF_Consult_Form5::FormCreate(Sender);
    m_printForm.reset(ui::createForm<TF_Print_Form5>());
}

void TF_RelatorioExportar::FormShow(QObject* Sender) {
    TF_Consult_Form5::FormShow(Sender);
    cxComboFormaExportar->setCurrentIndex(Excel);
}

// The dialog opens where "Caminho" points, with its name filled in, and offers the chosen
// format's files first; with no path typed it opens in the home folder.
void TF_RelatorioExportar::b_arquivoClick(QObject*) {
    const bool pdf = cxComboFormaExportar->currentIndex() == Pdf;
    SaveDialog1->setDefaultSuffix(pdf ? QStringLiteral("pdf") : QStringLiteral("xlsx"));
    const QString formato = pdf ? QStringLiteral("Documento PDF (*.pdf)") : QStringLiteral("Planilha Excel (*.xlsx)");
    SaveDialog1->setNameFilters({formato, QStringLiteral("Todos os arquivos (*)")});
    SaveDialog1->selectNameFilter(formato);
    const QString typed = caminho->text().trimmed();
    const QFileInfo alvo(typed);
    const QDir pasta = typed.isEmpty() ? QDir::home() : alvo.absoluteDir();
    SaveDialog1->setDirectory(pasta.exists() ? pasta : QDir::home());
    QString nome = typed.isEmpty() || typed.endsWith(QLatin1Char('/')) ? QString() : alvo.fileName();
    // A name typed for the other format gets this format's extension.
    const QString outra = pdf ? QStringLiteral(".xlsx") : QStringLiteral(".pdf");
    if (nome.endsWith(outra, Qt::CaseInsensitive))
        nome = nome.left(nome.size() - outra.size()) + QLatin1Char('.') + SaveDialog1->defaultSuffix();
    SaveDialog1->selectFile(nome);
    if (ui::showModal(*SaveDialog1) != QDialog::Accepted) return;
    const QStringList chosen = SaveDialog1->selectedFiles();
    if (!chosen.isEmpty()) caminho->setText(chosen.first());
}

QString TF_RelatorioExportar::pdfPath(const QString& typed) {
    return typed.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? typed : typed + QStringLiteral(".pdf");
}

void TF_RelatorioExportar::B_LocalizaClick(QObject* Sender) {
    TF_Consult_Form5::B_LocalizaClick(Sender);
    if (caminho->text().isEmpty()) {
        ui::messageBox(QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"), QString(),
                       ui::MessageIcon::Information, ui::MessageButtons::Ok);
        caminho->setFocus();
        return;
    }
    if (cxComboFormaExportar->currentIndex() == Excel) {
        if (!Q_Registro) throw std::invalid_argument("Não há registros para exportar.");
        m_printForm->exportar_excel2(*Q_Registro, caminho->text());
    } else {
        if (!ppRelatorio) throw std::invalid_argument("Não há relatório para exportar.");
        m_printForm->exportar_pdf(*ppRelatorio, pdfPath(caminho->text()));
    }
}
