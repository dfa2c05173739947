// The wait cursor of a step.
#include "search/Guards.h"

#include <QApplication>

namespace search {

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

} // namespace search
