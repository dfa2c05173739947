// Table model over a Query's cached rows.
#include "db/QueryModel.h"
#include "core/SilentAbort.h"

#include "db/Values.h"

#include <QSize>
#include <utility>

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
    m_commitRefused = !guarded([&] { writeCell(index.row(), index.column(), value, role); });
    return !m_commitRefused;
}

bool QueryModel::rowInEdit(int row) const {
    return m_query->currentRow() == row && m_query->editing();
}

// A grid commits its editor whenever it closes, changed or not: an unchanged cell of a
// row that is not in edit is left alone, so moving off it posts nothing. A row in edit
// is posted again, its checks included.
void QueryModel::writeCell(int row, int column, const QVariant& value, int role) {
    Field& f = m_query->field(m_fieldIndex[column]);
    const QVariant newValue = role == Qt::CheckStateRole ? QVariant(value.toInt() == Qt::Checked ? 1 : 0) : value;
    if (!rowInEdit(row) && values::sameValue(m_query->valueAt(row, f.index()), newValue, f.dataType())) return;
    if (m_query->currentRow() != row) m_query->setRecNo(row + 1);
    m_query->edit();
    f.setValue(newValue);
    m_query->post();
}

void QueryModel::revert() {
    if (m_query && m_query->active()) guarded([&] { m_query->cancel(); });
}

void QueryModel::followSelection(QItemSelectionModel* selection) {
    if (m_selection) disconnect(m_selection, nullptr, this, nullptr);
    m_selection = selection;
    if (selection) connect(selection, &QItemSelectionModel::currentChanged, this, &QueryModel::selectionMoved);
}

void QueryModel::selectionMoved(const QModelIndex& current, const QModelIndex& previous) {
    const bool told = std::exchange(m_commitRefused, false);
    if (!m_query || !m_query->active() || !current.isValid()) return;
    const int row = m_query->currentRow();
    if (row < 0 || current.row() == row) return;
    const bool held = told && rowInEdit(row);
    if (!held && guarded([&] { m_query->setRecNo(current.row() + 1); })) return;
    const int column = previous.isValid() && previous.row() == row ? previous.column() : current.column();
    m_selection->setCurrentIndex(index(row, column), QItemSelectionModel::ClearAndSelect);
    // The grid selects the cell it moved to after the move returns: select the current cell again then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_selection && m_selection->currentIndex().isValid())
                m_selection->select(m_selection->currentIndex(), QItemSelectionModel::ClearAndSelect);
        },
        Qt::QueuedConnection);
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
