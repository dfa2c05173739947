// The shared part of the search dialogs: components, commands and the search and sort
// steps over the statement lines.
#include "search/SearchDialog.h"

#include "forms/ToolbarStrip.h"
#include "search/SearchGrid.h"
#include "ui/Application.h"
#include "ui/DockLayout.h"
#include "ui/ErrorRouting.h"
#include "ui/Fonts.h"
#include "ui/Keys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>

namespace search {

const QStringList& operatorsIniciado() {
    static const QStringList list{QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                                  QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="),
                                  QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
    return list;
}

const QStringList& operatorsContendo() {
    static const QStringList list{QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                                  QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="),
                                  QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
    return list;
}

namespace {
QRadioButton* caseButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    button->setFont(ui::msSansSerif(10, true));
    return button;
}

QAction* menuItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    return action;
}
} // namespace

SearchDialog::SearchDialog(QWidget* parent, const QStringList& operators)
    : ui::Form(parent), m_query(std::make_unique<db::Query>(QStringLiteral("Data_Base"))) {
    setWindowTitle(QStringLiteral("Pesquisa "));
    setFont(ui::msSansSerif(11));
    setKeyPreview(true);

    Query = m_query.get();
    DataSource1 = new db::QueryModel(*Query, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setErrorHandler([this](std::exception_ptr error) { ui::Application::instance().handleException(this, error); });

    Panel1 = new ui::Panel(this, palette().color(QPalette::Button), QStringLiteral("Panel1"));
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(operators);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioMaiuscula = caseButton(Panel1, QStringLiteral("RadioMaiuscula"), QString::fromUtf8("&Maiúsculas"));
    RadioMinuscula = caseButton(Panel1, QStringLiteral("RadioMinuscula"), QString::fromUtf8("Mi&núsculas"));
    RadioIdentico = caseButton(Panel1, QStringLiteral("RadioIdentico"), QString::fromUtf8("&Idêntico"));
    RadioMaiuscula->setChecked(true);

    B_OK = new ui::SpeedButton(this, QStringLiteral("B_OK"));
    B_OK->setCaption(QStringLiteral("&OK"));
    B_OK->setToolbarLook();
    B_OK->OnClick = [this](QObject* sender) { B_OKClick(sender); };
    B_Cancela = new ui::SpeedButton(this, QStringLiteral("B_Cancela"));
    B_Cancela->setCaption(QStringLiteral("&Cancela"));
    B_Cancela->setToolbarLook();
    B_Cancela->OnClick = [this](QObject* sender) { B_CancelaClick(sender); };

    buildMenus();
}

SearchDialog::~SearchDialog() {
    delete DataSource1;   // the model observes the query: it goes first
    DataSource1 = nullptr;
}

void SearchDialog::buildMenus() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = menuItem(PopupMenu1, QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"), QKeySequence(Qt::Key_F3));
    PopupMenu1->addSeparator();
    OK1 = menuItem(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return));
    Cancela1 = menuItem(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape));
    // F3 works anywhere in the window; Enter and Esc go through the key preview, which
    // knows which control has the focus.
    Pesquisar1->setShortcutContext(Qt::WindowShortcut);
    addAction(Pesquisar1);
    ui::connect(Pesquisar1, &QAction::triggered, this, [this] { Pesquisar1Click(Pesquisar1); });
    ui::connect(OK1, &QAction::triggered, this, [this] { OK1Click(OK1); });
    ui::connect(Cancela1, &QAction::triggered, this, [this] { Cancela1Click(Cancela1); });

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = menuItem(PopupMenu2, QStringLiteral("Localizar1"), QStringLiteral("Localizar"), QKeySequence(Qt::Key_Return));
    ui::connect(Localizar1, &QAction::triggered, this, [this] { Localizar1Click(Localizar1); });
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::connect(Word_Search, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { PopupMenu2->popup(Word_Search->mapToGlobal(at)); });
}

void SearchDialog::B_OKClick(QObject*) { accept(); }
void SearchDialog::B_CancelaClick(QObject*) { reject(); }
void SearchDialog::OK1Click(QObject*) { B_OK->Click(); }
void SearchDialog::Cancela1Click(QObject*) { B_Cancela->Click(); }
void SearchDialog::Pesquisar1Click(QObject*) { searchButton()->Click(); }

void SearchDialog::Localizar1Click(QObject*) {
    searchButton()->Click();
    if (isVisible()) grid()->setFocus(Qt::OtherFocusReason);
}

Condition SearchDialog::Predicado(const QString& operador, const QString& valor) const {
    return predicate(operador, valor);
}

CaseMode SearchDialog::caseMode() const {
    if (RadioMinuscula->isChecked()) return CaseMode::Lower;
    if (RadioIdentico->isChecked()) return CaseMode::Exact;
    return CaseMode::Upper;
}

void SearchDialog::searchStatement() {
    WaitCursor wait;
    applyCondition();
    Query->open();
}

void SearchDialog::applyCondition() {
    const CaseMode mode = caseMode();
    const Condition condition = Predicado(ComboBox2->currentText(), caseValue(Word_Search->text(), mode));
    replaceCondition(Query->sql(),
                     QStringLiteral("WHERE %1 %2").arg(columnExpression(ComboBox1->currentText(), mode), condition.sql));
    Query->paramByName(kValueParam).setAsString(condition.value);
}

void SearchDialog::orderStatement(const QString& fieldName) {
    WaitCursor wait;
    replaceOrder(Query->sql(), QStringLiteral("ORDER BY ") + quoteIdentifier(fieldName));
    Query->open();
}

void SearchDialog::fillColumnList() {
    ComboBox1->clear();
    ComboBox1->addItems(Query->fieldNames());
}

void SearchDialog::selectPosition(QComboBox* combo, int position) {
    if (position >= 1 && position <= combo->count()) combo->setCurrentIndex(position - 1);
}

ui::SpeedButton* SearchDialog::buildLocateToolBar() {
    const TToolbarStrip strip = buildToolbarStrip(this);
    auto* locate = new ui::SpeedButton(strip.ToolBar1, QStringLiteral("B_Localiza"));
    locate->setCaption(QStringLiteral("&Localizar"));
    locate->setHint(QStringLiteral("Localiza um registro"));
    locate->setToolbarLook();
    locate->setEnabled(false);
    strip.ToolBar1->addControl(B_OK);
    strip.ToolBar1->addControl(B_Cancela);
    strip.ToolBar1->addDivider(QStringLiteral("ToolButton1"), 8);
    strip.ToolBar1->addControl(locate);
    return locate;
}

QTableView* SearchDialog::dockResultGrid(const QString& name) {
    QTableView* grid = createResultGrid(this, DataSource1, name);
    auto* dock = static_cast<ui::DockLayout*>(layout());
    dock->addDocked(Panel1, ui::Dock::Top);
    dock->addDocked(grid, ui::Dock::Client);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Word_Search);
    setTabOrder(Word_Search, grid);
    return grid;
}

void SearchDialog::orderByTitle(int column) {
    if (!Query->active() || column < 0 || column >= Query->fieldCount()) return;
    orderStatement(Query->field(column).fieldName());
}

bool SearchDialog::enterSearches(QWidget* focus) const { return focus == Word_Search; }

void SearchDialog::FormKeyPress(QObject* Sender, QChar& Key) {
    ui::Form::FormKeyPress(Sender, Key);
    if (Key == QChar(ui::keys::Enter)) {
        Key = QChar();
        if (enterSearches(focusWidget())) Localizar1Click(Localizar1);
        else OK1Click(OK1);
    } else if (Key == QChar(ui::keys::Escape)) {
        Key = QChar();
        Cancela1Click(Cancela1);
    }
}

void SearchDialog::contextMenuEvent(QContextMenuEvent* event) { PopupMenu1->popup(event->globalPos()); }

} // namespace search
