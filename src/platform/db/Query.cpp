// Query: statement, parameters, opening and closing, fields and observers.
#include "db/Query.h"

#include "db/Database.h"
#include "db/Session.h"
#include "db/SqlText.h"
#include "db/Values.h"

#include <algorithm>

namespace db {

Query::Query(const QString& databaseName)
    : m_databaseName(databaseName), m_sql([this] { statementChanged(); }) {}

Query::~Query() {
    if (m_openDatabase) m_openDatabase->removeDataSet(this);
    const std::vector<QueryObserver*> observers = m_observers;
    for (QueryObserver* o : observers) o->queryDestroyed(*this);
}

void Query::setDatabaseName(const QString& name) {
    close();
    m_databaseName = name;
}

Database& Query::database() const { return Session::instance().database(m_databaseName); }

void Query::statementChanged() {
    close();
    m_params.rebuild(parameterNames(sqlText()));
}

void Query::notify(const std::function<void(QueryObserver&)>& f) {
    const std::vector<QueryObserver*> observers = m_observers;
    for (QueryObserver* o : observers) f(*o);
}

void Query::addObserver(QueryObserver* observer) {
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void Query::removeObserver(QueryObserver* observer) {
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void Query::fire(const QueryEvents::Handler& handler) {
    if (handler) handler(*this);
}

void Query::setState(DataSetState state) {
    if (m_state == state) return;
    m_state = state;
    notify([&](QueryObserver& o) { o.stateChanged(*this, state); });
}

ResultSet Query::run() {
    if (m_sql.count() == 0 || sqlText().trimmed().isEmpty())
        throw Error(QStringLiteral("No SQL statement available"));
    const std::vector<BoundParam> bound = m_params.bound();   // conversion errors before the database
    return database().execute(sqlText(), bound);
}

qint64 Query::execSQL() {
    m_rowsAffected = run().rowsAffected;
    return m_rowsAffected;
}

void Query::open() {
    if (active()) return;
    fire(m_events.beforeOpen);
    ResultSet result = run();
    Database& db = database();
    notify([&](QueryObserver& o) { o.queryAboutToReset(*this); });
    load(std::move(result));
    m_openDatabase = &db;
    db.addDataSet(this);
    setState(DataSetState::Browse);
    notify([&](QueryObserver& o) { o.queryReset(*this); });
    notify([&](QueryObserver& o) { o.cursorMoved(*this, m_current); });
    fire(m_events.afterOpen);
    fire(m_events.afterScroll);
}

void Query::load(ResultSet&& result) {
    m_rows = std::move(result.rows);
    m_fields.clear();
    for (int c = 0; c < int(result.columns.size()); ++c) {
        FieldType type = result.columns[c].type;
        for (size_t r = 0; type == FieldType::Unknown && r < m_rows.size(); ++r)
            type = values::typeOf(m_rows[r][c]);
        m_fields.push_back(std::make_unique<Field>(*this, c, result.columns[c].name, type));
    }
    m_rowsAffected = result.rowsAffected;
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    m_modified = false;
    m_backup.clear();
}

void Query::clearResult() {
    m_rows.clear();
    m_fields.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_modified = false;
    m_backup.clear();
}

void Query::close() {
    if (!active()) return;
    fire(m_events.beforeClose);
    notify([&](QueryObserver& o) { o.queryAboutToReset(*this); });
    clearResult();
    if (m_openDatabase) m_openDatabase->removeDataSet(this);
    m_openDatabase = nullptr;
    setState(DataSetState::Inactive);
    notify([&](QueryObserver& o) { o.queryReset(*this); });
    notify([&](QueryObserver& o) { o.cursorMoved(*this, -1); });
    fire(m_events.afterClose);
}

void Query::refresh() {
    checkActive();
    const int keep = m_current;
    ResultSet result = run();
    notify([&](QueryObserver& o) { o.queryAboutToReset(*this); });
    load(std::move(result));
    setState(DataSetState::Browse);
    if (!m_rows.empty()) m_current = std::clamp(keep, 0, int(m_rows.size()) - 1);
    notify([&](QueryObserver& o) { o.queryReset(*this); });
    notify([&](QueryObserver& o) { o.cursorMoved(*this, m_current); });
    fire(m_events.afterScroll);
}

Field& Query::field(int index) {
    if (index < 0 || index >= fieldCount())
        throw Error(QStringLiteral("Field index out of range (%1)").arg(index));
    return *m_fields[index];
}

Field* Query::findField(const QString& name) {
    for (auto& f : m_fields)
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0) return f.get();
    return nullptr;
}

Field& Query::fieldByName(const QString& name) {
    Field* f = findField(name);
    if (!f) throw Error(QStringLiteral("Field '%1' not found").arg(name));
    return *f;
}

QStringList Query::fieldNames() const {
    QStringList names;
    for (const auto& f : m_fields) names.append(f->fieldName());
    return names;
}

QString Query::fieldLabel(const QString& field) const {
    auto it = m_fieldSettings.find(field.toUpper());
    return it == m_fieldSettings.end() ? QString() : it->second.label;
}

void Query::setFieldLabel(const QString& field, const QString& label) { m_fieldSettings[field.toUpper()].label = label; }

QString Query::fieldDisplayFormat(const QString& field) const {
    auto it = m_fieldSettings.find(field.toUpper());
    return it == m_fieldSettings.end() ? QString() : it->second.displayFormat;
}

void Query::setFieldDisplayFormat(const QString& field, const QString& format) {
    m_fieldSettings[field.toUpper()].displayFormat = format;
}

QVariant Query::valueAt(int row, int column) const {
    if (row < 0 || row >= recordCount() || column < 0 || column >= fieldCount()) return QVariant();
    return m_rows[row][column];
}

} // namespace db
