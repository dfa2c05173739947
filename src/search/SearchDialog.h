// What the single-value search dialogs and the multi-selection dialog share: the query
// on Data_Base with its statement lines, the search panel (column list, operator list,
// search text, case mode), the OK and Cancela buttons, the context menus and the search
// and sort steps over the statement lines. Each dialog builds its own window around it.
#pragma once

#include "search/SearchStatement.h"
#include "search/Guards.h"
#include "db/Query.h"
#include "db/QueryModel.h"
#include "ui/Controls.h"
#include "ui/Form.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <memory>

class QAbstractItemView;
class QTableView;

// The style of a search dialog: list only, or list with the search panel.
enum pgStyle { pgSingle, pgWordSearch };

namespace search {

// Operator lists: the single-value dialog and the multi-selection dialog, and the
// variant whose list starts with "Contendo".
const QStringList& operatorsIniciado();
const QStringList& operatorsContendo();

// The context menu of a search window, PopupMenu1: the search command Pesquisar1 (F3)
// with `searchCaption`, a separator, OK1 ("OK", Enter) and Cancela1 ("Cancela", Esc).
// The dialog binds the commands and decides where F3 works.
struct WindowMenu {
    QMenu* menu;
    QAction* search;
    QAction* ok;
    QAction* cancel;
};
WindowMenu buildWindowMenu(QWidget* owner, const QString& searchCaption);
// The search text's context menu, PopupMenu2, with the one item `itemName` (Enter); it
// pops up on a right click in `text`. The dialog binds the item.
struct TextMenu {
    QMenu* menu;
    QAction* item;
};
TextMenu buildTextMenu(QWidget* owner, QLineEdit* text, const QString& itemName, const QString& caption);
// A named button of a search dialog with the tool bar look.
ui::SpeedButton* toolbarButton(QWidget* parent, const QString& name, const QString& caption);
// The search panel's button B_Pesquisa, "&Pesquisar" beside the search glyph, `width` px
// wide and 25 high; the dialog places it and binds its click.
ui::SpeedButton* searchPanelButton(QWidget* panel, int width);

class SearchDialog : public ui::Form {
    Q_OBJECT
public:
    ~SearchDialog() override;

    db::Query* Query;                 // on Data_Base: the statement lines and the result
    db::QueryModel* DataSource1;      // binds Query to the grid
    ui::Panel* Panel1;                // the search panel
    QComboBox* ComboBox1;             // the column to search (result column names)
    QComboBox* ComboBox2;             // the operator
    QLineEdit* Word_Search;           // the search text
    QRadioButton* RadioMaiuscula;     // "&Maiúsculas", checked at creation
    QRadioButton* RadioMinuscula;     // "Mi&núsculas"
    QRadioButton* RadioIdentico;      // "&Idêntico"
    ui::SpeedButton* B_OK;            // "&OK": accept
    ui::SpeedButton* B_Cancela;       // "&Cancela": cancel
    QMenu* PopupMenu1;                // the window's and the grid's context menu
    QAction* Pesquisar1;              // F3
    QAction* OK1;                     // Enter
    QAction* Cancela1;                // Esc
    QMenu* PopupMenu2;                // the search text's context menu
    QAction* Localizar1;              // Enter

    virtual void B_OKClick(QObject* Sender);        // closes the window with the accept result
    virtual void B_CancelaClick(QObject* Sender);   // closes the window with the cancel result
    // Menu commands press their buttons, also while a button is disabled.
    void OK1Click(QObject* Sender);
    void Cancela1Click(QObject* Sender);
    void Pesquisar1Click(QObject* Sender);
    void Localizar1Click(QObject* Sender);          // searches, then focuses the grid

    // The condition of `operador` (an item of the operator list) for `valor`.
    Condition Predicado(const QString& operador, const QString& valor) const;

    // The case mode that the radio buttons select.
    CaseMode caseMode() const;

protected:
    SearchDialog(QWidget* parent, const QStringList& operators);

    virtual ui::SpeedButton* searchButton() const = 0;   // B_Localiza or B_Pesquisa
    virtual QAbstractItemView* grid() const = 0;

    // Search steps 2 to 5: replaces the condition by the one of the column, operator,
    // text and case mode shown and binds the value; searchStatement then opens Query.
    void applyCondition();
    void searchStatement();
    // Orders by the result column `fieldName` (quoted), keeping the condition; opens Query.
    void orderStatement(const QString& fieldName);
    // Fills ComboBox1 with the result's column names, in result order.
    void fillColumnList();
    // Selects the 1-based `position` of `combo` (nothing when out of range).
    static void selectPosition(QComboBox* combo, int position);

    // The toolbar strip at the top with B_OK, B_Cancela and, after a divider, the button
    // "&Localizar" that starts a search, disabled until there is a search text; returns
    // that button (the dialog binds its click).
    ui::SpeedButton* buildLocateToolBar();
    // The result grid `name` filling the window below the search panel, next in tab order
    // after the column list, the operator list and the search text.
    QTableView* dockResultGrid(const QString& name);
    // Orders by the column under the grid title `column` (nothing while the query is closed
    // or past its columns).
    void orderByTitle(int column);

    void FormKeyPress(QObject* Sender, QChar& Key) override;
    // Enter in the search text box: true when the key was for the search.
    virtual bool enterSearches(QWidget* focus) const;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildMenus();
    std::unique_ptr<db::Query> m_query;
};

} // namespace search
