// The silent abort: ends an operation without any message. Handlers raise it to refuse an
// action after telling the user why (or when nothing needs telling). Every layer may throw
// it; the application object's wrapper swallows it, so it is never shown.
#pragma once

#include <exception>

namespace core {

class SilentAbort : public std::exception {
public:
    // Out of line so that the type has one home: a throw in one shared library is caught
    // by its type in another.
    const char* what() const noexcept override;
};

} // namespace core
