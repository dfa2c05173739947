// The substitution table and its installation in the report engine.
#include "fonts/Substitutes.h"

#include "report/FontResolver.h"

#include <array>
#include <utility>

namespace fonts {

namespace {
const std::array<std::pair<const char*, const char*>, 1> kSubstitutes{{{"Arial", "Liberation Sans"}}};
}

QString substitute(const QString& family) {
    for (const auto& [named, drawn] : kSubstitutes)
        if (family.compare(QLatin1String(named), Qt::CaseInsensitive) == 0) return QString::fromLatin1(drawn);
    return family;
}

void installReportSubstitutes() { report::setFontResolver(substitute); }

} // namespace fonts
