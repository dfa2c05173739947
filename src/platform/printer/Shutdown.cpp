// The printing layer's shutdown: see Shutdown.h.
#include "printer/Shutdown.h"

#include "printer/PrinterDevice.h"

namespace report {

void shutdownPrinting() {
    setPrintDialogHandler({});
    forgetPrintFolder();
}

} // namespace report
