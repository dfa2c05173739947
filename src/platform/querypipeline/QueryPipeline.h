// A report pipeline over an open db::Query: the rows of its result in the query's order.
// Walking the report moves the query's cursor (it stands at its end afterwards). Values
// come as the data access layer gives them (numbers as double or integer, date-times as
// QDateTime, null as an invalid QVariant); an unknown field raises the pipelines' one
// error (DataPipeline::unknownField).
#pragma once

#include "report/Pipeline.h"

namespace db {
class Query;
}

namespace report {

class QueryPipeline : public DataPipeline {
public:
    explicit QueryPipeline(db::Query& query) : m_query(query) {}

    QStringList fieldNames() const override;
    int rowCount() const override;
    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& field) const override;

private:
    db::Query& m_query;
};

} // namespace report
