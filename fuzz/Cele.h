// The parsers that read what a user, a file or another program hands the program, each
// as one fuzzing target: the bytes go in as a file or a text, and the target must end
// without a crash, a hang or undefined behaviour, whatever the bytes are. The fuzzing
// programs (fuzz/, built with clang) and the test suite (which replays the inputs kept
// in fuzz/regresja/) call the same functions.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace Cele {

// The postal-code dictionary file "BazaKody.csv" (Windows-1250, "code;city" lines).
void kodyPocztowe(QByteArrayView dane);
// The configuration file "konfiguracja.dat": reading its keys and writing one back.
void konfiguracja(QByteArrayView dane);
// Number and date texts: to numbers, whole numbers, dates, and back to texts.
void formaty(QByteArrayView dane);
// The template language: parsing and laying the pages out without a database.
void szablon(QByteArrayView dane);
// An FA(3) e-invoice file as the importer reads it: parsing and schema validation.
void fa3(QByteArrayView dane);

// The targets by the names of their folders in fuzz/regresja/.
using Cel = void (*)(QByteArrayView);
struct Nazwany
{
    const char *nazwa;
    Cel cel;
};
inline constexpr Nazwany kWszystkie[] = {{"kody", &kodyPocztowe},
                                         {"konfiguracja", &konfiguracja},
                                         {"formaty", &formaty},
                                         {"szablon", &szablon},
                                         {"fa3", &fa3}};

} // namespace Cele
