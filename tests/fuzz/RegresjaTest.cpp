// Every input the fuzzing programs once found troublesome, and a few seeds, replayed
// through the same targets: they must go through without a crash.
#include "Cele.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

TEST(Regresja, KeptFuzzingInputsGoThrough)
{
    int przebiegi = 0;
    for (const Cele::Nazwany &c : Cele::kWszystkie) {
        QDir folder(QStringLiteral(TALVENA_REGRESJA) + QLatin1Char('/') + QLatin1String(c.nazwa));
        for (const QString &nazwa : folder.entryList(QDir::Files)) {
            QFile f(folder.filePath(nazwa));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nazwa.toStdString();
            const QByteArray dane = f.readAll();
            SCOPED_TRACE(std::string(c.nazwa) + "/" + nazwa.toStdString());
            c.cel(dane);
            ++przebiegi;
        }
    }
    EXPECT_GT(przebiegi, 0);
}

} // namespace
