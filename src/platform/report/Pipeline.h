// The data a report walks: a cursor over rows with named fields. The engine reads rows
// only through this interface, so a database query, a table of rows in a test or any
// other source can feed a report. Field names are matched without regard to case.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace report {

class DataPipeline {
public:
    virtual ~DataPipeline() = default;

    virtual QStringList fieldNames() const = 0;
    // Number of rows, or -1 when the source cannot tell before walking.
    virtual int rowCount() const = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // Value of a field of the current row; an invalid QVariant for a null value.
    // Every pipeline throws unknownField(field) for a name it does not have.
    virtual QVariant value(const QString& field) const = 0;
    // True when value() answers without any row: the values that the page header of a
    // report with no rows shows (the filters it echoes). Others leave that header blank.
    virtual bool valuesWithoutRows() const { return false; }

    // The one error of an unknown field name: std::out_of_range, "Field 'X' not found".
    [[noreturn]] static void unknownField(const QString& field);
};

// A fixed table of rows: the pipeline of tests, samples and small in-memory reports.
class TablePipeline : public DataPipeline {
public:
    using Row = std::vector<QVariant>;

    explicit TablePipeline(QStringList fields, std::vector<Row> rows = {});

    void addRow(Row row);

    QStringList fieldNames() const override { return m_fields; }
    int rowCount() const override { return int(m_rows.size()); }
    void first() override { m_current = 0; }
    void next() override { if (m_current < m_rows.size()) ++m_current; }
    bool eof() const override { return m_current >= m_rows.size(); }
    QVariant value(const QString& field) const override;

private:
    QStringList m_fields;
    QHash<QString, int> m_index;   // upper-case name -> column
    std::vector<Row> m_rows;
    size_t m_current = 0;
};

} // namespace report
