// TF_Preview: window settings, components, paging keys, zoom list and context menu.
#include "forms/U_Preview.h"

#include "format/FormatSettings.h"
#include "report/Report.h"
#include "ui/ErrorRouting.h"
#include "ui/Focus.h"
#include "ui/Fonts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <array>
#include <stdexcept>

namespace {

QFont navyBold(QWidget* w, int pixelHeight = 11) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, ui::navy());
    p.setColor(QPalette::ButtonText, ui::navy());
    w->setPalette(p);
    return ui::msSansSerif(pixelHeight, true);
}

QLabel* caption(QWidget* parent, const QString& text, int width) {
    auto* label = new QLabel(text, parent);
    label->setFont(navyBold(label));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(0, 2, width, 14);
    return label;
}

QFrame* loweredBox(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    box->setFrameShape(QFrame::Panel);
    box->setFrameShadow(QFrame::Sunken);
    box->setGeometry(geometry);
    return box;
}

ui::SpeedButton* glyphButton(QWidget* parent, const QString& name, QStyle::StandardPixmap glyph, const QString& hint, int x) {
    auto* button = new ui::SpeedButton(parent, name, 25, 25);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setHint(hint);
    button->setAutoRaise(true);
    button->setGeometry(x, 19, 25, 25);
    return button;
}

// The context menu's shortcuts work anywhere in the window: a line edit with the focus
// would otherwise keep Ctrl+Z (undo) for itself.
class MenuShortcuts : public QObject {
public:
    MenuShortcuts(QObject* parent, QList<QAction*> actions) : QObject(parent), m_actions(std::move(actions)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->modifiers() | key->key());
        for (const QAction* action : m_actions)
            if (!action->shortcut().isEmpty() && action->shortcut().matches(pressed) == QKeySequence::ExactMatch) {
                event->ignore();   // not overridden: the window's shortcut runs
                return true;
            }
        return false;
    }

private:
    QList<QAction*> m_actions;
};

// Esc while the zoom list is open closes the list only, as in the search dialogs. The
// list closes itself on Esc but leaves the key unclaimed, so the window's Esc shortcut
// would run next and close the preview; claiming the key for the open list keeps it there.
class OpenListTakesEsc : public QObject {
public:
    explicit OpenListTakesEsc(QComboBox* list) : QObject(list), m_list(list) { list->view()->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride || !m_list->view()->isVisible()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        key->accept();
        m_list->hidePopup();
        return true;
    }

private:
    QComboBox* m_list;
};

} // namespace

TF_Preview::TF_Preview(QWidget* parent) : ui::Form(parent) {
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setFont(ui::msSansSerif(11));
    resize(979, 692);
    setWindowState(Qt::WindowMaximized);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolBar();
    ppViewer1 = new report::PageViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->pageView()->setDeadSpace(30);
    ppViewer1->pageView()->setBackgroundColor(palette().color(QPalette::Dark));
    ppViewer1->pageView()->setPageColor(palette().color(QPalette::Base));
    ppViewer1->setZoomSetting(report::ZoomMode::PageWidth);
    Panel1 = new ui::Panel(this, palette().color(QPalette::Button), QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Status->setFont(ui::msSansSerif(11, true));
    L_Status->move(11, 2);
    L_Status->setMinimumWidth(600);
    layout->addWidget(ToolBar1);
    layout->addWidget(ppViewer1, 1);
    layout->addWidget(Panel1);
    buildMenu();
    bindEvents();
}

TF_Preview::~TF_Preview() = default;

void TF_Preview::buildToolBar() {
    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    static_cast<QFrame*>(ToolBar1)->setFrameShape(QFrame::StyledPanel);
    ToolBar1->setFixedHeight(55);

    const auto bigButton = [this](const QString& name, const QString& text, const QString& hint, QStyle::StandardPixmap glyph, int x) {
        auto* button = new ui::SpeedButton(ToolBar1, name, 65, 50);
        button->setCaption(text);
        button->setHint(hint);
        button->setToolbarLook();
        button->setIcon(style()->standardIcon(glyph));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setGeometry(x, 2, 65, 50);
        return button;
    };
    B_Sair = bigButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"), QStyle::SP_DialogCloseButton, 0);
    B_Imprime = bigButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"),
                          QStyle::SP_DialogSaveButton, 65);
    ToolButton7 = new QWidget(ToolBar1);
    ToolButton7->setObjectName(QStringLiteral("ToolButton7"));
    ToolButton7->setGeometry(130, 2, 8, 50);

    Panel4 = new QWidget(ToolBar1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setGeometry(138, 2, 543, 50);
    Panel2 = buildPagingBox(Panel4);
    Panel3 = buildZoomBox(Panel4);
}

QFrame* TF_Preview::buildPagingBox(QWidget* parent) {
    QFrame* box = loweredBox(parent, QStringLiteral("Panel2"), QRect(0, 0, 155, 49));
    caption(box, QStringLiteral("Paginação"), 155);
    SpeedButton3 = glyphButton(box, QStringLiteral("SpeedButton3"), QStyle::SP_MediaSkipBackward, QStringLiteral("Primeira página"), 4);
    SpeedButton4 = glyphButton(box, QStringLiteral("SpeedButton4"), QStyle::SP_MediaSeekBackward, QStringLiteral("Página anterior"), 29);
    NumEdit1 = new TNumEdit(box);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setAlignment(TAlignment::taCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setFont(ui::msSansSerif(13, true));
    NumEdit1->setValue(1);
    NumEdit1->setGeometry(56, 20, 34, 24);
    SpeedButton5 = glyphButton(box, QStringLiteral("SpeedButton5"), QStyle::SP_MediaSeekForward, QStringLiteral("Próxima página"), 92);
    SpeedButton6 = glyphButton(box, QStringLiteral("SpeedButton6"), QStyle::SP_MediaSkipForward, QStringLiteral("Última página"), 117);
    return box;
}

QFrame* TF_Preview::buildZoomBox(QWidget* parent) {
    QFrame* box = loweredBox(parent, QStringLiteral("Panel3"), QRect(158, 0, 138, 49));
    caption(box, QStringLiteral("Zoom"), 138);
    AdrockComboBox1 = new QComboBox(box);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    AdrockComboBox1->setEditable(false);
    AdrockComboBox1->addItems({QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"), QStringLiteral("Tamanho Normal"),
                               QStringLiteral("10%"), QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"),
                               QStringLiteral("100%"), QStringLiteral("150%")});
    AdrockComboBox1->setGeometry(7, 20, 124, 24);
    new OpenListTakesEsc(AdrockComboBox1);
    return box;
}

void TF_Preview::buildMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](const char* name, const QString& text, const QKeySequence& shortcut) {
        QAction* action = PopupMenu1->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);   // the shortcut works anywhere in the window
        return action;
    };
    Imprime1 = item("Imprime1", QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    N1 = PopupMenu1->addSeparator();
    Irparapgina1 = item("Irparapgina1", QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = item("Zoom1", QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    N3 = PopupMenu1->addSeparator();
    Sair1 = item("Sair1", QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });

    auto* guard = new MenuShortcuts(this, {Imprime1, Irparapgina1, Zoom1, Sair1});
    NumEdit1->installEventFilter(guard);
    for (QWidget* child : ppViewer1->findChildren<QWidget*>()) child->installEventFilter(guard);
}

void TF_Preview::bindEvents() {
    B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };
    B_Imprime->OnClick = [this](QObject* s) { B_ImprimeClick(s); };
    SpeedButton3->OnClick = [this](QObject* s) { SpeedButton3Click(s); };
    SpeedButton4->OnClick = [this](QObject* s) { SpeedButton4Click(s); };
    SpeedButton5->OnClick = [this](QObject* s) { SpeedButton5Click(s); };
    SpeedButton6->OnClick = [this](QObject* s) { SpeedButton6Click(s); };
    NumEdit1->OnEnter = [this](QObject* s) { NumEdit1Enter(s); };
    NumEdit1->OnExit = [this](QObject* s) { NumEdit1Exit(s); };
    NumEdit1->OnKeyDown = [this](QObject* s, int& key, Qt::KeyboardModifiers shift) { NumEdit1KeyDown(s, key, shift); };
    ui::connect(ppViewer1, &report::PageViewer::pageChanged, this, [this] { ppViewer1PageChange(ppViewer1); });
    ui::connect(ppViewer1, &report::PageViewer::statusChanged, this, [this] { ppViewer1StatusChange(ppViewer1); });
    // A choice of the user, not a change made by code, runs the change handler.
    ui::connect(AdrockComboBox1, &QComboBox::activated, this, [this] { AdrockComboBox1Change(AdrockComboBox1); });
    ui::connect(Imprime1, &QAction::triggered, this, [this] { Imprime1Click(Imprime1); });
    ui::connect(Irparapgina1, &QAction::triggered, this, [this] { Irparapgina1Click(Irparapgina1); });
    ui::connect(Zoom1, &QAction::triggered, this, [this] { Zoom1Click(Zoom1); });
    ui::connect(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });
}

// ---- showing and generating ----------------------------------------------------------

void TF_Preview::Execute(report::Report* Report) {
    showModally([Report] { return Report ? Report->generate() : report::Document(); });
}

void TF_Preview::Execute(report::Document Document) {
    showModally([pages = std::move(Document)] { return pages; });
}

void TF_Preview::showModally(std::function<report::Document()> pages) {
    m_pages = std::move(pages);
    ShowModal();
}

void TF_Preview::FormShow(QObject* Sender) {
    ui::Form::FormShow(Sender);
    Executed = false;
    const QSignalBlocker quiet(AdrockComboBox1);
    AdrockComboBox1->setCurrentIndex(0);
    NumEdit1->setFocus(Qt::OtherFocusReason);   // the first control that takes the focus
}

void TF_Preview::NumEdit1Enter(QObject*) {
    if (Executed) return;
    if (m_pages) ppViewer1->setDocument(m_pages());
    Executed = true;
}

// ---- paging --------------------------------------------------------------------------

void TF_Preview::SpeedButton3Click(QObject*) { ppViewer1->firstPage(); }
void TF_Preview::SpeedButton4Click(QObject*) { ppViewer1->priorPage(); }
void TF_Preview::SpeedButton5Click(QObject*) { ppViewer1->nextPage(); }
void TF_Preview::SpeedButton6Click(QObject*) { ppViewer1->lastPage(); }

void TF_Preview::NumEdit1Exit(QObject*) {
    const QString text = formatting::floatToText(NumEdit1->Value());
    bool ok = false;
    const int page = text.toInt(&ok);
    if (!ok) throw std::invalid_argument(("'" + text + "' is not a valid integer value").toStdString());
    ppViewer1->gotoPage(page);
}

void TF_Preview::ppViewer1PageChange(QObject*) { NumEdit1->setValue(ppViewer1->absolutePageNo()); }
void TF_Preview::ppViewer1StatusChange(QObject*) { L_Status->setText(ppViewer1->status()); }

int TF_Preview::bottom() const { return ppViewer1->verticalRange() - ppViewer1->clientHeight(); }

void TF_Preview::keyEnter(Qt::KeyboardModifiers) { NumEdit1Exit(NumEdit1); }

void TF_Preview::keyPageUp(Qt::KeyboardModifiers) {
    if (ppViewer1->verticalPosition() == 0) {
        ppViewer1->priorPage();
        ppViewer1->setVerticalPosition(bottom());
    } else {
        ppViewer1->setVerticalPosition(ppViewer1->verticalPosition() - 10 * ppViewer1->verticalIncrement());
    }
}

void TF_Preview::keyPageDown(Qt::KeyboardModifiers) {
    if (ppViewer1->verticalPosition() == bottom()) {
        ppViewer1->nextPage();
        ppViewer1->setVerticalPosition(0);
    } else {
        ppViewer1->setVerticalPosition(ppViewer1->verticalPosition() + 10 * ppViewer1->verticalIncrement());
    }
}

// "Exactly Ctrl": Ctrl with no Shift or Alt (the keypad flag is not a shift key).
static bool exactlyCtrl(Qt::KeyboardModifiers shift) {
    return (shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

void TF_Preview::keyHome(Qt::KeyboardModifiers shift) {
    if (exactlyCtrl(shift)) ppViewer1->firstPage();
    else ppViewer1->setVerticalPosition(0);
}

void TF_Preview::keyEnd(Qt::KeyboardModifiers shift) {
    if (exactlyCtrl(shift)) ppViewer1->lastPage();
    else ppViewer1->setVerticalPosition(bottom());
}

void TF_Preview::keyUp(Qt::KeyboardModifiers) { ppViewer1->setVerticalPosition(ppViewer1->verticalPosition() - ppViewer1->verticalIncrement()); }
void TF_Preview::keyDown(Qt::KeyboardModifiers) { ppViewer1->setVerticalPosition(ppViewer1->verticalPosition() + ppViewer1->verticalIncrement()); }
void TF_Preview::keyLeft(Qt::KeyboardModifiers) { ppViewer1->setHorizontalPosition(ppViewer1->horizontalPosition() - ppViewer1->horizontalIncrement()); }
void TF_Preview::keyRight(Qt::KeyboardModifiers) { ppViewer1->setHorizontalPosition(ppViewer1->horizontalPosition() + ppViewer1->horizontalIncrement()); }

void TF_Preview::NumEdit1KeyDown(QObject*, int& Key, Qt::KeyboardModifiers Shift) {
    using Move = void (TF_Preview::*)(Qt::KeyboardModifiers);
    static const std::array<std::pair<int, Move>, 11> table{{
        {Qt::Key_Return, &TF_Preview::keyEnter}, {Qt::Key_Enter, &TF_Preview::keyEnter},
        {Qt::Key_PageUp, &TF_Preview::keyPageUp}, {Qt::Key_PageDown, &TF_Preview::keyPageDown},
        {Qt::Key_Home, &TF_Preview::keyHome}, {Qt::Key_End, &TF_Preview::keyEnd},
        {Qt::Key_Up, &TF_Preview::keyUp}, {Qt::Key_Down, &TF_Preview::keyDown},
        {Qt::Key_Left, &TF_Preview::keyLeft}, {Qt::Key_Right, &TF_Preview::keyRight},
    }};
    // No key is consumed: the field processes it as well.
    for (const auto& [key, move] : table)
        if (key == Key) { (this->*move)(Shift); return; }
}

// ---- zoom ----------------------------------------------------------------------------

void TF_Preview::AdrockComboBox1Change(QObject*) {
    using Apply = std::function<void(report::PageViewer&)>;
    const auto percent = [](int p) { return Apply([p](report::PageViewer& v) { v.setZoomPercentage(p); }); };
    const std::array<std::pair<const char*, Apply>, 9> table{{
        {"Largura da Página", [](report::PageViewer& v) { v.setZoomSetting(report::ZoomMode::PageWidth); }},
        {"Página Inteira", [](report::PageViewer& v) { v.setZoomSetting(report::ZoomMode::WholePage); }},
        {"Tamanho Normal", percent(100)},
        {"10%", percent(10)}, {"25%", percent(25)}, {"50%", percent(50)}, {"75%", percent(75)},
        {"100%", percent(100)}, {"150%", percent(150)},
    }};
    const QString text = AdrockComboBox1->currentText();
    for (const auto& [item, apply] : table)
        if (text == QString::fromUtf8(item)) { apply(*ppViewer1); break; }
    ui::moveFocus(NumEdit1);
}

// ---- printing, closing, menu ---------------------------------------------------------

void TF_Preview::B_ImprimeClick(QObject*) { ppViewer1->print(); }
void TF_Preview::B_SairClick(QObject*) { close(); }
void TF_Preview::Imprime1Click(QObject*) { B_Imprime->Click(); }
void TF_Preview::Sair1Click(QObject*) { B_Sair->Click(); }
void TF_Preview::Irparapgina1Click(QObject*) { ui::moveFocus(NumEdit1); }
void TF_Preview::Zoom1Click(QObject*) { ui::moveFocus(AdrockComboBox1); }
