// The handler guard (see Guard.h).
#include "Guard.h"

#include "Dialogs.h"
#include "Errors.h"

#include <cstdio>
#include <exception>

namespace Guard {

namespace {

// Stays null until setErrorBox is called; show() then writes to standard error.
Dialogs *g_errorBox = nullptr;

void show(const QString &text) noexcept
{
    // Any exception from the box or the text conversion is swallowed here, since run() is noexcept
    // and would terminate the process.
    try {
        if (g_errorBox)
            g_errorBox->error(text);
        else
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    } catch (...) {
        // Nothing is left to tell the user with.
    }
}

} // namespace

void setErrorBox(Dialogs *dialogs) { g_errorBox = dialogs; }
Dialogs *errorBox() { return g_errorBox; }

void withCaptions(const QHash<QString, QString> &captions, const std::function<void()> &f)
{
    try {
        f();
    } catch (const DbError &e) {
        const auto caption = captions.constFind(e.column());
        // An empty or unmapped column rethrows the original error. Example: column "NAZWA" mapped
        // to "Nazwa" is raised again as forField("Nazwa").
        if (e.column().isEmpty() || caption == captions.constEnd())
            throw;
        throw e.forField(caption.value());
    }
}

bool run(const std::function<void()> &f) noexcept
{
    // Error shows its message, std::exception its what() read as UTF-8, anything else a fixed
    // text; each of these returns false.
    try {
        f();
        return true;
    } catch (const Error &e) {
        show(e.message());
    } catch (const std::exception &e) {
        show(QString::fromUtf8(e.what()));
    } catch (...) {
        show(QStringLiteral("Nieoczekiwany błąd programu."));
    }
    return false;
}

} // namespace Guard
