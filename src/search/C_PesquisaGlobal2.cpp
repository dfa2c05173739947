// TF_PesquisaGlobal2: window, Open, search without acceptance, title sort; the global
// instance and its lifetime.
#include "search/C_PesquisaGlobal2.h"

#include "forms/ToolbarStrip.h"
#include "search/Guards.h"
#include "search/Instance.h"
#include "ui/Application.h"
#include "ui/ErrorRouting.h"

#include <QHeaderView>

// Runs a modal pick list over SQL text passed to Open, with a word search if Style asks for it.
// Open loads and opens the statement, sets up the panel, shows the window and reads one field of
// the current row after an accept. The query, combo boxes and OK and cancel buttons come from the
// base class, which also does the searching and sorting through searchStatement and orderByTitle;
// the grid and the search button are added here.
TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent) : search::SearchDialog(parent, search::operatorsContendo()) {
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    setClientSize(705, 440, true);
    Pesquisar1->setText(QStringLiteral("&Pesquisar"));

    const TToolbarStrip strip = buildToolbarStrip(this);
    strip.ToolBar1->addControl(B_OK);
    strip.ToolBar1->addControl(B_Cancela);

    Panel1->resize(width(), 54);
    ComboBox1->setGeometry(8, 17, 145, 21);
    ComboBox2->setGeometry(157, 17, 81, 21);
    Word_Search->setGeometry(242, 17, 300, 21);
    B_Pesquisa = search::searchPanelButton(Panel1, 75);
    B_Pesquisa->move(548, 15);
    B_Pesquisa->OnClick = [this](QObject* sender) { B_PesquisaClick(sender); };
    RadioMaiuscula->setGeometry(628, 2, 76, 16);
    RadioMinuscula->setGeometry(628, 19, 76, 16);
    RadioIdentico->setGeometry(628, 36, 76, 16);

    DBGrid1 = dockResultGrid(QStringLiteral("DBGrid1"));

    ui::connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(DBGrid1); });
    ui::connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this](int column) { DBGrid1TitleClick(column); });
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() = default;

// The statement is opened before the window is shown, so an error raised by open leaves this
// method without a dialog appearing. ResultField is 1-based and unchecked: 1 reads field(0).
QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style) {
    search::CloseOnExit closing{Query};
    Query->close();
    Query->sql().setLines(search::baseLines(SQL));
    Query->open();
    const bool wordSearch = Style == pgWordSearch;
    Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    if (wordSearch) {
        // The list has to be filled before a position in it can be selected, and both need the new
        // statement's result, not that of the previous call.
        fillColumnList();
        selectPosition(ComboBox1, DefaultField);
        selectPosition(ComboBox2, DefaultOperator);
    }
    if (ShowModal() != QDialog::Accepted || !Query->active() || Query->isEmpty()) return QVariant();
    return Query->field(ResultField - 1).value();
}

void TF_PesquisaGlobal2::FormShow(QObject* Sender) {
    search::SearchDialog::FormShow(Sender);
    // isVisibleTo(this) is false when the panel is hidden but does not depend on the dialog itself
    // being on screen yet. The grid takes the focus when there is no usable search field.
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled()) Word_Search->setFocus(Qt::OtherFocusReason);
    else DBGrid1->setFocus(Qt::OtherFocusReason);
}

// The null test comes first because the window may have no focused widget.
bool TF_PesquisaGlobal2::enterSearches(QWidget* focus) const { return focus && Panel1->isAncestorOf(focus); }

void TF_PesquisaGlobal2::B_PesquisaClick(QObject*) { searchStatement(); }

void TF_PesquisaGlobal2::DBGrid1DblClick(QObject*) { B_OK->Click(); }

void TF_PesquisaGlobal2::DBGrid1TitleClick(int column) { orderByTitle(column); }

void createF_PesquisaGlobal2(ui::Application& owner) { search::createInstance(F_PesquisaGlobal2, owner); }

void freeF_PesquisaGlobal2() { search::freeInstance(F_PesquisaGlobal2); }
