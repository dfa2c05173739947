// The one wrapper through which every handler that a window connects to a signal, timer
// or event runs: a SilentAbort is swallowed, any other exception goes to the application
// object's OnException. No exception unwinds through Qt's event loop. Code that calls a
// handler directly (a button's Click, the print form's guard) sees exceptions as usual.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace ui {

// Runs `handler`; exceptions are routed as above. `sender` is passed to OnException.
void guarded(const std::function<void()>& handler, QObject* sender = nullptr) noexcept;

namespace detail {
template <typename F, typename Tuple, std::size_t... I>
constexpr bool invocableWith(std::index_sequence<I...>) {
    return std::is_invocable_v<F&, std::tuple_element_t<I, Tuple>&...>;
}
// Calls f with the longest prefix of the tuple's elements that it accepts.
template <std::size_t N, typename F, typename Tuple>
void callWithPrefix(F& f, Tuple& args) {
    if constexpr (invocableWith<F, Tuple>(std::make_index_sequence<N>{}))
        [&]<std::size_t... I>(std::index_sequence<I...>) { f(std::get<I>(args)...); }(std::make_index_sequence<N>{});
    else {
        static_assert(N > 0, "slot cannot be called with the signal's arguments");
        if constexpr (N > 0) callWithPrefix<N - 1>(f, args);
    }
}
} // namespace detail

// QObject::connect whose slot runs through `guarded`. The slot may take the signal's
// arguments or fewer, as with QObject::connect.
template <typename Sender, typename Signal, typename Slot>
QMetaObject::Connection connect(Sender* sender, Signal signal, const QObject* context, Slot slot) {
    return QObject::connect(sender, signal, context,
        [sender, slot = std::move(slot)](const auto&... args) mutable {
            auto tuple = std::tie(args...);
            guarded([&] { detail::callWithPrefix<sizeof...(args)>(slot, tuple); }, sender);
        });
}

// A single-shot timer whose handler runs through `guarded`.
void singleShot(int msec, const QObject* context, std::function<void()> handler);

} // namespace ui
