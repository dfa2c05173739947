// The printing layer's part of a library's shutdown, for a library that a host loads into
// its own process and unloads again (the plug-in's LibExit calls it, through
// lifetime::shutdown).
#pragma once

namespace report {

// Returns the print dialog to the system's (setPrintDialogHandler with an empty handler):
// a handler installed while the library lived may run the library's code, which is gone
// once it is unloaded. Forgets the folder last printed to (the session's). The report
// engine keeps no other process state. Idempotent.
void shutdownPrinting();

} // namespace report
