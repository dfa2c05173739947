// Fonts of the library's windows. The windows were drawn for "MS Sans Serif"; where it
// is missing a metric-close sans font stands in (Liberation Sans, then DejaVu Sans).
// Sizes are pixel heights: 8 points at 96 pixels per inch are 11 pixels.
#pragma once

#include <QColor>
#include <QFont>

namespace ui {

QFont msSansSerif(int pixelHeight = 11, bool bold = false);

// The colours the window descriptions name.
inline QColor navy() { return QColor(0, 0, 128); }
inline QColor white() { return QColor(255, 255, 255); }

} // namespace ui
