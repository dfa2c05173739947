// Which installed family draws a family that a layout names, such as "Arial" on a machine
// that has only a metric-compatible stand-in. The application installs its resolver before
// it lays out or paints; without one every family is used as named. Measuring and painting
// both resolve through it, so widths and drawing agree.
#pragma once

#include <QString>
#include <functional>

namespace report {

using FontResolver = std::function<QString(const QString& family)>;

// Empty: families are used as named again.
void setFontResolver(FontResolver resolver);
QString resolveFontFamily(const QString& family);

} // namespace report
