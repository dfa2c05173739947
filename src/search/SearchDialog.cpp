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
#include <QStyle>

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

QMenu* namedMenu(QWidget* owner, const QString& name) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(name);
    return menu;
}
} // namespace

WindowMenu buildWindowMenu(QWidget* owner, const QString& searchCaption) {
    WindowMenu built{};
    built.menu = namedMenu(owner, QStringLiteral("PopupMenu1"));
    built.search = menuItem(built.menu, QStringLiteral("Pesquisar1"), searchCaption, QKeySequence(Qt::Key_F3));
    built.menu->addSeparator();
    built.ok = menuItem(built.menu, QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return));
    built.cancel = menuItem(built.menu, QStringLiteral("Cancela1"), QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape));
    return built;
}

TextMenu buildTextMenu(QWidget* owner, QLineEdit* text, const QString& itemName, const QString& caption) {
    TextMenu built{};
    built.menu = namedMenu(owner, QStringLiteral("PopupMenu2"));
    built.item = menuItem(built.menu, itemName, caption, QKeySequence(Qt::Key_Return));
    QMenu* menu = built.menu;
    text->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::connect(text, &QWidget::customContextMenuRequested, owner,
                [menu, text](const QPoint& at) { menu->popup(text->mapToGlobal(at)); });
    return built;
}

ui::SpeedButton* toolbarButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new ui::SpeedButton(parent, name);
    button->setCaption(caption);
    button->setToolbarLook();
    return button;
}

ui::SpeedButton* searchPanelButton(QWidget* panel, int width) {
    auto* button = new ui::SpeedButton(panel, QStringLiteral("B_Pesquisa"), width, 25);
    button->setCaption(QStringLiteral("&Pesquisar"));
    button->setToolbarLook();
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIcon(panel->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    return button;
}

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

    B_OK = toolbarButton(this, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_OK->OnClick = [this](QObject* sender) { B_OKClick(sender); };
    B_Cancela = toolbarButton(this, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    B_Cancela->OnClick = [this](QObject* sender) { B_CancelaClick(sender); };

    buildMenus();
}

SearchDialog::~SearchDialog() {
    delete DataSource1;   // the model observes the query: it goes first
    DataSource1 = nullptr;
}

void SearchDialog::buildMenus() {
    const WindowMenu window = buildWindowMenu(this, QStringLiteral("&Localizar"));
    PopupMenu1 = window.menu;
    Pesquisar1 = window.search;
    OK1 = window.ok;
    Cancela1 = window.cancel;
    // F3 works anywhere in the window; Enter and Esc go through the key preview, which
    // knows which control has the focus.
    Pesquisar1->setShortcutContext(Qt::WindowShortcut);
    addAction(Pesquisar1);
    ui::connect(Pesquisar1, &QAction::triggered, this, [this] { Pesquisar1Click(Pesquisar1); });
    ui::connect(OK1, &QAction::triggered, this, [this] { OK1Click(OK1); });
    ui::connect(Cancela1, &QAction::triggered, this, [this] { Cancela1Click(Cancela1); });

    const TextMenu text = buildTextMenu(this, Word_Search, QStringLiteral("Localizar1"), QStringLiteral("Localizar"));
    PopupMenu2 = text.menu;
    Localizar1 = text.item;
    ui::connect(Localizar1, &QAction::triggered, this, [this] { Localizar1Click(Localizar1); });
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
