// The installed font resolver; see FontResolver.h.
#include "report/FontResolver.h"

namespace report {

namespace {
FontResolver& installed() {
    static FontResolver resolver;
    return resolver;
}
} // namespace

void setFontResolver(FontResolver resolver) { installed() = std::move(resolver); }

QString resolveFontFamily(const QString& family) { return installed() ? installed()(family) : family; }

} // namespace report
