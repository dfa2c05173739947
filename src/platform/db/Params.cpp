// Query parameters: typed values bound by name.
#include "db/Params.h"

#include "db/Values.h"

namespace db {

bool Param::isNull() const { return values::isNull(m_value); }

void Param::setValue(const QVariant& value) {
    m_value = value;
    if (m_type == FieldType::Unknown) m_type = values::typeOf(value);
}

void Param::setAsFloat(double value) { m_type = FieldType::Float; m_value = value; }
void Param::setAsInteger(qlonglong value) { m_type = FieldType::Integer; m_value = value; }
void Param::setAsString(const QString& value) { m_type = FieldType::String; m_value = value; }
void Param::setAsDateTime(const DateTime& value) { setAsDateTime(value.toQDateTime()); }
void Param::setAsDateTime(const QDateTime& value) { m_type = FieldType::DateTime; m_value = value; }
void Param::setAsBlob(const QByteArray& value) { m_type = FieldType::Blob; m_value = value; }

double Param::asFloat() const { return values::toFloat(m_value); }
qlonglong Param::asInteger() const { return values::toInteger(m_value); }
QString Param::asString() const { return values::toText(m_value); }
QDateTime Param::asDateTime() const { return values::toDateTime(m_value); }

BoundParam Param::bound() const {
    BoundParam b;
    b.name = m_name;
    b.value = values::convert(m_value, m_type);
    b.type = m_type == FieldType::Unknown ? values::typeOf(b.value) : m_type;
    return b;
}

Param* Params::findParam(const QString& name) {
    for (Param& p : m_items)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

const Param* Params::findParam(const QString& name) const {
    return const_cast<Params*>(this)->findParam(name);
}

Param& Params::paramByName(const QString& name) {
    Param* p = findParam(name);
    if (!p) throw Error(QStringLiteral("Parameter '%1' not found").arg(name));
    return *p;
}

void Params::rebuild(const QStringList& names) {
    std::vector<Param> next;
    next.reserve(names.size());
    for (const QString& name : names) {
        Param p(name);                       // the new text's spelling of the name
        if (const Param* old = findParam(name)) { p.m_type = old->m_type; p.m_value = old->m_value; }
        next.push_back(std::move(p));
    }
    m_items = std::move(next);
}

void Params::clearValues() {
    for (Param& p : m_items) p.clear();
}

std::vector<BoundParam> Params::bound() const {
    std::vector<BoundParam> out;
    out.reserve(m_items.size());
    for (const Param& p : m_items) out.push_back(p.bound());
    return out;
}

} // namespace db
