// Key function of core::SilentAbort: its vtable and type information live in this library.
#include "core/SilentAbort.h"

namespace core {

const char* SilentAbort::what() const noexcept { return "Operation aborted"; }

} // namespace core
