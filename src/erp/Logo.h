// Company logos of the demo data: a 24-bit Windows bitmap (BMP) drawn in code, a coloured
// emblem with the company's initials. Deterministic: the same arguments give the same
// bytes on every machine (no fonts involved). The default size prints the report's logo
// box (31 x 16.4 mm) at about 400 dpi, sharp on paper and in a zoomed preview.
#pragma once

#include <QByteArray>
#include <QString>

namespace erp {

// `initials`: up to three letters A-Z (others are skipped); colour as 0xRRGGBB.
QByteArray makeLogoBmp(const QString& initials, quint32 colour, int width = 480, int height = 252);

} // namespace erp
