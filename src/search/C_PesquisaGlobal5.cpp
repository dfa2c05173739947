// TF_PesquisaGlobal5: window, Open, search with its single-row acceptance, title sort and
// the ROWID column kept out of sight; the global instance and its lifetime.
#include "search/C_PesquisaGlobal5.h"

#include "search/Guards.h"
#include "search/Instance.h"
#include "ui/Application.h"
#include "ui/ErrorRouting.h"
#include "ui/Fonts.h"

#include <QHeaderView>

// Runs a modal pick list over SQL text passed to Open and can accept by itself when a search finds
// a single row. Open builds the statement with an optional start order, opens it, lets applyStyle
// set up the panel, and shows the window. Each opening of the query also runs QueryAfterOpen,
// which decides which grid columns are hidden. Searching and title sorting are left to the base
// class.
TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {
// Compares the whole name without regard to case: rowid matches, ROWID_1 does not.
bool isRowId(const QString& name) { return name.toUpper() == QLatin1String("ROWID"); }
} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : search::SearchDialog(parent, search::operatorsIniciado()) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    setClientSize(540, 438, true);
    setCentred(false);

    B_Localiza = buildLocateToolBar();
    B_Localiza->OnClick = [this](QObject* sender) { B_LocalizaClick(sender); };

    Panel1->resize(width(), 54);
    ComboBox1->setGeometry(8, 17, 145, 21);
    ComboBox2->setGeometry(157, 17, 81, 21);
    Word_Search->setGeometry(242, 17, 196, 21);
    RadioMaiuscula->setGeometry(444, 2, 92, 16);
    RadioMinuscula->setGeometry(444, 19, 92, 16);
    RadioIdentico->setGeometry(444, 36, 92, 16);

    DBGrid1 = dockResultGrid(QStringLiteral("DBGrid1"));

    ui::connect(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(Word_Search); });
    ui::connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(DBGrid1); });
    ui::connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this](int column) { DBGrid1TitleClick(column); });
    Query->events().afterOpen = [this](db::Query& dataSet) { QueryAfterOpen(dataSet); };
}

// The handler captures this, so it is removed while Query is still alive; a later opening during
// destruction of the base would otherwise call into a destroyed object.
TF_PesquisaGlobal5::~TF_PesquisaGlobal5() { Query->events().afterOpen = nullptr; }

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField) {
    search::CloseOnExit closing{Query};
    Query->close();
    QStringList lines = search::baseLines(SQL);
    const QString order = OrderField.trimmed();
    // An OrderField that is empty or only blanks adds no line, and the statement keeps no start
    // order of its own from here.
    if (!order.isEmpty()) lines << QStringLiteral("ORDER BY ") + search::quoteIdentifier(order);
    Query->sql().setLines(lines);
    Query->open();
    applyStyle(Style, DefaultField, DefaultOperator);
    if (ShowModal() != QDialog::Accepted || !Query->active() || Query->isEmpty()) return QVariant();
    return Query->field(ResultField - 1).value();
}

// Called after the query is open. Without the word search it returns early, leaving the combo
// boxes as they were, since the panel holding them is hidden.
void TF_PesquisaGlobal5::applyStyle(pgStyle style, int defaultField, int defaultOperator) {
    m_wordSearch = style == pgWordSearch;
    B_Localiza->setVisible(m_wordSearch);
    Panel1->setVisible(m_wordSearch);
    Pesquisar1->setEnabled(m_wordSearch);
    if (!m_wordSearch) return;
    fillColumnList();
    int rowId = -1;
    for (int i = 0; i < ComboBox1->count(); ++i)
        if (isRowId(ComboBox1->itemText(i))) rowId = i;
    selectPosition(ComboBox1, defaultField);
    // Removed only after the selection, because defaultField counts the ROWID column. With ROWID,
    // CODIGO, NOME and defaultField 2, CODIGO is selected and stays selected when item 0 goes;
    // removing first would make position 2 mean NOME.
    if (rowId >= 0) ComboBox1->removeItem(rowId);
    selectPosition(ComboBox2, defaultOperator);
}

void TF_PesquisaGlobal5::FormShow(QObject* Sender) {
    search::SearchDialog::FormShow(Sender);
    if (m_wordSearch) {
        Word_Search->setFocus(Qt::OtherFocusReason);
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus(Qt::OtherFocusReason);
    }
}

// An empty result keeps the window open for another try. Exactly one row presses B_OK, which
// closes the dialog with that row; two or more leave the choice to the user.
void TF_PesquisaGlobal5::B_LocalizaClick(QObject*) {
    searchStatement();
    if (Query->isEmpty()) return;
    Query->first();
    if (Query->recordCount() == 1) B_OK->Click();
}

void TF_PesquisaGlobal5::Word_SearchChange(QObject*) { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); }

void TF_PesquisaGlobal5::DBGrid1DblClick(QObject*) { B_OK->Click(); }

void TF_PesquisaGlobal5::DBGrid1TitleClick(int column) { orderByTitle(column); }

void TF_PesquisaGlobal5::QueryAfterOpen(db::Query& DataSet) {
    // Sets the state of each column both ways, so a column hidden for an earlier result shows
    // again when the next one has something else at that position.
    for (int i = 0; i < DataSet.fieldCount(); ++i) DBGrid1->setColumnHidden(i, isRowId(DataSet.field(i).fieldName()));
}

void createF_PesquisaGlobal5(ui::Application& owner) { search::createInstance(F_PesquisaGlobal5, owner); }

void freeF_PesquisaGlobal5() { search::freeInstance(F_PesquisaGlobal5); }
