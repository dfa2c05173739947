// The data access layer's part of a library's shutdown, for a library that a host loads
// into its own process and unloads again (the plug-in's LibExit calls it, through
// lifetime::shutdown). After it, a library loaded again finds the layer as the host left it.
#pragma once

namespace db {

// Releases what the library made in this layer:
//   - every Database made with Owner::Library is closed (its open queries first; its own
//     connection ends; an adopted handle is only forgotten, the connection stays open for
//     its owner) and taken out of the session, so no name or handle of it is found again;
//     the object itself stays its maker's to delete;
//   - drivers registered with Owner::Library are forgotten;
//   - the embedded driver's settings made with Owner::Library (extension, clock offset)
//     are dropped, the host's show again.
// What the host made (Owner::Host: its databases, their connections and handles, its
// drivers and settings) is never touched. Package routines and statement translations
// belong to each connection and end with it. A query whose close handler fails stays
// open, and so does its database's connection; the database still leaves the session.
// Idempotent; never throws.
void shutdown() noexcept;

} // namespace db
