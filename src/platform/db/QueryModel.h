// A table model over a Query for grids (QTableView). Columns are configured by field
// name (title, width hint, read-only or editable, or a check box bound to a 0/1 field);
// with none configured every field is a read-only column titled by its display label.
// Cells show the field's DisplayText. An edit goes through the query's cached editing:
// move to the row, Edit, set the field, Post. The model follows the query (open, close,
// rows inserted, removed or changed, the current row) and setCurrentRow moves the query.
// An editor that closes without a change writes nothing; Esc in an editor (Qt's revert)
// cancels the row in edit. followSelection keeps an editing grid on the query's row.
//
// Errors: a SilentAbort from a handler (BeforePost refusing the row) makes setData return
// false and leaves the row in edit. Any other exception must not unwind through Qt's
// event loop: the UI layer installs setErrorHandler with its application-wide error
// route, and setData/setCurrentRow then hand the exception there and return false.
// Without a handler the exception propagates to the caller (code calling setData directly).
#pragma once

#include "db/Query.h"

#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QPointer>
#include <exception>
#include <functional>
#include <optional>

namespace db {

struct QueryColumn {
    QString fieldName;
    std::optional<QString> title;  // unset: the field's display label ("" is an empty title)
    int width = 0;                 // width hint in pixels, 0 for none
    bool readOnly = true;
    bool checkBox = false;         // bound to a 0/1 field, shown with Qt::CheckStateRole
};

class QueryModel : public QAbstractTableModel, private QueryObserver {
    Q_OBJECT
public:
    explicit QueryModel(Query& query, QObject* parent = nullptr);
    ~QueryModel() override;

    Query* query() const { return m_query; }
    void setColumns(const std::vector<QueryColumn>& columns);
    const std::vector<QueryColumn>& columns() const { return m_columns; }

    using ErrorHandler = std::function<void(std::exception_ptr)>;
    void setErrorHandler(ErrorHandler handler) { m_errorHandler = std::move(handler); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int currentRow() const;              // the query's current row, -1 for none
    bool setCurrentRow(int row);         // moves the query; false when refused (see Errors)

    // A grid's current cell moves the query to its row. When the query refuses to leave
    // a row (a row in edit whose post is refused) the grid goes back to that row and
    // cell: the row a warning speaks of is the row the user sees, and Esc there cancels
    // it. A cell commit refused on the way out of the row is told once, not again by the
    // move. The selection model belongs to the grid; it may go first.
    void followSelection(QItemSelectionModel* selection);

    // An editor closed with Esc: the row in edit goes back to its values before Edit.
    void revert() override;

signals:
    void currentRowChanged(int row);

private:
    // QueryObserver
    void queryAboutToReset(Query&) override;
    void queryReset(Query&) override;
    void rowAboutToBeInserted(Query&, int row) override;
    void rowInserted(Query&, int row) override;
    void rowAboutToBeRemoved(Query&, int row) override;
    void rowRemoved(Query&, int row) override;
    void rowChanged(Query&, int row) override;
    void cursorMoved(Query&, int row) override;
    void queryDestroyed(Query&) override;

    void resolveColumns();
    const Field* fieldOf(int column) const;
    void writeCell(int row, int column, const QVariant& value, int role);
    bool guarded(const std::function<void()>& action);
    void selectionMoved(const QModelIndex& current, const QModelIndex& previous);
    bool rowInEdit(int row) const;

    Query* m_query;
    std::vector<QueryColumn> m_columns;          // as configured
    std::vector<QueryColumn> m_shown;            // configured, or one per field
    std::vector<int> m_fieldIndex;               // field index per shown column, -1 if absent
    ErrorHandler m_errorHandler;
    QPointer<QItemSelectionModel> m_selection;
    bool m_commitRefused = false;                // the last cell commit was refused and told
};

} // namespace db
