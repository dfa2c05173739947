// The db::Query pipeline.
#include "querypipeline/QueryPipeline.h"

#include "db/Query.h"

namespace report {

QStringList QueryPipeline::fieldNames() const { return m_query.fieldNames(); }
int QueryPipeline::rowCount() const { return m_query.recordCount(); }
void QueryPipeline::first() { m_query.first(); }
void QueryPipeline::next() { m_query.next(); }
bool QueryPipeline::eof() const { return m_query.eof(); }
QVariant QueryPipeline::value(const QString& field) const {
    const db::Field* f = m_query.findField(field);
    if (!f) unknownField(field);
    return f->value();
}

} // namespace report
