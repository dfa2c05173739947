// The report engine's shutdown: see Shutdown.h.
#include "report/Shutdown.h"

#include "report/Devices.h"

namespace report {

void shutdown() {
    setPrintDialogHandler({});
    forgetPrintFolder();
}

} // namespace report
