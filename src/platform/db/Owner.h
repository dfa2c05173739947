// Who made a piece of the data access layer's process state. A host process and the
// library it loads share this layer; when the library is shut down (db::shutdown), what
// it made goes and what the host made stays: the host's databases, connections, drivers
// and driver settings are never touched by the library's shutdown.
#pragma once

namespace db {

enum class Owner {
    Host,      // the process that loaded the library (and every program that is no plug-in)
    Library,   // the library loaded into it
};

} // namespace db
