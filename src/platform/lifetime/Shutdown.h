// One call for the platform's part of a library's shutdown: the library's LibExit calls
// it after freeing its own load-time objects, just before the host unloads it. Each layer's
// own part is declared (and its contract given) in its header: printer/Shutdown.h,
// ui/Lifetime.h, db/Shutdown.h.
#pragma once

namespace lifetime {

// report::shutdownPrinting, then ui::shutdown (the windows the application object owns go
// while their queries' databases still exist), then db::shutdown. Afterwards the library's
// windows, application object, language dispatcher, QApplication (when the library made
// it), Owner::Library databases, drivers and driver settings are gone, and whatever the
// host made is as it was. Call it on the UI thread, outside any window's event.
// Idempotent.
void shutdown();

} // namespace lifetime
