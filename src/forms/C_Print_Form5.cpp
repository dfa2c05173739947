// TF_Print_Form5: window settings, components, guard and handlers.
#include "forms/C_Print_Form5.h"
#include "core/SilentAbort.h"

#include "forms/ToolbarStrip.h"
#include "db/Error.h"
#include "ui/Application.h"
#include "ui/Focus.h"
#include "ui/Keys.h"
#include "ui/Modal.h"

TF_Print_Form5::TF_Print_Form5(QWidget* parent) : ui::Form(parent) {
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowTitle(QStringLiteral("Relatorio"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setClientSize(481, 199, false);
    applyFormLook(this, Qt::black);
    setKeyPreview(true);

    m_printer = std::make_unique<QPrinter>();
    PrintDialog1 = new QPrintDialog(m_printer.get(), this);
    PrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));
    PrintDialog1->setOption(QAbstractPrintDialog::PrintPageRange, true);
    PrintDialog1->setOption(QAbstractPrintDialog::PrintToFile, true);   // as every print of the product

    const TToolbarStrip strip = buildToolbarStrip(this);
    Panel_ToolBar = strip.Panel_ToolBar;
    Panel_TopToolBar = strip.Panel_TopToolBar;
    ToolBar1 = strip.ToolBar1;
    Bevel_Panel = strip.Bevel_Panel;
    buildButtons();
    XLS = new TSpreadsheetWriter(this);
    siLang_F_Print_Form5 = new ui::TranslationComponent(this);
    siLang_F_Print_Form5->setObjectName(QStringLiteral("siLang_F_Print_Form5"));
    buildTranslations();
}

TF_Print_Form5::~TF_Print_Form5() = default;

namespace {
// Left to right, as the tool bar shows them.
const TToolbarButtonDef<TF_Print_Form5> toolbarButtons[] = {
    {&TF_Print_Form5::B_Visualiza, "B_Visualiza", "&Visualiza", "Exibir o relatório em vídeo", true},
    {&TF_Print_Form5::B_Imprime, "B_Imprime", "&Imprime", "Imprimir o relatório", true},
    {&TF_Print_Form5::B_Exportar, "B_Exportar", "E&xportar", "Exportar", false},
    {&TF_Print_Form5::B_Envia, "B_Envia", "&Envia", "Enviar E-mail", false},
    {&TF_Print_Form5::B_Sair, "B_Sair", "&Sair", "Fechar a janela", true},
};
} // namespace

void TF_Print_Form5::buildButtons() {
    addToolbarButtons(*this, ToolBar1, toolbarButtons);
    ToolBar1->addDivider(QStringLiteral("ToolButton1"), 8);
    ToolButton1 = ToolBar1->findChild<QWidget*>(QStringLiteral("ToolButton1"));
    B_Visualiza->OnClick = [this](QObject* sender) { B_VisualizaClick(sender); };
    B_Imprime->OnClick = [this](QObject* sender) { B_ImprimeClick(sender); };
    B_Sair->OnClick = [this](QObject* sender) { B_SairClick(sender); };
    B_Exportar->OnClick = [this](QObject* sender) { B_ExportarClick(sender); };
}

void TF_Print_Form5::buildTranslations() {
    const auto t = [](const char* pt, const char* es, const char* en) {
        return ui::Texts{QString::fromUtf8(pt), QString::fromUtf8(es), QString::fromUtf8(en)};
    };
    ui::TranslationComponent* lang = siLang_F_Print_Form5;
    lang->add(this, "windowTitle", t("Relatorio", "Reporte", "Report"));
    lang->add(B_Visualiza, "text", t("&Visualiza", "&Ver", "&View"));
    lang->add(B_Imprime, "text", t("&Imprime", "&Imprime", "&Print"));
    lang->add(B_Envia, "text", t("&Envia", "&Envia", "&Send"));
    lang->add(B_Sair, "text", t("&Sair", "&Salir", "E&xit"));
    lang->add(B_Visualiza, "toolTip", t("Exibir o relatório em vídeo", "Vea el informe en video", "View the report on video"));
    lang->add(B_Imprime, "toolTip", t("Imprimir o relatório", "Imprimir el informe", "Print the report"));
    lang->add(B_Envia, "toolTip", t("Enviar E-mail", "Enviar correo", "Send E-mail"));
    lang->add(B_Sair, "toolTip", t("Fechar a janela", "Cierre la ventana", "Close the window"));
}

void TF_Print_Form5::FormCreate(QObject* Sender) {
    ui::Form::FormCreate(Sender);
    ui::Application::instance().processMessages();
    EventoVisualizaFilho = B_Visualiza->OnClick;
    EventoImprimeFilho = B_Imprime->OnClick;
    B_Visualiza->OnClick = [this](QObject* sender) { ExecutaVisualiza(sender); };
    B_Imprime->OnClick = [this](QObject* sender) { ExecutaImprime(sender); };
    BotaoClicado = false;
}

void TF_Print_Form5::FormShow(QObject* Sender) { ui::Form::FormShow(Sender); }

void TF_Print_Form5::FormKeyPress(QObject* Sender, QChar& Key) {
    ui::Form::FormKeyPress(Sender, Key);
    ui::enterMovesFocus(this, Key);
}

void TF_Print_Form5::B_VisualizaClick(QObject*) {}
void TF_Print_Form5::B_ImprimeClick(QObject*) {}
void TF_Print_Form5::B_SairClick(QObject*) { close(); }
void TF_Print_Form5::ToolButton6Click(QObject*) { close(); }
void TF_Print_Form5::B_ConfiguraClick(QObject*) { ui::showModal(*PrintDialog1); }

void TF_Print_Form5::ExecutaVisualiza(QObject* Sender) { runGuarded(EventoVisualizaFilho, Sender); }
void TF_Print_Form5::ExecutaImprime(QObject* Sender) { runGuarded(EventoImprimeFilho, Sender); }

// The focused control's exit check runs first; if it aborts, so does the action. A click
// while an action runs is dropped silently. The flag is reset also when the action fails.
void TF_Print_Form5::runGuarded(const ui::SpeedButton::ClickHandler& action, QObject* sender) {
    ui::clearActiveControl(this);
    if (BotaoClicado) throw core::SilentAbort();
    BotaoClicado = true;
    try {
        if (action) action(sender);
    } catch (...) {
        BotaoClicado = false;
        throw;
    }
    BotaoClicado = false;
}
