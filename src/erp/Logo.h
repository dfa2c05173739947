// Company logos of the demo data: a small 24-bit Windows bitmap (BMP) drawn in code,
// a coloured emblem with the company's initials. Deterministic: the same arguments give
// the same bytes on every machine (no fonts involved).
#pragma once

#include <QByteArray>
#include <QString>

namespace erp {

// `initials`: up to three letters A-Z (others are skipped); colour as 0xRRGGBB.
QByteArray makeLogoBmp(const QString& initials, quint32 colour, int width = 160, int height = 84);

} // namespace erp
