// Table model over a Query's cached rows.
#include "db/QueryModel.h"
#include "core/SilentAbort.h"

#include "db/Values.h"

#include <QSize>

namespace db {

QueryModel::QueryModel(Query& query, QObject* parent) : QAbstractTableModel(parent), m_query(&query) {
    m_query->addObserver(this);
    resolveColumns();
}

QueryModel::~QueryModel() {
    if (m_query) m_query->removeObserver(this);
}

void QueryModel::setColumns(const std::vector<QueryColumn>& columns) {
    beginResetModel();
    m_columns = columns;
    resolveColumns();
    endResetModel();
}

void QueryModel::resolveColumns() {
    m_shown.clear();
    m_fieldIndex.clear();
    if (!m_query) return;
    if (m_columns.empty()) {
        for (const QString& name : m_query->fieldNames()) m_shown.push_back(QueryColumn{name, std::nullopt, 0, true, false});
    } else {
        m_shown = m_columns;
    }
    for (const QueryColumn& c : m_shown) {
        const Field* f = m_query->findField(c.fieldName);
        m_fieldIndex.push_back(f ? f->index() : -1);
    }
}

const Field* QueryModel::fieldOf(int column) const {
    if (!m_query || column < 0 || column >= int(m_fieldIndex.size()) || m_fieldIndex[column] < 0) return nullptr;
    return &m_query->field(m_fieldIndex[column]);
}

int QueryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_query ? 0 : m_query->recordCount();
}

int QueryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant QueryModel::data(const QModelIndex& index, int role) const {
    const Field* f = fieldOf(index.column());
    if (!index.isValid() || !f) return QVariant();
    const QueryColumn& col = m_shown[index.column()];
    const QVariant value = m_query->valueAt(index.row(), f->index());
    switch (role) {
    case Qt::CheckStateRole:
        if (!col.checkBox) return QVariant();
        return int(!values::isNull(value) && values::toFloat(value) == 1.0 ? Qt::Checked : Qt::Unchecked);
    case Qt::DisplayRole:
        return col.checkBox ? QVariant() : QVariant(f->displayTextFor(value));
    case Qt::EditRole:
        return col.checkBox ? value : QVariant(values::toText(value));
    case Qt::TextAlignmentRole: {
        const FieldType t = f->dataType();
        const bool number = t == FieldType::Float || t == FieldType::Integer;
        return col.checkBox ? int(Qt::AlignCenter) : int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return QVariant();
    }
}

Qt::ItemFlags QueryModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const QueryColumn& col = m_shown[index.column()];
    const bool writable = !col.readOnly && m_query && m_query->cachedUpdates() && fieldOf(index.column());
    if (writable) f |= col.checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_shown.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    const QueryColumn& col = m_shown[section];
    switch (role) {
    case Qt::DisplayRole:
        if (col.title) return *col.title;
        if (const Field* f = fieldOf(section)) return f->displayLabel();
        return col.fieldName;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::SizeHintRole:
        return col.width > 0 ? QVariant(QSize(col.width, 0)) : QVariant();
    default:
        return QVariant();
    }
}

bool QueryModel::guarded(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const core::SilentAbort&) {
        return false;
    } catch (...) {
        if (!m_errorHandler) throw;
        m_errorHandler(std::current_exception());
        return false;
    }
}

bool QueryModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
    const bool checkBox = m_shown[index.column()].checkBox;
    if (checkBox ? role != Qt::CheckStateRole : role != Qt::EditRole) return false;
    return guarded([&] { writeCell(index.row(), index.column(), value, role); });
}

void QueryModel::writeCell(int row, int column, const QVariant& value, int role) {
    Field& f = m_query->field(m_fieldIndex[column]);
    if (m_query->currentRow() != row) m_query->setRecNo(row + 1);
    m_query->edit();
    if (role == Qt::CheckStateRole) f.setValue(value.toInt() == Qt::Checked ? 1 : 0);
    else f.setValue(value);
    m_query->post();
}

int QueryModel::currentRow() const { return m_query ? m_query->currentRow() : -1; }

bool QueryModel::setCurrentRow(int row) {
    if (!m_query || !m_query->active() || row == currentRow()) return true;
    return guarded([&] { m_query->setRecNo(row + 1); });
}

void QueryModel::queryAboutToReset(Query&) { beginResetModel(); }
void QueryModel::queryReset(Query&) {
    resolveColumns();
    endResetModel();
}
void QueryModel::rowAboutToBeInserted(Query&, int row) { beginInsertRows({}, row, row); }
void QueryModel::rowInserted(Query&, int) { endInsertRows(); }
void QueryModel::rowAboutToBeRemoved(Query&, int row) { beginRemoveRows({}, row, row); }
void QueryModel::rowRemoved(Query&, int) { endRemoveRows(); }

void QueryModel::rowChanged(Query&, int row) {
    if (row >= 0 && !m_shown.empty()) emit dataChanged(index(row, 0), index(row, int(m_shown.size()) - 1));
}

void QueryModel::cursorMoved(Query&, int row) { emit currentRowChanged(row); }

void QueryModel::queryDestroyed(Query&) {
    beginResetModel();
    m_query = nullptr;
    m_shown.clear();
    m_fieldIndex.clear();
    endResetModel();
}

} // namespace db
