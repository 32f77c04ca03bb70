// The handler guard (see Guard.h).
#include "Guard.h"

#include "Dialogs.h"
#include "datastore/Errors.h"

#include <exception>

namespace Guard {

bool run(const std::function<void()> &f) noexcept
{
    try {
        f();
        return true;
    } catch (const Error &e) {
        Dialogs::error(e.message());
    } catch (const std::exception &e) {
        Dialogs::error(QString::fromUtf8(e.what()));
    } catch (...) {
        Dialogs::error(QStringLiteral("Nieoczekiwany błąd programu."));
    }
    return false;
}

} // namespace Guard
