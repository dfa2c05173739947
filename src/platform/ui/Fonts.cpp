// The window font with its fallbacks.
#include "ui/Fonts.h"

#include <QStringList>

namespace ui {

QFont msSansSerif(int pixelHeight, bool bold) {
    QFont font;
    // The names are copied to the heap, not literals: Qt's font cache belongs to the host's
    // application and outlives the plug-in, whose literals go when it is unloaded.
    font.setFamilies({QString::fromLatin1("MS Sans Serif"), QString::fromLatin1("Liberation Sans"),
                      QString::fromLatin1("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

} // namespace ui
