// TF_RIdadeEstoque: window settings, filter controls in tab order, show and close.
#include "reports/U_RIdadeEstoque.h"

#include "db/Query.h"
#include "db/QueryModel.h"
#include "reports/StockAgeLayout.h"
#include "ui/Focus.h"
#include "ui/Fonts.h"

#include <QStyle>

namespace {

QLabel* captionLabel(QWidget* parent, const char* name, const char* text, const QRect& geometry) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

// The description labels: window font, navy, bold.
QLabel* descriptionLabel(QWidget* parent, const char* name, const char* text, int left, int top, int width) {
    auto* label = captionLabel(parent, name, text, QRect(left, top, width, 13));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ui::navy());
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

TNumEdit* codeEdit(QWidget* parent, const char* name, int left, int top, double value) {
    auto* edit = new TNumEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDecimals(0);
    edit->setShowSeparator(true);
    edit->setValue(value);
    edit->setGeometry(left, top, 71, 21);
    return edit;
}

ui::SpeedButton* searchButton(QWidget* parent, const char* name, int left, int top) {
    auto* button = new ui::SpeedButton(parent, QString::fromLatin1(name), 21, 21);
    button->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    button->setAutoRaise(true);
    button->setGeometry(left, top, 21, 21);
    return button;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption, int left, int top, int width) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(true);
    box->setGeometry(left, top, width, 17);
    return box;
}

} // namespace

TValoresDiasFabricacao* TListaValores::AddObject(const QString& text, std::unique_ptr<TValoresDiasFabricacao> record) {
    Strings << text;
    Objects.push_back(std::move(record));
    return Objects.back().get();
}

TF_RIdadeEstoque::TF_RIdadeEstoque(QWidget* parent) : TF_Print_Form5(parent) {
    setObjectName(QStringLiteral("F_RIdadeEstoque"));
    setWindowTitle(QStringLiteral("EST04 - Relatório de Idade do Estoque"));
    setClientSize(727, 426, false);
    const QString caption = windowTitle();   // the window keeps its own caption in every language
    siLang_F_Print_Form5->add(this, "windowTitle", ui::Texts{caption, caption, caption});

    m_diasFabricacao = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
    Q_DiasFabricacao = m_diasFabricacao.get();
    m_relatorio = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
    Q_Relatorio = m_relatorio.get();
    Q_Relatorio->setCachedUpdates(true);

    buildFilters();
    buildBands();
    // Beside the expired-labels box, under "Sub-Produto", outside the filters' fixed layout;
    // it comes after the band grid in tab order.
    chkGrafico = checkBox(this, "chkGrafico", "Gráfico", 367, 210, 80);
    bindFilterEvents();
    bindBandEvents();
    buildReport();

    // Both toolbar actions run the report; the sender tells them apart.
    B_Visualiza->OnClick = [this](QObject* sender) { B_VisualizaClick(sender); };
    B_Imprime->OnClick = [this](QObject* sender) { B_VisualizaClick(sender); };
}

TF_RIdadeEstoque::~TF_RIdadeEstoque() {
    // The grid's model observes the band query: detach it before the query goes.
    gridDiasFabricacao->setModel(nullptr);
    delete DS_DiasFabricacao;
    DS_DiasFabricacao = nullptr;
}

void TF_RIdadeEstoque::buildFilters() {
    Label1 = captionLabel(this, "Label1", "Empresa", QRect(36, 69, 100, 13));
    edtEmpresa = codeEdit(this, "edtEmpresa", 141, 66, 0);
    btnEmpresa = searchButton(this, "btnEmpresa", 214, 66);
    lblEmpresa = descriptionLabel(this, "lblEmpresa", "<Todas>", 241, 69, 442);

    Label2 = captionLabel(this, "Label2", "Almoxarifado", QRect(36, 93, 100, 13));
    edtAlmoxarifado = codeEdit(this, "edtAlmoxarifado", 141, 90, 0);
    btnAlmoxarifado = searchButton(this, "btnAlmoxarifado", 214, 90);
    lblAlmoxarifadoDescricao = descriptionLabel(this, "lblAlmoxarifadoDescricao", "<Todos>", 241, 95, 412);

    Label3 = captionLabel(this, "Label3", "Linha de Produto", QRect(36, 117, 100, 13));
    edtLinhaProduto = codeEdit(this, "edtLinhaProduto", 141, 114, 0);
    btnLinha = searchButton(this, "btnLinha", 214, 114);
    lblLinha = descriptionLabel(this, "lblLinha", "<Todas>", 241, 118, 404);

    Label4 = captionLabel(this, "Label4", "Produto", QRect(36, 141, 100, 13));
    EdtProduto = new QLineEdit(QStringLiteral("0"), this);
    EdtProduto->setObjectName(QStringLiteral("EdtProduto"));
    EdtProduto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EdtProduto->setGeometry(142, 138, 71, 21);
    sbtPesquisaProduto = searchButton(this, "sbtPesquisaProduto", 215, 137);
    lblProdutoSel = descriptionLabel(this, "lblProdutoSel", "<Todos>", 239, 142, 322);

    Label5 = captionLabel(this, "Label5", "Dias a Vencer", QRect(36, 165, 100, 13));
    edtDiasVencer = codeEdit(this, "edtDiasVencer", 141, 162, 5);

    Label6 = captionLabel(this, "Label6", "Tipo Produto", QRect(36, 191, 100, 13));
    chkTendal = checkBox(this, "chkTendal", "Tendal", 141, 190, 65);
    chkDesossa = checkBox(this, "chkDesossa", "Desossa", 212, 190, 73);
    chkMiudos = checkBox(this, "chkMiudos", "Miúdos", 289, 190, 73);
    chkSubProduto = checkBox(this, "chkSubProduto", "Sub-Produto", 367, 190, 97);
    ckbEtiquetasVencidas = checkBox(this, "ckbEtiquetasVencidas", "Listar Etiquetas Vencidas", 141, 210, 185);

    for (QLabel* caption : {Label1, Label2, Label3, Label4, Label5, Label6})
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TF_RIdadeEstoque::bindFilterEvents() {
    btnEmpresa->OnClick = [this](QObject* sender) { btnEmpresaClick(sender); };
    btnAlmoxarifado->OnClick = [this](QObject* sender) { btnAlmoxarifadoClick(sender); };
    btnLinha->OnClick = [this](QObject* sender) { btnLinhaClick(sender); };
    sbtPesquisaProduto->OnClick = [this](QObject* sender) { sbtPesquisaProdutoClick(sender); };

    edtEmpresa->OnExit = [this](QObject* sender) { edtEmpresaExit(sender); };
    edtEmpresa->OnKeyDown = [this](QObject* s, int& key, Qt::KeyboardModifiers shift) { edtEmpresaKeyDown(s, key, shift); };
    edtAlmoxarifado->OnExit = [this](QObject* sender) { edtAlmoxarifadoExit(sender); };
    edtAlmoxarifado->OnKeyDown = [this](QObject* s, int& key, Qt::KeyboardModifiers shift) {
        edtAlmoxarifadoKeyDown(s, key, shift);
    };
    edtLinhaProduto->OnExit = [this](QObject* sender) { edtLinhaProdutoExit(sender); };
    ui::ControlEvents& produto = ui::ControlEvents::of(EdtProduto);
    produto.OnExit = [this](QObject* sender) { EdtProdutoExit(sender); };
    produto.OnKeyDown = [this](QObject* s, int& key, Qt::KeyboardModifiers shift) { EdtProdutoKeyDown(s, key, shift); };
}

// Loads the bands: reopen the band query, write the default bands into an empty table,
// build ListaValores.
void TF_RIdadeEstoque::FormShow(QObject* Sender) {
    TF_Print_Form5::FormShow(Sender);
    CarregarFaixas();
}

void TF_RIdadeEstoque::FormClose(QObject* Sender, ui::CloseAction& Action) {
    if (m_executando) {   // the run cancels its statement and closes the window when it stops
        m_fechamentoPedido = true;
        Action = ui::CloseAction::caNone;
        return;
    }
    TF_Print_Form5::FormClose(Sender, Action);
    Q_DiasFabricacao->close();
    LiberarListaValores();
}
