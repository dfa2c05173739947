// The accounting inconsistencies window: toolbar, grid with its footer count, the
// listing statement, the company and period texts, and printing (layout in
// U_ProcessarContabilizacaoInconsistencia_Relatorio.cpp).
#include "accounting/U_ProcessarContabilizacaoInconsistencia.h"

#include "database/U_VELSO.h"
#include "db/Query.h"
#include "db/QueryModel.h"
#include "format/FormatSettings.h"
#include "printer/PrinterDevice.h"
#include "querypipeline/QueryPipeline.h"
#include "report/Report.h"
#include "ui/Application.h"
#include "ui/DockLayout.h"
#include "ui/Fonts.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace {

const QStringList kSqlInconsistencia = {
    QStringLiteral("select i.*,"),
    QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
    QStringLiteral("  from velso_fis.inconsistencia_contabilizacao i"),
    QStringLiteral("order by i.data,"),
    QStringLiteral("         i.especie"),
    QStringLiteral(" "),
};

// The grid's columns in order; the last takes the rest of the width.
const std::vector<db::QueryColumn> kColunas = {
    {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 76},
    {QStringLiteral("DATA"), QStringLiteral("Data"), 74},
    {QStringLiteral("CHAVE"), QStringLiteral("Chave"), 69},
    {QStringLiteral("ESPECIE"), QStringLiteral("Espécie"), 126},
    {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento"), 146},
    {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 0},
};

QString dataCurta(const db::DateTime& data) { return formatting::dateToText(data.toQDateTime().date()); }

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(
    ConfiguracaoInconsistencia configuracao, QWidget* parent)
    : TF_Single_Form5(parent), m_configuracao(std::move(configuracao)) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setClientSize(885, 560, true);

    ToolBar1->addDivider(QStringLiteral("ToolButton1"), 8);
    ToolButton1 = ToolBar1->findChild<QWidget*>(QStringLiteral("ToolButton1"));
    B_Imprime = new ui::SpeedButton(ToolBar1, QStringLiteral("B_Imprime"));
    B_Imprime->setCaption(QStringLiteral("&Imprime"));
    B_Imprime->setHint(QStringLiteral("Imprimir o relatório"));
    B_Imprime->setToolbarLook();
    ToolBar1->addControl(B_Imprime);
    B_Imprime->OnClick = [this](QObject* sender) { B_ImprimeClick(sender); };

    Q_Inconsistencia = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
    Q_Inconsistencia->sql().setLines(kSqlInconsistencia);
    CriarGrade();
    CriarRelatorio();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() {
    // The grid's model observes the query: it goes first.
    cxGrid1DBTableView1->setModel(nullptr);
    delete DS_Inconsistencia;
}

void TF_ProcessarContabilizacaoInconsistencia::CriarGrade() {
    cxGrid1 = new QWidget(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto* coluna = new QVBoxLayout(cxGrid1);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);

    // A table view of the grid family: row selection, no tree decoration, and Enter
    // moves on to the next control like in any field (it is not a data grid).
    cxGrid1DBTableView1 = new QTreeView(cxGrid1);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setRootIsDecorated(false);
    cxGrid1DBTableView1->setItemsExpandable(false);
    cxGrid1DBTableView1->setUniformRowHeights(true);
    cxGrid1DBTableView1->setAlternatingRowColors(false);
    cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    QHeaderView* cabecalho = cxGrid1DBTableView1->header();
    cabecalho->setDefaultAlignment(Qt::AlignCenter);
    cabecalho->setStretchLastSection(true);
    cabecalho->setSectionsMovable(false);

    DS_Inconsistencia = new db::QueryModel(*Q_Inconsistencia);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    DS_Inconsistencia->setColumns(kColunas);
    DS_Inconsistencia->setErrorHandler(
        [this](std::exception_ptr error) { ui::Application::instance().handleException(this, error); });
    cxGrid1DBTableView1->setModel(DS_Inconsistencia);
    for (int i = 0; i + 1 < int(kColunas.size()); ++i) cxGrid1DBTableView1->setColumnWidth(i, kColunas[i].width);
    coluna->addWidget(cxGrid1DBTableView1, 1);

    // The footer line, a strip under the rows; the count sits under the first column.
    auto* rodape = new QFrame(cxGrid1);
    rodape->setObjectName(QStringLiteral("cxGrid1Footer"));
    rodape->setFrameShape(QFrame::StyledPanel);
    rodape->setFixedHeight(20);
    cxGrid1DBTableView1Footer = new QLabel(rodape);
    cxGrid1DBTableView1Footer->setObjectName(QStringLiteral("cxGrid1DBTableView1Footer"));
    cxGrid1DBTableView1Footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    coluna->addWidget(rodape);

    connect(DS_Inconsistencia, &QAbstractItemModel::modelReset, this, [this] { AtualizarRodape(); });
    connect(DS_Inconsistencia, &QAbstractItemModel::rowsInserted, this, [this] { AtualizarRodape(); });
    connect(DS_Inconsistencia, &QAbstractItemModel::rowsRemoved, this, [this] { AtualizarRodape(); });
    connect(cabecalho, &QHeaderView::sectionResized, this, [this] { AlinharRodape(); });
    AtualizarRodape();
    AlinharRodape();

    // The grid fills the window below the toolbar.
    if (auto* janela = dynamic_cast<ui::DockLayout*>(layout())) janela->addDocked(cxGrid1, ui::Dock::Client);
}

void TF_ProcessarContabilizacaoInconsistencia::AtualizarRodape() {
    const int linhas = Q_Inconsistencia->active() ? Q_Inconsistencia->recordCount() : 0;
    cxGrid1DBTableView1Footer->setText(formatting::formatPattern(QStringLiteral("Total:,0"), linhas));
}

void TF_ProcessarContabilizacaoInconsistencia::AlinharRodape() {
    const int esquerda = cxGrid1DBTableView1->frameWidth();
    cxGrid1DBTableView1Footer->setGeometry(esquerda, 0, cxGrid1DBTableView1->columnWidth(0) - 4, 18);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject* Sender) {
    Q_Inconsistencia->open();
    TF_Single_Form5::FormCreate(Sender);
    sEmpresaContabil = NomeEmpresa(EmpresaAtual());
    // Both are the server's date of the moment: the period reads as one day written twice.
    const QString inicio = dataCurta(DataServidor());
    const QString fim = dataCurta(DataServidor());
    sPeriodoContabil = inicio + QStringLiteral(" a ") + fim;
}

void TF_ProcessarContabilizacaoInconsistencia::ReabrirListagem() {
    Q_Inconsistencia->close();
    Q_Inconsistencia->open();
}

bool TF_ProcessarContabilizacaoInconsistencia::ListagemVazia() const {
    return !Q_Inconsistencia->active() || Q_Inconsistencia->isEmpty();
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject*) {
    Relatorio->setAuthor(UsuarioSessao());
    report::PrinterDevice().print(Relatorio->generate());
}

std::unique_ptr<ListagemInconsistencias> CriarProcessarContabilizacaoInconsistencia() {
    return std::unique_ptr<ListagemInconsistencias>(ui::createForm<TF_ProcessarContabilizacaoInconsistencia>());
}
