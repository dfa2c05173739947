// TF_PesquisaGlobal5Report: window, Open with its silent failures, the search with the
// active/inactive filter, ticks on the cached rows, the row colours and the result list;
// the global instance and its lifetime.
#include "search/C_PesquisaGlobal5Report.h"

#include "db/Values.h"
#include "search/Guards.h"
#include "search/Instance.h"
#include "search/SearchGrid.h"
#include "ui/Application.h"
#include "ui/DockLayout.h"
#include "ui/ErrorRouting.h"
#include "ui/Fonts.h"
#include "ui/MessageBoxes.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>

// Runs a modal pick list that returns one value or, with multiple selection, a list of values,
// driven by parametrosPesquisa. Open builds and opens the base statement, prepareColumns works out
// the positions of the tick and flag columns, and FormShow starts the first search. Each search
// rebuilds the statement from the base text and adds the word condition and the flag filter. Ticks
// are edits in the query's cached rows, which resultList reads after an accept. The parameters
// must be filled before each Open, since it resets them on the way out.
TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

constexpr int kGridColumns = 10;   // the check column and nine data columns

const QColor kSelectedBackground(10, 36, 106);

// Draws every cell in the colours the dialog chooses for it.
class RowColours : public QStyledItemDelegate {
public:
    explicit RowColours(TF_PesquisaGlobal5Report* dialog) : QStyledItemDelegate(dialog), m_dialog(dialog) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call fills the option from the model, so it has to run first; otherwise it
        // would overwrite the colours chosen by the dialog.
        QStyledItemDelegate::initStyleOption(option, index);
        m_dialog->cxGrid1DBTableView1CustomDrawCell(*option, index);
    }

private:
    TF_PesquisaGlobal5Report* m_dialog;
};

ui::SpeedButton* glyphButton(QWidget* parent, const QString& name, QStyle::StandardPixmap glyph, const QString& hint) {
    auto* button = new ui::SpeedButton(parent, name, 28, 27);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setHint(hint);
    return button;
}


} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : search::SearchDialog(parent, search::operatorsIniciado()) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    setClientSize(526, 380, true);
    Query->setCachedUpdates(true);   // ticks edit the local copy only; nothing is written

    B_Localiza = buildLocateToolBar();
    B_Localiza->OnClick = [this](QObject* sender) { B_LocalizaClick(sender); };

    Panel1->resize(width(), 57);
    ComboBox1->setGeometry(8, 5, 130, 21);
    ComboBox2->setGeometry(142, 5, 81, 21);
    Word_Search->setGeometry(227, 5, 208, 21);
    RadioMaiuscula->setGeometry(443, 3, 82, 16);
    RadioMinuscula->setGeometry(443, 20, 82, 16);
    RadioIdentico->setGeometry(443, 37, 82, 16);
    pnlAtivo = new ui::Panel(Panel1, palette().color(QPalette::Button), QStringLiteral("pnlAtivo"));
    pnlAtivo->setGeometry(0, 30, 439, 25);
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setGeometry(8, 4, 70, 17);
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    chkInativos->setGeometry(84, 4, 80, 17);

    cxGrid1 = search::createResultGrid(this, DataSource1, QStringLiteral("cxGrid1"));
    // A view does not take ownership of its delegate; the dialog is its parent and deletes it.
    cxGrid1->setItemDelegate(new RowColours(this));
    cxGrid1->verticalHeader()->hide();
    cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    pnlMultiplasSelecao = new ui::Panel(this, palette().color(QPalette::Button), QStringLiteral("pnlMultiplasSelecao"));
    pnlMultiplasSelecao->resize(width(), 25);
    b_SelecionarTodos = glyphButton(pnlMultiplasSelecao, QStringLiteral("b_SelecionarTodos"), QStyle::SP_DialogApplyButton,
                                    QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = glyphButton(pnlMultiplasSelecao, QStringLiteral("b_DesmarcarTodos"), QStyle::SP_DialogDiscardButton,
                                   QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = glyphButton(pnlMultiplasSelecao, QStringLiteral("b_InverterSelecao"), QStyle::SP_BrowserReload,
                                    QString::fromUtf8("Inverter Seleção"));
    b_SelecionarTodos->move(0, -1);
    b_DesmarcarTodos->move(28, -1);
    b_InverterSelecao->move(56, -1);

    auto* dock = static_cast<ui::DockLayout*>(layout());
    dock->addDocked(Panel1, ui::Dock::Top);
    dock->addDocked(pnlMultiplasSelecao, ui::Dock::Bottom);
    dock->addDocked(cxGrid1, ui::Dock::Client);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Word_Search);
    setTabOrder(Word_Search, chkAtivos);
    setTabOrder(chkAtivos, chkInativos);
    setTabOrder(chkInativos, cxGrid1);

    b_SelecionarTodos->OnClick = [this](QObject* sender) { b_SelecionarTodosClick(sender); };
    b_DesmarcarTodos->OnClick = [this](QObject* sender) { b_DesmarcarTodosClick(sender); };
    b_InverterSelecao->OnClick = [this](QObject* sender) { b_InverterSelecaoClick(sender); };
    // clicked is emitted for user action but not for setChecked, so the resets in FormShow do not
    // start extra searches.
    ui::connect(chkAtivos, &QCheckBox::clicked, this, [this] { chkAtivosClick(chkAtivos); });
    ui::connect(chkInativos, &QCheckBox::clicked, this, [this] { chkInativosClick(chkInativos); });
    ui::connect(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(Word_Search); });
    ui::connect(cxGrid1, &QAbstractItemView::doubleClicked, this, [this] { cxGrid1DBTableView1DblClick(cxGrid1); });
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() = default;

void TF_PesquisaGlobal5Report::InicializarParametros() { parametrosPesquisa = TParametrosPesquisa{}; }

void TF_PesquisaGlobal5Report::FormCreate(QObject* Sender) {
    search::SearchDialog::FormCreate(Sender);
    InicializarParametros();
}

// Starts again from the caller's text each time, which drops conditions added by an earlier
// search. With open false the query stays closed, so that search can append its lines before
// opening it.
void TF_PesquisaGlobal5Report::MontarConsultaBase(bool open) {
    Query->close();
    Query->sql().setLines(search::baseLines(parametrosPesquisa.Sql, QStringLiteral("T")));
    if (open) Query->open();
}

// Gives nullopt both on cancel and when preparation fails. An accept gives a list, which may be
// empty, so callers have to tell an empty list from no list.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open() {
    search::CloseOnExit closing{Query};
    try {
        const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multi);
        // Only a missing name is filled in, and the test is a plain text search that ignores case
        // anywhere in the statement. The name in turn decides whether the filter panel is shown.
        if (parametrosPesquisa.nomeCampoAtivo.isEmpty() && parametrosPesquisa.Sql.toUpper().contains(QLatin1String("ATIVO")))
            parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
        pnlAtivo->setVisible(!parametrosPesquisa.nomeCampoAtivo.isEmpty());
        // Opened before prepareColumns, which reads the names and number of the result's fields.
        MontarConsultaBase(true);
        B_Localiza->setVisible(true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);
        prepareColumns();
    } catch (...) {
        // Reached by a rejected statement as well as by the exceptions thrown in prepareColumns.
        // The parameters are reset so that this call's settings do not carry over to the next.
        InicializarParametros();
        return std::nullopt;
    }
    const bool accepted = ShowModal() == QDialog::Accepted;
    std::optional<QStringList> result;
    // Must come before the reset below, because resultList still reads the selection mode and
    // ResultField from the parameters.
    if (accepted) result = resultList();
    InicializarParametros();
    return result;
}

// Steps 5 to 10 of opening: the column list, the SEL and flag positions, the grid columns
// and the preselected column and operator.
void TF_PesquisaGlobal5Report::prepareColumns() {
    const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
    const QString flagName = parametrosPesquisa.nomeCampoAtivo.toUpper();
    fillColumnList();
    // Both positions are indexes into the query's fields, with -1 for none. They are recomputed
    // for each Open because the dialog is reused with different statements.
    m_selPosition = m_flagPosition = -1;
    for (int i = 0; i < Query->fieldCount(); ++i) {
        const QString name = Query->field(i).fieldName().toUpper();
        // The test for a negative position makes the first of several equal names win.
        if (!flagName.isEmpty() && name == flagName && m_flagPosition < 0) m_flagPosition = i;
        if (multi && name == QLatin1String("SEL") && m_selPosition < 0) m_selPosition = i;
    }
    // Without such a column the filter names it as given and the database refuses it.
    m_flagColumn = m_flagPosition >= 0 ? Query->field(m_flagPosition).fieldName() : parametrosPesquisa.nomeCampoAtivo;
    // The tick column takes one of the ten places: a multi-selection statement may have ten
    // columns, any other nine. The flag column counts too, although it is not displayed.
    if (Query->fieldCount() > (multi ? kGridColumns : kGridColumns - 1))
        throw std::length_error("the statement has more columns than the grid holds");
    // The tick column has to be the first field, since the header code below treats section 0 as
    // that column.
    if (multi && m_selPosition != 0) throw std::invalid_argument("a multi-selection statement starts with the column SEL");

    std::vector<db::QueryColumn> columns;
    for (int i = 0; i < Query->fieldCount(); ++i) {
        // The flag column stays in the query for the filter and the row colours but gets no grid
        // column.
        if (i == m_flagPosition) continue;
        db::QueryColumn column{Query->field(i).fieldName()};
        if (i == m_selPosition) {
            column.title = QString();
            column.checkBox = true;
            // The tick column is the one column here explicitly made editable, which lets the user
            // tick rows in the grid.
            column.readOnly = false;
            column.width = 41;
        }
        columns.push_back(column);
    }
    DataSource1->setColumns(columns);
    // The flag goes before SEL because SEL is item 0 and removing it would shift the rest. With
    // SEL, CODIGO, NOME, ATIVO, item 3 is removed here and item 0 further down, leaving CODIGO and
    // NOME.
    if (m_flagPosition >= 0) ComboBox1->removeItem(m_flagPosition);

    QHeaderView* header = cxGrid1->horizontalHeader();
    // The minimum drops to 41 with multiple selection because the tick column is 41 wide, less
    // than the usual 50.
    header->setMinimumSectionSize(multi ? 41 : 50);
    // SEL is still in the list at this point and counts. With SEL and two other columns the count
    // is 3 and the sections stretch to fill the grid; with a third one it is 4 and the user sizes
    // them.
    if (ComboBox1->count() > 3) {
        header->setSectionResizeMode(QHeaderView::Interactive);
    } else {
        header->setSectionResizeMode(QHeaderView::Stretch);
    }
    if (multi) {
        // Follows the calls above, which set the mode of all sections at once and would undo this
        // one for the tick column.
        header->setSectionResizeMode(0, QHeaderView::Fixed);
        header->resizeSection(0, 41);
    }
    if (m_selPosition >= 0) ComboBox1->removeItem(m_selPosition);
    // Selected after both removals, so DefaultField counts neither SEL nor the flag column. In the
    // example above, 1 is CODIGO and 2 is NOME.
    selectPosition(ComboBox1, parametrosPesquisa.DefaultField.toInt());
    selectPosition(ComboBox2, parametrosPesquisa.DefaultOperator.toInt());
}

void TF_PesquisaGlobal5Report::FormShow(QObject* Sender) {
    search::SearchDialog::FormShow(Sender);
    Word_Search->setFocus(Qt::OtherFocusReason);
    Word_Search->selectAll();
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    // Passes false so that a result of one row does not accept itself as the window appears. The
    // boxes are set first, because search reads them to build the filter.
    search(false);
}

void TF_PesquisaGlobal5Report::B_LocalizaClick(QObject*) { search(true); }

// Only chkAtivos ticked gives a line comparing the flag column with 1, only chkInativos one
// comparing it with 0. Both ticked gives an empty line, so rows with any other flag value are
// listed too. The line begins with AND and therefore has to follow a condition.
QString TF_PesquisaGlobal5Report::flagLine() const {
    const bool ativos = chkAtivos->isChecked(), inativos = chkInativos->isChecked();
    if (ativos == inativos) return QString();
    return QStringLiteral("AND %1 = %2").arg(search::quoteIdentifier(m_flagColumn), ativos ? QStringLiteral("1") : QStringLiteral("0"));
}

// Rebuilds and runs the statement from the present state of the panel. mayAccept tells whether a
// single row found may close the dialog at once.
void TF_PesquisaGlobal5Report::search(bool mayAccept) {
    // Asks about visibility relative to the dialog, so the answer is right even if the dialog
    // itself is not on screen yet.
    const bool filtered = pnlAtivo->isVisibleTo(this);
    if (filtered && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::messageBox(QString::fromUtf8("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"), QString(),
                       ui::MessageIcon::Information);
        // Leaves before the query is touched, so the rows listed so far stay in place.
        return;
    }
    MontarConsultaBase(false);
    // Created after the message box branch, so it covers only the work on the query. The member
    // function named search does not hide the namespace here, because lookup before :: ignores
    // functions.
    search::WaitCursor wait;
    applyCondition();
    // The filter is added after applyCondition, as its leading AND continues what stands before
    // it.
    if (filtered) Query->sql().add(flagLine());
    Query->open();
    if (Query->isEmpty()) return;
    Query->first();
    // B_OK is pressed only after first has put the cursor on the row, which is where resultList
    // reads the value for a single selection.
    if (mayAccept && Query->recordCount() == 1) B_OK->Click();
}

void TF_PesquisaGlobal5Report::Word_SearchChange(QObject*) { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); }

// Changing a box searches at once and, like the search button, accepts a single row found.
// Clearing the last ticked box brings up the message in search instead.
void TF_PesquisaGlobal5Report::chkAtivosClick(QObject*) { search(true); }
void TF_PesquisaGlobal5Report::chkInativosClick(QObject*) { search(true); }

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick(QObject*) { markRows(Marking::All); }
void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick(QObject*) { markRows(Marking::None); }
void TF_PesquisaGlobal5Report::b_InverterSelecaoClick(QObject*) { markRows(Marking::Invert); }

// Walks the rows with the query's own cursor, because edit and post act on the current row. The
// old position is kept in current and restored at the end. Nothing happens without an open, filled
// result that has a tick column.
void TF_PesquisaGlobal5Report::markRows(Marking marking) {
    if (!Query->active() || Query->isEmpty() || m_selPosition < 0) return;
    const int current = Query->recNo();
    db::Field& sel = Query->field(m_selPosition);
    {
        // The grid neither follows the cursor nor repaints row by row while all rows change.
        const QSignalBlocker quiet(DataSource1);
        for (Query->first(); !Query->eof(); Query->next()) {
            // Any value other than 1 counts as not ticked, so Invert turns 1 into 0, and 0 or 5
            // into 1.
            const int ticked = db::values::toFloat(sel.value()) == 1.0 ? 1 : 0;
            const int value = marking == Marking::All ? 1 : marking == Marking::None ? 0 : 1 - ticked;
            Query->edit();
            sel.setValue(value);
            Query->post();
        }
    }
    // Runs after the blocker's scope has ended, so the model's signals get through again when the
    // cursor returns to its row.
    Query->setRecNo(current);
    // The model was silent during the loop, so the visible cells have to be repainted explicitly
    // to show the new ticks.
    cxGrid1->viewport()->update();
}

// With multiple selection the clicked row is ticked before accepting, so that it is part of the
// result along with the rows ticked earlier. On an empty or closed query the double click does
// nothing.
void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick(QObject*) {
    if (!Query->active() || Query->isEmpty()) return;
    if (parametrosPesquisa.utilizaMultiplasSelecao && m_selPosition >= 0) {
        Query->edit();
        Query->field(m_selPosition).setValue(1);
        Query->post();
    }
    B_OK->Click();
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(QStyleOptionViewItem& option, const QModelIndex& index) const {
    QColor text = Qt::black;
    QColor background = option.palette.color(QPalette::Base);
    // The current row is tested first and its white on dark blue wins over the red, so the flag
    // colour of a row does not show while the cursor is on it.
    if (index.row() == Query->currentRow()) {
        text = Qt::white;
        background = kSelectedBackground;
    } else if (pnlAtivo->isVisibleTo(this)) {
        const QVariant flag = m_flagPosition >= 0 ? Query->valueAt(index.row(), m_flagPosition) : QVariant();
        // While the filter panel is shown, a flag with the text 1 keeps black text, and one with
        // the text 0 is drawn in red.
        if (db::values::toText(flag) != QLatin1String("1")) text = Qt::red;
    }
    // Both groups get the same colours, so a row looks the same when the window loses the focus.
    // The highlight colours are set as well, which makes a selected cell follow this choice and
    // not the style's own.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        option.palette.setColor(group, QPalette::Text, text);
        option.palette.setColor(group, QPalette::HighlightedText, text);
        option.palette.setColor(group, QPalette::Highlight, background);
    }
    option.backgroundBrush = background;
}

// Reads through valueAt by row number, so collecting the values does not move the cursor. The two
// modes count ResultField differently.
QStringList TF_PesquisaGlobal5Report::resultList() const {
    QStringList list;
    const bool active = Query->active();
    if (!parametrosPesquisa.utilizaMultiplasSelecao) {
        // A column beyond the result ends the list as it stands: empty.
        const int column = parametrosPesquisa.ResultField.toInt() - 1;
        if (active && (column < 0 || column >= Query->fieldCount())) return list;
        // An empty or closed result still yields one entry, an empty string, unlike the empty list
        // returned for a column out of range.
        list << (active && !Query->isEmpty() ? db::values::toText(Query->valueAt(Query->currentRow(), column)) : QString());
        return list;
    }
    if (!active) return list;
    // Positions among the columns after SEL; the statement's own row order.
    const int column = m_selPosition + parametrosPesquisa.ResultField.toInt();
    if (column <= m_selPosition || column >= Query->fieldCount()) return list;
    const int rows = Query->recordCount();
    // A lone row is returned whether ticked or not. With three rows ticked 1, 0, 1 the values of
    // rows 0 and 2 are returned; with several rows and no tick the list stays empty.
    for (int row = 0; row < rows; ++row)
        if (rows == 1 || db::values::toFloat(Query->valueAt(row, m_selPosition)) == 1.0)
            list << db::values::toText(Query->valueAt(row, column));
    return list;
}

void createF_PesquisaGlobal5Report(ui::Application& owner) { search::createInstance(F_PesquisaGlobal5Report, owner); }

void freeF_PesquisaGlobal5Report() { search::freeInstance(F_PesquisaGlobal5Report); }
