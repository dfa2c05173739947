// TF_EtiquetasFaixa: controls, opening the list, printing and exporting it.
#include "reports/U_EtiquetasFaixa.h"

#include "db/Query.h"
#include "db/QueryModel.h"
#include "forms/ScreenPreviewDevice.h"
#include "forms/ToolbarStrip.h"
#include "forms/U_RelatorioExportar.h"
#include "reports/EtiquetasFaixaLayout.h"
#include "ui/DockLayout.h"

#include <QHeaderView>
#include <iterator>

namespace {

struct ColunaGrade {
    const char* field;
    const char* titulo;
    const char* formato;   // display format of the field; empty: its own
    int largura;
};

const ColunaGrade kColunas[] = {
    {"SEQUENCIAL_ETIQUETA", "Etiqueta", "", 90},
    {"CODIGO_ALMOXARIFADO", "Almoxarifado", "", 90},
    {"DATA_PRODUCAO", "Produção", "dd/mm/yyyy", 90},
    {"DATA_VALIDADE", "Validade", "dd/mm/yyyy", 90},
    {"DIAS_PRODUCAO", "Idade (dias)", "#,0", 80},
    {"PESO", "Peso (kg)", "#,0.000", 90},
};

QLabel* faixaDeTexto(QWidget* parent, const QString& name, int altura) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setContentsMargins(8, 0, 8, 0);
    label->resize(parent->width(), altura);
    return label;
}

} // namespace

TF_EtiquetasFaixa::TF_EtiquetasFaixa(QWidget* parent) : TF_Consult_Form5(parent) {
    setObjectName(QStringLiteral("F_EtiquetasFaixa"));
    setWindowTitle(QStringLiteral("Etiquetas da Faixa"));
    setClientSize(620, 420, true);
    B_Localiza->setVisible(false);
    b_detalhe->setVisible(false);
    b_imprime->OnClick = [this](QObject* sender) { b_imprimeClick(sender); };
    B_Exportar = addToolbarButton(ToolBar1, "B_Exportar", "&Exportar", "Exportar para Excel ou PDF", true);
    B_Exportar->OnClick = [this](QObject* sender) { B_ExportarClick(sender); };

    m_etiquetas = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
    Q_Etiquetas = m_etiquetas.get();
    Q_Etiquetas->sql().setLines(reports::StatementEtiquetasFaixa());
    m_layout = std::make_unique<reports::EtiquetasFaixaLayout>(*Q_Etiquetas);

    lblCelula = faixaDeTexto(this, QStringLiteral("lblCelula"), 24);
    lblTotais = faixaDeTexto(this, QStringLiteral("lblTotais"), 24);
    QFont negrito = lblTotais->font();
    negrito.setBold(true);
    lblTotais->setFont(negrito);

    gridEtiquetas = new QTableView(this);
    gridEtiquetas->setObjectName(QStringLiteral("gridEtiquetas"));
    DS_Etiquetas = new db::QueryModel(*Q_Etiquetas, this);
    std::vector<db::QueryColumn> colunas;
    for (const ColunaGrade& c : kColunas)
        colunas.push_back(db::QueryColumn{QLatin1String(c.field), QString::fromUtf8(c.titulo), 0, true, false});
    DS_Etiquetas->setColumns(colunas);
    gridEtiquetas->setModel(DS_Etiquetas);
    gridEtiquetas->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridEtiquetas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridEtiquetas->verticalHeader()->setVisible(false);
    // Widths on the view: a width hint of the model would leave the titles no height.
    for (int i = 0; i < int(std::size(kColunas)); ++i) gridEtiquetas->setColumnWidth(i, kColunas[i].largura);

    auto* dock = static_cast<ui::DockLayout*>(layout());
    dock->addDocked(lblCelula, ui::Dock::Top);
    dock->addDocked(lblTotais, ui::Dock::Bottom);
    dock->addDocked(gridEtiquetas, ui::Dock::Client);
}

TF_EtiquetasFaixa::~TF_EtiquetasFaixa() {
    // The grid's model observes the list's query: detach it before the query goes.
    gridEtiquetas->setModel(nullptr);
    delete DS_Etiquetas;
    DS_Etiquetas = nullptr;
}

void TF_EtiquetasFaixa::Abrir(const reports::FiltrosIdadeEstoque& filtros, const reports::CelulaIdadeEstoque& celula,
                              const QString& descricao) {
    Q_Etiquetas->close();
    reports::BindEtiquetasFaixa(*Q_Etiquetas, filtros, celula);
    Q_Etiquetas->open();
    for (const ColunaGrade& c : kColunas) {
        db::Field& field = Q_Etiquetas->fieldByName(QLatin1String(c.field));
        field.setDisplayLabel(QString::fromUtf8(c.titulo));
        if (*c.formato) field.setDisplayFormat(QLatin1String(c.formato));
    }
    lblCelula->setText(descricao);
    m_layout->setDescricao(descricao);
    lblTotais->setText(reports::TotaisEtiquetas(Quantidade(), PesoTotal()));
}

int TF_EtiquetasFaixa::Quantidade() const { return Q_Etiquetas->active() ? Q_Etiquetas->recordCount() : 0; }

double TF_EtiquetasFaixa::PesoTotal() const { return Q_Etiquetas->active() ? reports::PesoEtiquetas(*Q_Etiquetas) : 0.0; }

report::Report& TF_EtiquetasFaixa::ppEtiquetas() { return m_layout->ppEtiquetas(); }

void TF_EtiquetasFaixa::b_imprimeClick(QObject*) { TScreenPreviewDevice(this).print(ppEtiquetas().generate()); }

void TF_EtiquetasFaixa::B_ExportarClick(QObject*) {
    std::unique_ptr<TF_RelatorioExportar> dialog(ui::createForm<TF_RelatorioExportar>(this));
    dialog->Q_Registro = Q_Etiquetas;
    dialog->ppRelatorio = &ppEtiquetas();
    dialog->ShowModal();
}
