// The platform's shutdown in layer order: see Shutdown.h.
#include "lifetime/Shutdown.h"

#include "db/Shutdown.h"
#include "printer/Shutdown.h"
#include "ui/Lifetime.h"

namespace lifetime {

void shutdown() {
    report::shutdownPrinting();
    ui::shutdown();
    db::shutdown();
}

} // namespace lifetime
