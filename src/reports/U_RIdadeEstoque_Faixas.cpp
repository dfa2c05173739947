// TF_RIdadeEstoque: the manufacturing-day bands. The band query Q_DiasFabricacao keeps
// its edits in memory; the grid edits the first and last day of each band, every post is
// checked against the other bands (FaixaCadastrada), and btnAlterar writes the whole set
// back to VELSO_VEN.PARAM_REL_IDADE_ESTOQUE, which every user of the database shares.
//
// The grid stays on a row whose post is refused until the user mends it or cancels it
// with Esc. The save commits the grid's editor before it asks anything.
//
// The save locks the table, compares the stored set with the set this window loaded and
// writes only when no other user changed it meanwhile; the delete and the inserts are one
// anonymous block that commits: a fault anywhere in it leaves the stored bands as they
// were. A save that cannot get the table, or finds it changed, is told to the user and
// leaves the edits in memory. The default bands go in with one statement that checks the
// table is empty, so two first loads at once store them once.
#include "reports/U_RIdadeEstoque.h"

#include "core/SilentAbort.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/QueryModel.h"
#include "ui/Application.h"
#include "ui/ErrorRouting.h"
#include "ui/MessageBoxes.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

const char* const kStatementFaixas[] = {
    "SELECT tmp.*",
    "  FROM (SELECT pp.descricao,",
    "               pp.valor_inicial,",
    "               pp.valor_final,",
    "               nvl(numero_coluna, row_number() over(ORDER BY pp.valor_inicial)) linha",
    "          FROM velso_ven.param_rel_idade_estoque pp) tmp",
    " ORDER BY tmp.linha ASC",
};

struct FaixaPadrao {
    const char* descricao;
    int inicial, final;
};
const FaixaPadrao kFaixasPadrao[] = {
    {"1 - 15", 1, 15},   {"16 - 25", 16, 25}, {"26 - 35", 26, 35},
    {"36 - 45", 36, 45}, {"46 - 65", 46, 65}, {"Acima de 65 Dias", 66, 9999},
};

const char* const kTabela = "VELSO_VEN.PARAM_REL_IDADE_ESTOQUE";

// A band set as the band query reads it: per row LINHA, DESCRICAO and the two days.
using ConjuntoFaixas = std::vector<QVariantList>;

ConjuntoFaixas conjuntoDe(db::Query& query) {
    std::vector<int> columns;
    for (const char* name : {"LINHA", "DESCRICAO", "VALOR_INICIAL", "VALOR_FINAL"})
        columns.push_back(query.fieldByName(QLatin1String(name)).index());
    ConjuntoFaixas rows;
    for (int row = 0; row < query.recordCount(); ++row) {
        QVariantList values;
        for (int column : columns) values << query.valueAt(row, column);
        rows.push_back(values);
    }
    return rows;
}

void executar(const QString& statement) {
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().add(statement);
    query.execSQL();
}

// The band table locked for this session's save until the save's block commits, or until
// this goes. By then the transaction holds nothing of the save (the block committed, undid
// its own part, or never ran), so the commit that ends it only frees the table.
class TabelaBloqueada {
public:
    TabelaBloqueada() { executar(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(QLatin1String(kTabela))); }
    ~TabelaBloqueada() {
        try {
            executar(QStringLiteral("COMMIT"));
        } catch (...) {   // a lost connection has ended the transaction already
        }
    }
    TabelaBloqueada(const TabelaBloqueada&) = delete;
    TabelaBloqueada& operator=(const TabelaBloqueada&) = delete;
};

// Band limits are whole days: the grid's editor takes digits only (empty clears).
class WholeDaysDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), line));
            line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        m_editor = editor;
        return editor;
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        if (editor == m_editor) m_editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }
    // Hands the open editor's text to the model as leaving the cell does; false when no
    // editor is open.
    bool commitOpenEditor() {
        if (!m_editor) return false;
        emit commitData(m_editor);
        return true;
    }

private:
    mutable QPointer<QWidget> m_editor;
};

// The grid's keys that add or remove a row (Insert, Ctrl+Delete, Down on the last row)
// reach the band query, whose handlers refuse them. Esc outside an editor cancels the
// row in edit, as Esc in the editor does.
class GridRowKeys : public QObject {
public:
    GridRowKeys(QTableView* grid, db::Query* query) : QObject(grid), m_grid(grid), m_query(query) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        std::function<void()> action;
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier)
            action = [this] { m_query->insert(); };
        else if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier)
            action = [this] { m_query->deleteRecord(); };
        else if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier && m_query->active() &&
                 m_query->recNo() == m_query->recordCount())
            action = [this] { m_query->append(); };
        else if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && m_query->editing())
            action = [this] { m_query->cancel(); };
        if (!action) return false;
        ui::guarded(action, m_grid);
        return true;
    }

private:
    QTableView* m_grid;
    db::Query* m_query;
};

} // namespace

void TF_RIdadeEstoque::buildBands() {
    gpDiasFabricacao = new QGroupBox(QStringLiteral("Dias Fabricação"), this);
    gpDiasFabricacao->setObjectName(QStringLiteral("gpDiasFabricacao"));
    gpDiasFabricacao->setGeometry(72, 234, 387, 166);
    auto* groupLayout = new QVBoxLayout(gpDiasFabricacao);
    groupLayout->setContentsMargins(2, 2, 2, 2);

    pnlDiasFabricacao = new QWidget(gpDiasFabricacao);
    pnlDiasFabricacao->setObjectName(QStringLiteral("pnlDiasFabricacao"));
    groupLayout->addWidget(pnlDiasFabricacao);
    auto* panelLayout = new QHBoxLayout(pnlDiasFabricacao);
    panelLayout->setContentsMargins(7, 7, 7, 7);
    panelLayout->setSpacing(4);

    Q_DiasFabricacao->setCachedUpdates(true);
    for (const char* line : kStatementFaixas) Q_DiasFabricacao->sql().add(QString::fromLatin1(line));

    gridDiasFabricacao = new QTableView(pnlDiasFabricacao);
    gridDiasFabricacao->setObjectName(QStringLiteral("gridDiasFabricacao"));
    DS_DiasFabricacao = new db::QueryModel(*Q_DiasFabricacao, this);
    DS_DiasFabricacao->setObjectName(QStringLiteral("DS_DiasFabricacao"));
    DS_DiasFabricacao->setColumns({
        {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 166, true},
        {QStringLiteral("VALOR_INICIAL"), QStringLiteral("Valor Inicial"), 68, false},
        {QStringLiteral("VALOR_FINAL"), QStringLiteral("Valor Final"), 68, false},
    });
    DS_DiasFabricacao->setErrorHandler([this](std::exception_ptr error) {
        ui::Application::instance().handleException(gridDiasFabricacao, error);
    });
    gridDiasFabricacao->setModel(DS_DiasFabricacao);
    DS_DiasFabricacao->followSelection(gridDiasFabricacao->selectionModel());
    gridDiasFabricacao->setItemDelegate(new WholeDaysDelegate(gridDiasFabricacao));
    gridDiasFabricacao->setEditTriggers(QAbstractItemView::AllEditTriggers);
    gridDiasFabricacao->setSelectionBehavior(QAbstractItemView::SelectItems);
    gridDiasFabricacao->setSelectionMode(QAbstractItemView::SingleSelection);
    gridDiasFabricacao->setTabKeyNavigation(true);
    gridDiasFabricacao->setShowGrid(true);
    gridDiasFabricacao->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    gridDiasFabricacao->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    gridDiasFabricacao->verticalHeader()->setVisible(true);   // the row indicator
    gridDiasFabricacao->verticalHeader()->setDefaultSectionSize(17);
    gridDiasFabricacao->verticalHeader()->setFixedWidth(12);
    gridDiasFabricacao->horizontalHeader()->setFixedHeight(18);
    gridDiasFabricacao->setColumnWidth(0, 166);
    gridDiasFabricacao->setColumnWidth(1, 68);
    gridDiasFabricacao->setColumnWidth(2, 68);
    gridDiasFabricacao->installEventFilter(new GridRowKeys(gridDiasFabricacao, Q_DiasFabricacao));
    panelLayout->addWidget(gridDiasFabricacao, 1);

    btnAlterar = new ui::SpeedButton(pnlDiasFabricacao, QStringLiteral("btnAlterar"), 28, 28);
    btnAlterar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    btnAlterar->setAutoRaise(true);
    btnAlterar->setHint(QStringLiteral("Atualizar dias fabricação"));
    panelLayout->addWidget(btnAlterar, 0, Qt::AlignTop);
}

void TF_RIdadeEstoque::bindBandEvents() {
    db::QueryEvents& events = Q_DiasFabricacao->events();
    events.beforeInsert = [this](db::Query& q) { Q_DiasFabricacaoBeforeInsert(q); };
    events.beforeDelete = [this](db::Query& q) { Q_DiasFabricacaoBeforeDelete(q); };
    events.beforePost = [this](db::Query& q) { Q_DiasFabricacaoBeforePost(q); };
    events.afterPost = [this](db::Query& q) { Q_DiasFabricacaoAfterPost(q); };
    events.afterOpen = [this](db::Query& q) { FaixasCarregadas = conjuntoDe(q); };
    btnAlterar->OnClick = [this](QObject* sender) { btnAlterarClick(sender); };
}

// A second load (a window shown again) starts a fresh list: appending to the old one
// would make every band overlap with its own earlier entry.
void TF_RIdadeEstoque::CarregarFaixas() {
    LiberarListaValores();
    Q_DiasFabricacao->close();
    Q_DiasFabricacao->open();
    if (Q_DiasFabricacao->isEmpty()) InserirFaixasPadrao();
    CarregarListaValores(*Q_DiasFabricacao);
}

// No band can be added.
void TF_RIdadeEstoque::Q_DiasFabricacaoBeforeInsert(db::Query&) { throw core::SilentAbort(); }

// No band can be removed.
void TF_RIdadeEstoque::Q_DiasFabricacaoBeforeDelete(db::Query&) {
    ui::messageBox(QStringLiteral("Atenção! Não é possível excluir os registros existentes, somente será possível alterá-los."),
                   QString(), ui::MessageIcon::Error, ui::MessageButtons::Ok);
    throw core::SilentAbort();
}

void TF_RIdadeEstoque::Q_DiasFabricacaoBeforePost(db::Query& DataSet) {
    if (FaixaCadastrada(DataSet)) throw core::SilentAbort();
}

void TF_RIdadeEstoque::Q_DiasFabricacaoAfterPost(db::Query&) {
    LiberarListaValores();
    CarregarListaValores(*Q_DiasFabricacao);
}

void TF_RIdadeEstoque::CarregarListaValores(db::Query& query) {
    if (!ListaValores) ListaValores = std::make_unique<TListaValores>();
    const int remembered = query.recNo();
    for (query.first(); !query.eof(); query.next()) {
        auto record = std::make_unique<TValoresDiasFabricacao>();
        record->ValorInicial = query.fieldByName(QStringLiteral("VALOR_INICIAL")).asFloat();
        record->ValorFinal = query.fieldByName(QStringLiteral("VALOR_FINAL")).asFloat();
        ValoresDiasFabricacao = ListaValores->AddObject(query.fieldByName(QStringLiteral("LINHA")).asString(), std::move(record));
    }
    if (remembered > 0) query.setRecNo(remembered);
}

void TF_RIdadeEstoque::LiberarListaValores() {
    ListaValores.reset();
    ValoresDiasFabricacao = nullptr;
}

// The six default bands, in one block that commits; NUMERO_COLUNA stays empty, so the
// band numbers come from the order of the first days. The insert reads whether the table
// is empty itself: a statement that writes takes the write lock before it reads, so of two
// sessions filling an empty table at once the second finds the first one's rows.
void TF_RIdadeEstoque::InserirFaixasPadrao() {
    QStringList linhas;
    for (const FaixaPadrao& faixa : kFaixasPadrao)
        linhas << QStringLiteral("SELECT '%1' descricao, %2 valor_inicial, %3 valor_final FROM DUAL")
                      .arg(QLatin1String(faixa.descricao))
                      .arg(faixa.inicial)
                      .arg(faixa.final);
    db::Query block(QStringLiteral("Data_Base"));
    block.sql().setLines({
        QStringLiteral("BEGIN"),
        QStringLiteral("  INSERT INTO %1 (DESCRICAO, VALOR_INICIAL, VALOR_FINAL)").arg(QLatin1String(kTabela)),
        QStringLiteral("  SELECT p.descricao, p.valor_inicial, p.valor_final"),
        QStringLiteral("    FROM (%1) p").arg(linhas.join(QStringLiteral(" UNION ALL "))),
        QStringLiteral("   WHERE NOT EXISTS (SELECT 1 FROM %1)").arg(QLatin1String(kTabela)),
        QStringLiteral("   ORDER BY p.valor_inicial;"),
        QStringLiteral("  COMMIT;"),
        QStringLiteral("END;"),
    });
    block.execSQL();
    Q_DiasFabricacao->close();
    Q_DiasFabricacao->open();
}

// True (refuse) when the first or the last day of the current row lies inside another
// band; otherwise the row's description is rebuilt from its two days.
bool TF_RIdadeEstoque::FaixaCadastrada(db::Query& query) {
    if (!ListaValores) return false;
    db::Field& inicial = query.fieldByName(QStringLiteral("VALOR_INICIAL"));
    db::Field& final = query.fieldByName(QStringLiteral("VALOR_FINAL"));
    db::Field& descricao = query.fieldByName(QStringLiteral("DESCRICAO"));
    const int own = ListaValores->IndexOf(query.fieldByName(QStringLiteral("LINHA")).asString());
    const auto refuse = [] {
        ui::messageBox(QStringLiteral("Operação não Permitida! Faixa Cadastrada."), QString(), ui::MessageIcon::Warning,
                       ui::MessageButtons::Ok);
        return true;
    };
    for (int i = 0; i < ListaValores->Count(); ++i) {
        if (i == own) continue;
        if (inicial.isNull() && final.isNull()) {
            descricao.clear();
            continue;
        }
        const TValoresDiasFabricacao& other = *ListaValores->Objects[size_t(i)];
        const double ini = inicial.asFloat();
        if (other.ValorInicial <= ini && ini <= other.ValorFinal) return refuse();
        const double fim = final.asFloat();
        if (other.ValorInicial <= fim && fim <= other.ValorFinal) return refuse();
        descricao.setAsString(inicial.asString() + QStringLiteral(" - ") + final.asString());
    }
    return false;
}

void TF_RIdadeEstoque::btnAlterarClick(QObject*) {
    ConfirmarEdicaoFaixas();
    const ui::MessageResult answer = ui::messageBox(
        QStringLiteral("Deseja atualizar os parâmetros de Dias Fabricação para o Relatório de Idade do Estoque ?"), QString(),
        ui::MessageIcon::Confirmation, ui::MessageButtons::YesNo);
    if (answer == ui::MessageResult::Yes) GravarDiasFabricacao();
}

// The grid's open editor is committed and the row in edit posted before the save asks
// anything: a refused value is told alone, and the save stops there.
void TF_RIdadeEstoque::ConfirmarEdicaoFaixas() {
    auto* delegate = static_cast<WholeDaysDelegate*>(gridDiasFabricacao->itemDelegate());
    if (!delegate->commitOpenEditor() && Q_DiasFabricacao->editing()) Q_DiasFabricacao->post();
    if (Q_DiasFabricacao->editing()) throw core::SilentAbort();
}

// Another user saved other bands after this window loaded its set: nothing is written,
// and the user chooses between the stored bands and the edits on screen.
void TF_RIdadeEstoque::AvisarFaixasAlteradas() {
    const ui::MessageResult answer = ui::messageBox(
        QStringLiteral("Os parâmetros de Dias Fabricação foram alterados por outro usuário depois que esta janela os "
                       "carregou. Nada foi gravado.\n\nDeseja carregar os parâmetros gravados? As alterações desta "
                       "janela serão descartadas."),
        QString(), ui::MessageIcon::Warning, ui::MessageButtons::YesNo);
    if (answer == ui::MessageResult::Yes) CarregarFaixas();
}

void TF_RIdadeEstoque::GravarDiasFabricacao() {
    db::Query& bands = *Q_DiasFabricacao;
    if (bands.editing()) bands.post();

    // Every row becomes one INSERT of the block, with parameters of its own; band
    // numbers and days go as whole numbers, an empty day stays empty.
    db::Query block(QStringLiteral("Data_Base"));
    QStringList lines = {QStringLiteral("BEGIN"), QStringLiteral("  DELETE FROM %1;").arg(QLatin1String(kTabela))};
    struct Row { QVariant numero, descricao, inicial, final; };
    std::vector<Row> rows;
    const auto day = [](const db::Field& f) { return f.isNull() ? QVariant() : QVariant(f.asFloat()); };
    const int remembered = bands.recNo();
    for (bands.first(); !bands.eof(); bands.next())
        rows.push_back({bands.fieldByName(QStringLiteral("LINHA")).asFloat(),
                        bands.fieldByName(QStringLiteral("DESCRICAO")).value(),
                        day(bands.fieldByName(QStringLiteral("VALOR_INICIAL"))),
                        day(bands.fieldByName(QStringLiteral("VALOR_FINAL")))});
    if (remembered > 0) bands.setRecNo(remembered);
    for (size_t i = 0; i < rows.size(); ++i)
        lines << QStringLiteral("  INSERT INTO %1 (NUMERO_COLUNA, DESCRICAO, VALOR_INICIAL, VALOR_FINAL) "
                                "VALUES (:NUMERO_COLUNA_%2, :DESCRICAO_%2, :VALOR_INICIAL_%2, :VALOR_FINAL_%2);")
                     .arg(QLatin1String(kTabela))
                     .arg(i + 1);
    lines << QStringLiteral("  COMMIT;") << QStringLiteral("END;");
    block.sql().setLines(lines);
    for (size_t i = 0; i < rows.size(); ++i) {
        const QString n = QString::number(i + 1);
        block.paramByName(QStringLiteral("NUMERO_COLUNA_") + n).setAsFloat(rows[i].numero.toDouble());
        db::Param& descricao = block.paramByName(QStringLiteral("DESCRICAO_") + n);
        descricao.setDataType(db::FieldType::String);
        descricao.setValue(rows[i].descricao);
        for (const auto& [name, value] : {std::pair{QStringLiteral("VALOR_INICIAL_"), rows[i].inicial},
                                          std::pair{QStringLiteral("VALOR_FINAL_"), rows[i].final}}) {
            db::Param& param = block.paramByName(name + n);
            param.setDataType(db::FieldType::Float);
            param.setValue(value);
        }
    }
    bool alteradas = false;
    try {
        TabelaBloqueada bloqueio;
        db::Query stored(QStringLiteral("Data_Base"));
        for (const char* line : kStatementFaixas) stored.sql().add(QString::fromLatin1(line));
        stored.open();
        alteradas = conjuntoDe(stored) != FaixasCarregadas;
        if (!alteradas) block.execSQL();
    } catch (const db::Error& error) {
        if (error.category() != db::ErrorCategory::Busy) throw;
        ui::messageBox(QStringLiteral("Os parâmetros de Dias Fabricação estão sendo atualizados por outro usuário. "
                                      "Nada foi gravado; tente novamente."),
                       QString(), ui::MessageIcon::Error, ui::MessageButtons::Ok);
        throw core::SilentAbort();
    }
    if (alteradas) {
        AvisarFaixasAlteradas();
        throw core::SilentAbort();
    }
    bands.close();
    bands.open();
}
