// TF_PesquisaGlobal: window, Open over the caller's query, the WordSearch pattern, the
// keys that work only in the grid, Results; the global instance and its lifetime.
#include "search/C_PesquisaGlobal.h"

#include "forms/ToolbarStrip.h"
#include "search/SearchDialog.h"
#include "search/SearchGrid.h"
#include "search/SearchStatement.h"
#include "search/Guards.h"
#include "search/Instance.h"
#include "ui/Application.h"
#include "ui/DockLayout.h"
#include "ui/ErrorRouting.h"
#include "ui/Fonts.h"
#include "ui/Keys.h"

#include <QContextMenuEvent>
#include <QHeaderView>

// Runs a modal pick list over a query whose statement the caller has already written. Open shows
// the window, FormShow opens the query, and an accept copies the current row to Results and
// returns one of its fields. With WordSearch set, FormShow and the search button go through
// B_PesquisaClick, which binds the text built by pattern to the parameter and reopens the query.
// Open and FormShow both read WordSearch, so the caller must set it, the statement and ResultField
// before calling Open.
TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace {

// The buttons differ only in x, name and texts. They share one parent, and Qt makes radio buttons
// with a common parent exclusive, so pattern needs to test only two of the three.
QRadioButton* modeButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint, int x) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setGeometry(x, 32, 100, 17);
    return button;
}
} // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent)
    : ui::Form(parent), m_query(std::make_unique<db::Query>(QStringLiteral("Data_Base"))) {
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    setFont(ui::msSansSerif(11));
    setClientSize(426, 336, true);
    setKeyPreview(true);
    // Non-owning alias of m_query: callers may write the statement through it but must not delete
    // it.
    Query = m_query.get();
    DataSource1 = new db::QueryModel(*Query, this);
    DataSource1->setErrorHandler([this](std::exception_ptr error) { ui::Application::instance().handleException(this, error); });

    const TToolbarStrip strip = buildToolbarStrip(this);
    B_OK = search::toolbarButton(strip.ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = search::toolbarButton(strip.ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    strip.ToolBar1->addControl(B_OK);
    strip.ToolBar1->addControl(B_Cancela);
    B_OK->OnClick = [this](QObject* sender) { B_OKClick(sender); };
    B_Cancela->OnClick = [this](QObject* sender) { B_CancelaClick(sender); };

    Panel1 = new ui::Panel(this, palette().color(QPalette::Button), QStringLiteral("Panel1"));
    Panel1->resize(width(), 56);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setGeometry(8, 6, 320, 21);
    B_Pesquisa = search::searchPanelButton(Panel1, 85);
    B_Pesquisa->move(334, 4);
    B_Pesquisa->OnClick = [this](QObject* sender) { B_PesquisaClick(sender); };
    Label1 = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 33, 95, 15);
    RadioButton1 = modeButton(Panel1, QStringLiteral("RadioButton1"), QString::fromUtf8("Conteúdo"),
                              QString::fromUtf8("Considera o conteúdo do campo para executar a pesquisa"), 104);
    RadioButton2 = modeButton(Panel1, QStringLiteral("RadioButton2"), QStringLiteral("Iniciado por"),
                              QString::fromUtf8("Considera o início do campo para executar a pesquisa"), 184);
    RadioButton3 = modeButton(Panel1, QStringLiteral("RadioButton3"), QStringLiteral("Finalizado por"),
                              QString::fromUtf8("Considera o final do campo para executar a pesquisa"), 280);
    RadioButton1->setChecked(true);

    DBGrid1 = search::createResultGrid(this, DataSource1, QStringLiteral("DBGrid1"));
    // The cast is unchecked, so it relies on the form's layout being a ui::DockLayout.
    auto* dock = static_cast<ui::DockLayout*>(layout());
    dock->addDocked(Panel1, ui::Dock::Top);
    dock->addDocked(DBGrid1, ui::Dock::Client);
    setTabOrder(Word_Search, RadioButton1);
    setTabOrder(RadioButton1, DBGrid1);

    // Has to come after the grid and the search field exist, because buildMenus attaches an action
    // to the one and a menu to the other.
    buildMenus();
    ui::connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(DBGrid1); });
    ui::connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this](int column) { DBGrid1TitleClick(column); });
}

// QObject would delete the child model only in the base destructor, after m_query is already
// destroyed. Deleting it by hand in the body keeps the query alive for as long as the model refers
// to it.
TF_PesquisaGlobal::~TF_PesquisaGlobal() {
    delete DataSource1;   // the model observes the query: it goes first
    DataSource1 = nullptr;
}

void TF_PesquisaGlobal::buildMenus() {
    const search::WindowMenu window = search::buildWindowMenu(this, QStringLiteral("&Pesquisar"));
    PopupMenu1 = window.menu;
    Pesquisar1 = window.search;
    OK1 = window.ok;
    Cancela1 = window.cancel;
    // F3 only while the grid has the focus.
    Pesquisar1->setShortcutContext(Qt::WidgetShortcut);
    // A WidgetShortcut fires only when a widget that holds the action has the focus, so the action
    // must also be added to the grid; being in the menu is not enough.
    DBGrid1->addAction(Pesquisar1);
    ui::connect(Pesquisar1, &QAction::triggered, this, [this] { B_Pesquisa->Click(); });
    ui::connect(OK1, &QAction::triggered, this, [this] { B_OK->Click(); });
    ui::connect(Cancela1, &QAction::triggered, this, [this] { B_Cancela->Click(); });

    const search::TextMenu text = search::buildTextMenu(this, Word_Search, QStringLiteral("Pesquisar2"), QStringLiteral("&Localizar"));
    PopupMenu2 = text.menu;
    Pesquisar2 = text.item;
    ui::connect(Pesquisar2, &QAction::triggered, this, [this] { Pesquisar2Click(Pesquisar2); });
}

// Blocks until the window closes, then reads the row the query's cursor stands on. ResultField
// must lie between 1 and the number of columns, as it is not checked here.
QVariant TF_PesquisaGlobal::Open() {
    // Declared first so that its destructor runs on every way out, and only after the return value
    // has been read from the query.
    search::CloseOnExit closing{Query};
    Pesquisar1->setEnabled(WordSearch);
    // Tested after the window has closed, because searches made inside it may have replaced the
    // result that was there at the start.
    if (ShowModal() != QDialog::Accepted || !Query->active() || Query->isEmpty()) return QVariant();
    std::vector<QVariant> row;
    for (int i = 0; i < Query->fieldCount(); ++i) row.push_back(Query->field(i).value());
    // The row is collected in a local vector and moved in at the end, so an exception while
    // reading a field leaves the previous Results intact.
    Results = std::move(row);
    // Turns the 1-based position into a 0-based one: ResultField 3 reads field(2).
    return Query->field(ResultField - 1).value();
}

// After a row of three columns, 1 to 3 read Results[0] to Results[2], while 0 and 4 give null.
// Before the first accept Results is empty, so each index gives null.
QVariant TF_PesquisaGlobal::GetResults(int index) const {
    return index >= 1 && index <= int(Results.size()) ? Results[index - 1] : QVariant();
}

// For the typed text maria the result is MARIA% with RadioButton2, %MARIA with RadioButton3 and
// %MARIA% otherwise. Empty text leaves only percent signs, which LIKE matches against any non-null
// value. The text is upper-cased, so the statement has to compare it with an upper-case
// expression.
QString TF_PesquisaGlobal::pattern() const {
    const QString text = search::trimmedValue(Word_Search->text()).toUpper();
    if (RadioButton2->isChecked()) return text + QLatin1Char('%');
    if (RadioButton3->isChecked()) return QLatin1Char('%') + text;
    return QLatin1Char('%') + text + QLatin1Char('%');
}

// The value is bound before the query is closed and reopened, so the statement runs again with the
// new pattern. The statement must contain the parameter WordSearch.
void TF_PesquisaGlobal::B_PesquisaClick(QObject*) {
    search::WaitCursor wait;
    Query->paramByName(QStringLiteral("WordSearch")).setAsString(pattern());
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::Pesquisar2Click(QObject*) {
    B_Pesquisa->Click();
    // With the focus in the grid, the next Enter reaches the other branch of FormKeyPress: the
    // first Enter searches, the second accepts the current row.
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void TF_PesquisaGlobal::FormShow(QObject* Sender) {
    ui::Form::FormShow(Sender);
    // Cleared before the first search, so the list starts unrestricted by an earlier text. The
    // match mode is not reset and carries over from the previous use.
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus(Qt::OtherFocusReason);
        B_PesquisaClick(B_Pesquisa);
    } else {
        DBGrid1->setFocus(Qt::OtherFocusReason);
        // Without the word search no parameter is bound here; the statement runs just as the
        // caller left it.
        Query->open();
    }
}

// The base handler goes first and receives Key by reference, so the tests below see whatever it
// left there. A key handled here is set to the null character to mark it as consumed.
void TF_PesquisaGlobal::FormKeyPress(QObject* Sender, QChar& Key) {
    ui::Form::FormKeyPress(Sender, Key);
    QWidget* focus = focusWidget();
    const bool inGrid = focus == DBGrid1;
    if (Key == QChar(ui::keys::Enter)) {
        // Enter means search anywhere inside the panel and accept in the grid; with the focus
        // elsewhere Key is left unchanged. isAncestorOf does not count the panel itself.
        if (focus && Panel1->isAncestorOf(focus)) {
            Key = QChar();
            Pesquisar2Click(Pesquisar2);
        } else if (inGrid) {
            Key = QChar();
            B_OK->Click();
        }
    } else if (Key == QChar(ui::keys::Escape) && inGrid) {
        Key = QChar();
        B_Cancela->Click();
    }
}

void TF_PesquisaGlobal::contextMenuEvent(QContextMenuEvent* event) { PopupMenu1->popup(event->globalPos()); }

void TF_PesquisaGlobal::B_OKClick(QObject*) { accept(); }
void TF_PesquisaGlobal::B_CancelaClick(QObject*) { reject(); }
void TF_PesquisaGlobal::DBGrid1DblClick(QObject*) { B_OK->Click(); }
// The header reports the logical index, which keeps naming the same model column even if sections
// are moved.
void TF_PesquisaGlobal::DBGrid1TitleClick(int column) { OrdenarGrid(DBGrid1, column); }

void createF_PesquisaGlobal(ui::Application& owner) { search::createInstance(F_PesquisaGlobal, owner); }

void freeF_PesquisaGlobal() { search::freeInstance(F_PesquisaGlobal); }
