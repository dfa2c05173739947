// Units of the report engine. Layouts and display lists are in millimetres; devices paint
// in one logical unit of 1/720 inch (a tenth of a point), so that font sizes are whole
// pixel sizes (QFont::setPixelSize) and text measures the same on screen, printer and PDF.
// mm -> logical units happens here only; a device scales logical units to its resolution.
#pragma once

#include <QPointF>
#include <QRectF>
#include <cmath>

namespace report::units {

inline constexpr double kLogicalDpi = 720.0;
inline constexpr double kMmPerInch = 25.4;
inline constexpr double kLogicalPerMm = kLogicalDpi / kMmPerInch;

inline constexpr double mmToLogical(double mm) { return mm * kLogicalPerMm; }
inline constexpr double logicalToMm(double logical) { return logical / kLogicalPerMm; }
// Font pixel size in logical units for a size in points (8 pt -> 80).
inline int ptToPixelSize(double pt) { return int(std::lround(pt * kLogicalDpi / 72.0)); }
// Line width in logical units for a weight in points.
inline constexpr double ptToLogical(double pt) { return pt * kLogicalDpi / 72.0; }

inline QPointF mmToLogical(const QPointF& p) { return {mmToLogical(p.x()), mmToLogical(p.y())}; }
inline QRectF mmToLogical(const QRectF& r) {
    return {mmToLogical(r.x()), mmToLogical(r.y()), mmToLogical(r.width()), mmToLogical(r.height())};
}

} // namespace report::units
