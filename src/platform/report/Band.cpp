// Element lookup in a band.
#include "report/Band.h"

namespace report {

Element* Band::find(const QString& name) const {
    for (const auto& e : m_elements)
        if (e->name().compare(name, Qt::CaseInsensitive) == 0) return e.get();
    return nullptr;
}

} // namespace report
