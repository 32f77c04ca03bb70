// Run when the program is built: makes a new database of the newest schema in memory and
// writes its description (WzorSchematu::opis) as a C++ source that defines
// WzorSchematu::opisWbudowany(), which the storage library compiles in. The source is
// written only when its text changes.
#include "Errors.h"
#include "Schema.h"
#include "WzorSchematu.h"
#include "ZapisPliku.h"

#include <QFile>

#include <cstdio>

namespace {

// The bytes as the body of a C string literal, a line of the description a line of source.
QByteArray literal(const QByteArray &bajty)
{
    QByteArray out = "        \"";
    for (const char c : bajty) {
        if (c == '\n')
            out += "\\n\"\n        \"";
        else if (c == '"' || c == '\\')
            out += QByteArray(1, '\\') + c;
        else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            out += "\\" + QByteArray::number(static_cast<unsigned char>(c), 8).rightJustified(3, '0');
        else
            out += c;
    }
    return out + '"';
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "użycie: %s PLIK.cpp\n", argv[0]);
        return 2;
    }
    const QString cel = QString::fromLocal8Bit(argv[1]);
    try {
        const int wersja = Schema::currentVersion();
        const QByteArray opis = WzorSchematu::opis(WzorSchematu::zbuduj(wersja), wersja);
        const QByteArray zrodlo =
            "// Made when the program is built (tools/OpiszSchemat.cpp): the schema of version "
            + QByteArray::number(wersja)
            + ".\n#include \"WzorSchematu.h\"\n\nQByteArrayView WzorSchematu::opisWbudowany()\n{\n"
              "    static const char opis[] =\n"
            + literal(opis) + ";\n    return QByteArrayView(opis, sizeof(opis) - 1);\n}\n";
        QFile stary(cel);
        if (stary.open(QIODevice::ReadOnly) && stary.readAll() == zrodlo)
            return 0;
        stary.close();
        ZapisPliku::zapisz(cel, zrodlo);
    } catch (const Error &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
