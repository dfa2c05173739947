// Query: cached editing of the in-memory rows (Edit, Insert, Append, Delete, Post,
// Cancel). The row being edited is changed in place; Edit keeps a copy to restore on
// Cancel, and Insert/Append add a row that Cancel takes away again.
#include "db/Query.h"

#include "db/Values.h"

namespace db {

void Query::checkCanModify() const {
    checkActive();
    if (!m_cachedUpdates) throw Error(QStringLiteral("Cannot modify a read-only dataset"));
}

// Leaving a row in edit: a modified row is posted (its checks apply), an untouched one
// cancelled, as a grid does when the user moves away.
void Query::checkBrowseMode() {
    if (!editing()) return;
    if (m_modified) post();
    else cancel();
}

QVariant Query::currentValue(int column) const {
    if (m_current < 0 || column < 0 || column >= fieldCount()) return QVariant();
    return m_rows[m_current][column];
}

void Query::setCurrentValue(int column, const QVariant& value) {
    if (!editing())
        throw Error(QStringLiteral("Dataset not in edit or insert mode"));
    m_rows[m_current][column] = value;
    m_modified = true;
    notify([&](QueryObserver& o) { o.rowChanged(*this, m_current); });
}

void Query::edit() {
    if (editing()) return;
    checkCanModify();
    if (m_rows.empty()) { insert(); return; }
    fire(m_events.beforeEdit);
    m_backup = m_rows[m_current];
    m_modified = false;
    setState(DataSetState::Edit);
    fire(m_events.afterEdit);
}

void Query::beginNewRow(int row) {
    notify([&](QueryObserver& o) { o.rowAboutToBeInserted(*this, row); });
    m_rows.insert(m_rows.begin() + row, std::vector<QVariant>(fieldCount()));
    notify([&](QueryObserver& o) { o.rowInserted(*this, row); });
    m_modified = false;
    setState(DataSetState::Insert);
    m_current = -2;           // the row under the cursor is new even when its index is not
    moveTo(row, false, false);
    fire(m_events.afterInsert);
}

void Query::insert() {
    checkCanModify();
    checkBrowseMode();
    fire(m_events.beforeInsert);
    beginNewRow(m_current < 0 ? 0 : m_current);
}

void Query::append() {
    checkCanModify();
    checkBrowseMode();
    fire(m_events.beforeInsert);
    beginNewRow(recordCount());
}

void Query::post() {
    if (!editing()) return;
    fire(m_events.beforePost);   // a refusal leaves the row in edit
    m_backup.clear();
    m_modified = false;
    setState(DataSetState::Browse);
    notify([&](QueryObserver& o) { o.rowChanged(*this, m_current); });
    fire(m_events.afterPost);
}

void Query::cancel() {
    if (m_state == DataSetState::Edit) {
        m_rows[m_current] = m_backup;
        m_backup.clear();
        m_modified = false;
        setState(DataSetState::Browse);
        notify([&](QueryObserver& o) { o.rowChanged(*this, m_current); });
    } else if (m_state == DataSetState::Insert) {
        const int row = m_current;
        notify([&](QueryObserver& o) { o.rowAboutToBeRemoved(*this, row); });
        m_rows.erase(m_rows.begin() + row);
        notify([&](QueryObserver& o) { o.rowRemoved(*this, row); });
        m_modified = false;
        setState(DataSetState::Browse);
        const int next = std::min(row, recordCount() - 1);
        m_current = -2;           // force the move notification: the row under the cursor changed
        moveTo(next, next <= 0, m_rows.empty());
    } else {
        return;
    }
    fire(m_events.afterCancel);
}

void Query::deleteRecord() {
    checkCanModify();
    if (m_state == DataSetState::Insert) { cancel(); return; }
    if (m_rows.empty()) throw Error(QStringLiteral("Cannot perform this operation on an empty dataset"));
    fire(m_events.beforeDelete);
    if (m_state == DataSetState::Edit) {
        m_backup.clear();
        m_modified = false;
        setState(DataSetState::Browse);
    }
    const int row = m_current;
    notify([&](QueryObserver& o) { o.rowAboutToBeRemoved(*this, row); });
    m_rows.erase(m_rows.begin() + row);
    notify([&](QueryObserver& o) { o.rowRemoved(*this, row); });
    const int next = std::min(row, recordCount() - 1);
    m_current = -2;
    moveTo(next, m_rows.empty(), m_rows.empty());
    fire(m_events.afterDelete);
}

} // namespace db
