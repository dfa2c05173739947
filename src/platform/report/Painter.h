// Paints display lists with a QPainter: the one drawing path of screen, printer and PDF.
// The caller's painter is in device pixels with the page's top-left at the origin;
// paintPage sets the scale from millimetres through logical units to the device.
#pragma once

#include "report/DisplayList.h"

#include <QPainter>

namespace report {

class PagePainter {
public:
    // `dpiX`, `dpiY`: device pixels per inch at 100 %; `zoom` multiplies them.
    static void paintPage(QPainter& painter, const Page& page, double dpiX, double dpiY, double zoom = 1.0);
    // The items alone, in a painter already scaled to logical units.
    static void paintItems(QPainter& painter, const std::vector<DisplayItem>& items);
    // Scale from logical units to the device.
    static void setLogicalScale(QPainter& painter, double dpiX, double dpiY, double zoom = 1.0);
};

} // namespace report
