// The table-of-rows pipeline.
#include "report/Pipeline.h"

#include <stdexcept>

namespace report {

TablePipeline::TablePipeline(QStringList fields, std::vector<Row> rows)
    : m_fields(std::move(fields)) {
    for (int i = 0; i < m_fields.size(); ++i) m_index.insert(m_fields[i].toUpper(), i);
    for (auto& row : rows) addRow(std::move(row));
}

void TablePipeline::addRow(Row row) {
    if (row.size() != size_t(m_fields.size()))
        throw std::invalid_argument("TablePipeline: a row does not have one value per field");
    m_rows.push_back(std::move(row));
}

void DataPipeline::unknownField(const QString& field) {
    throw std::out_of_range(QStringLiteral("Field '%1' not found").arg(field).toStdString());
}

QVariant TablePipeline::value(const QString& field) const {
    const auto it = m_index.constFind(field.toUpper());
    if (it == m_index.constEnd()) unknownField(field);
    if (m_current >= m_rows.size()) return {};
    return m_rows[m_current][*it];
}

} // namespace report
