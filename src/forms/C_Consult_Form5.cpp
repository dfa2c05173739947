// TF_Consult_Form5: tool bar buttons, the locate handler and re-sorting by a column title.
#include "forms/C_Consult_Form5.h"

#include "db/QueryModel.h"
#include "forms/ToolbarStrip.h"
#include "ui/ErrorRouting.h"
#include "ui/Focus.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include <stdexcept>

namespace {

// Left to right after the divider that follows B_Sair.
const TToolbarButtonDef<TF_Consult_Form5> toolbarButtons[] = {
    {&TF_Consult_Form5::B_Localiza, "B_Localiza", "&Localizar", "Localiza um registro", true},
    {&TF_Consult_Form5::b_detalhe, "b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado", true},
    {&TF_Consult_Form5::b_imprime, "b_imprime", "&Imprime", "Imprimir os dados da consulta", true},
    {&TF_Consult_Form5::b_grafico, "b_grafico", "&Gráfico", "Exibir o gráfico da consulta", false},
};

const QString orderByMarker = QStringLiteral("/* Clausula ORDER BY */");
const QString whereMarker = QStringLiteral("/* Clausula WHERE */");

// The field shown in `column` of a grid over `model`.
QString fieldNameOf(const db::QueryModel& model, int column) {
    const std::vector<db::QueryColumn>& configured = model.columns();
    if (!configured.empty()) {
        if (column < 0 || size_t(column) >= configured.size()) throw std::out_of_range("No such grid column");
        return configured[size_t(column)].fieldName;
    }
    return model.query()->field(column).fieldName();
}

QString quotedIdentifier(QString name) {
    name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowTitle(QStringLiteral("F_Consult_Form5"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    B_Sair->setHint(QStringLiteral("Fechar a janela"));

    ToolBar1->addDivider(QStringLiteral("ToolButton1"), 8);
    ToolButton1 = ToolBar1->findChild<QWidget*>(QStringLiteral("ToolButton1"));
    addToolbarButtons(*this, ToolBar1, toolbarButtons);
    B_Localiza->OnClick = [this](QObject* sender) { B_LocalizaClick(sender); };

    m_printer = std::make_unique<QPrinter>();
    PrintDialog1 = new QPrintDialog(m_printer.get(), this);
    PrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));
}

TF_Consult_Form5::~TF_Consult_Form5() = default;

void TF_Consult_Form5::B_LocalizaClick(QObject*) { ui::clearActiveControl(this); }

void TF_Consult_Form5::CliqueTitulo(QTableView* grid, int column) {
    const BusyCursor busy;
    auto* model = grid ? dynamic_cast<db::QueryModel*>(grid->model()) : nullptr;
    if (!model || !model->query()) throw std::invalid_argument("The grid shows no query");
    db::Query& query = *model->query();
    const QString fieldName = fieldNameOf(*model, column);

    db::SqlLines& sql = query.sql();
    const int marker = sql.lastIndexContaining(orderByMarker);
    if (marker >= 0)
        sql.remove(marker, sql.count() - marker);
    else
        sql.add(whereMarker);
    sql.add(orderByMarker);
    sql.add(QStringLiteral("ORDER BY ") + quotedIdentifier(fieldName));
    query.open();
}

void TF_Consult_Form5::bindTitleClick(QTableView* grid) {
    grid->horizontalHeader()->setSectionsClickable(true);
    ui::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, grid](int column) { CliqueTitulo(grid, column); });
}
