// A query on a database named in the session (db::Session): statement lines with named
// parameters, Open for a result and ExecSQL for everything else. The result is held in
// memory as a whole, with a cursor (First/Next/Prior/Last, RecNo, Locate) and fields.
// With cached updates on, Edit/Insert/Append/Delete/Post/Cancel change that in-memory
// copy only; nothing reaches the database unless code writes it with statements of its
// own. Moving the cursor while a row is in edit posts it when modified, else cancels.
// Opening a query whose database is closed opens the database's own connection.
//
// Names follow the dataset vocabulary: open, close, execSQL, active, fieldByName,
// paramByName, first, next, prior, last, eof, bof, recordCount, recNo, locate, isEmpty,
// edit, insert, append, deleteRecord, post, cancel, state.
#pragma once

#include "db/Field.h"
#include "db/Params.h"
#include "db/QueryEvents.h"
#include "db/SqlLines.h"

#include <map>
#include <memory>
#include <vector>

namespace db {

class Database;

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;      // text fields: the field starts with the value
};

class Query {
public:
    explicit Query(const QString& databaseName = {});
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    const QString& databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& name);      // closes the query
    // The Database the name designates now; throws db::Error when the session has none.
    Database& database() const;

    // Statement. Any change closes the query and rescans the parameters, keeping the
    // values of parameters whose names remain.
    SqlLines& sql() { return m_sql; }
    const SqlLines& sql() const { return m_sql; }
    QString sqlText() const { return m_sql.text(); }

    Params& params() { return m_params; }
    const Params& params() const { return m_params; }
    Param& paramByName(const QString& name) { return m_params.paramByName(name); }

    // Edits need cached updates (off by default: a plain query is read-only).
    bool cachedUpdates() const { return m_cachedUpdates; }
    void setCachedUpdates(bool on) { m_cachedUpdates = on; }

    void open();                  // no-op when active
    void close();                 // drops unposted edits; no-op when inactive
    bool active() const { return m_state != DataSetState::Inactive; }
    void setActive(bool on) { on ? open() : close(); }
    void refresh();               // runs the statement again; the row number stays where it can
    qint64 execSQL();             // returns the rows the statement changed
    qint64 rowsAffected() const { return m_rowsAffected; }

    int fieldCount() const { return int(m_fields.size()); }
    Field& field(int index);
    Field* findField(const QString& name);          // without regard to case; nullptr if absent
    Field& fieldByName(const QString& name);        // throws db::Error "Field 'X' not found"
    QStringList fieldNames() const;

    // Display settings by field name, kept across reopening (a Field reads them here).
    QString fieldLabel(const QString& field) const;
    void setFieldLabel(const QString& field, const QString& label);
    QString fieldDisplayFormat(const QString& field) const;
    void setFieldDisplayFormat(const QString& field, const QString& format);

    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    int recNo() const { return m_current + 1; }     // 1-based; 0 when there is no row
    void setRecNo(int recNo);                       // clamped to the rows there are
    int currentRow() const { return m_current; }    // 0-based; -1 when there is no row
    // First row whose field equals value (numbers numerically); moves there and returns
    // true, or leaves the cursor and returns false.
    bool locate(const QString& fieldName, const QVariant& value, LocateOptions options = {});

    DataSetState state() const { return m_state; }
    // True while a row is in edit or being inserted: what post and cancel act on.
    bool editing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }
    bool modified() const { return m_modified; }
    void edit();                  // an empty result inserts instead
    void insert();                // a new row before the current one
    void append();                // a new row after the last one
    void deleteRecord();          // in Insert state: cancel
    void post();
    void cancel();

    // A cell of any row (the current row shows its unposted edits).
    QVariant valueAt(int row, int column) const;

    QueryEvents& events() { return m_events; }
    void addObserver(QueryObserver* observer);
    void removeObserver(QueryObserver* observer);

private:
    friend class Field;
    struct FieldSettings { QString label, displayFormat; };

    QVariant currentValue(int column) const;
    void setCurrentValue(int column, const QVariant& value);

    void statementChanged();
    ResultSet run();
    void load(ResultSet&& result);
    void clearResult();
    void setState(DataSetState state);
    void moveTo(int row, bool bof, bool eof);
    void checkActive() const;
    void checkCanModify() const;
    void checkBrowseMode();
    void beginNewRow(int row);
    void fire(const QueryEvents::Handler& handler);
    void notify(const std::function<void(QueryObserver&)>& f);

    QString m_databaseName;
    Database* m_openDatabase = nullptr;      // the database this query is open on
    SqlLines m_sql;
    Params m_params;
    bool m_cachedUpdates = false;
    qint64 m_rowsAffected = 0;

    std::vector<std::unique_ptr<Field>> m_fields;
    std::map<QString, FieldSettings> m_fieldSettings;   // key: upper-case field name
    std::vector<std::vector<QVariant>> m_rows;
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;

    DataSetState m_state = DataSetState::Inactive;
    bool m_modified = false;
    std::vector<QVariant> m_backup;          // the row as it was before Edit

    QueryEvents m_events;
    std::vector<QueryObserver*> m_observers;
};

} // namespace db
