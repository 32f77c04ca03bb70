// Every event handler runs through the guard: an exception that leaves it is shown in
// the standard error box and the handler ends there; what ran before stays done.
// No exception ever crosses the Qt event loop.
#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

class Dialogs;

namespace Guard {

// The service whose error box shows what a handler threw: like the framework's own
// exception handler it is one for the process, set by whoever builds the windows (the
// program's start, or a test). Without one the text goes to standard error.
void setErrorBox(Dialogs *dialogs);
Dialogs *errorBox();

// Runs f; returns false when it ended with an error (already shown).
bool run(const std::function<void()> &f) noexcept;

// Runs f (a save); when the database refuses the value of a column that `captions` maps
// to the caption of its field, the refusal is raised again naming that caption, the name
// the user sees, instead of the column's.
void withCaptions(const QHash<QString, QString> &captions, const std::function<void()> &f);

} // namespace Guard

namespace Guard {

// Calls a handler with the signal's arguments when it takes them, else with none.
template<typename F, typename... A>
void call(const F &f, A &&...args)
{
    if constexpr (std::is_invocable_v<const F &, A...>)
        f(std::forward<A>(args)...);
    else
        f();
}

} // namespace Guard

// Wraps a handler for QObject::connect: connect(b, &QPushButton::clicked, this,
// guarded([this] { Button1Click(); })). The handler takes the signal's arguments or none.
template<typename F>
auto guarded(F f)
{
    return [f = std::move(f)](auto &&...args) {
        Guard::run([&] { Guard::call(f, std::forward<decltype(args)>(args)...); });
    };
}
