// A process-wide setting of the data layer whose library value, while there is one,
// hides the host's (see Owner.h).
#pragma once

#include "db/Owner.h"

#include <optional>

namespace db {

template <typename T>
struct Layered {
    T host{};
    std::optional<T> library;

    void set(T value, Owner owner) {
        if (owner == Owner::Library) library = std::move(value);
        else host = std::move(value);
    }
    const T& get() const { return library ? *library : host; }
    void reset(Owner owner) {
        if (owner == Owner::Library) library.reset();
        else host = T{};
    }
};

} // namespace db
