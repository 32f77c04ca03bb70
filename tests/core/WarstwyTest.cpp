// The layers of src/ as the includes show them: every quoted include of a source file is
// resolved to the folder that holds the header, and a folder may include only itself and
// the folders of the layers below it. The build's include directories make the same
// fence; this check names the file and the line that break it.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The layers from the bottom up; the folders of one layer do not include each other.
const QList<QStringList> &warstwy()
{
    static const QList<QStringList> lista = {
        {QStringLiteral("datastore")},
        {QStringLiteral("core")},
        {QStringLiteral("reports")},
        {QStringLiteral("platform")},
        {QStringLiteral("shell"), QStringLiteral("contractors"), QStringLiteral("goods"),
         QStringLiteral("invoices"), QStringLiteral("taxrecords"), QStringLiteral("admin")},
        {QStringLiteral("app")},
    };
    return lista;
}

int warstwa(const QString &folder)
{
    for (int i = 0; i < warstwy().size(); ++i)
        if (warstwy().at(i).contains(folder))
            return i;
    return -1;
}

struct Plik
{
    QString folder; // the folder under src/
    QString sciezka;
};

// Every source file of src/ by its folder, and the folder of every header by its name.
QList<Plik> pliki(QHash<QString, QString> &folderNaglowka)
{
    QList<Plik> out;
    const QDir src(QStringLiteral(TALVENA_SRC_DIR));
    QDirIterator it(src.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString sciezka = it.next();
        const QString folder = src.relativeFilePath(sciezka).section(QLatin1Char('/'), 0, 0);
        out << Plik{folder, sciezka};
        if (sciezka.endsWith(QLatin1String(".h")))
            folderNaglowka.insert(QFileInfo(sciezka).fileName(), folder);
    }
    return out;
}

} // namespace

TEST(Warstwy, EveryFolderOfSrcHasItsLayer)
{
    QHash<QString, QString> naglowki;
    for (const Plik &p : pliki(naglowki))
        EXPECT_GE(warstwa(p.folder), 0) << "Folder bez warstwy: src/" << p.folder.toStdString();
}

TEST(Warstwy, NoIncludeRunsUpOrSideways)
{
    QHash<QString, QString> naglowki;
    const QList<Plik> lista = pliki(naglowki);
    ASSERT_GT(lista.size(), 50);
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""));
    QStringList zle;
    for (const Plik &p : lista) {
        QFile f(p.sciezka);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << p.sciezka.toStdString();
        int nr = 0;
        while (!f.atEnd()) {
            const QString linia = QString::fromUtf8(f.readLine());
            ++nr;
            const QRegularExpressionMatch m = include.match(linia);
            if (!m.hasMatch())
                continue;
            const QString nazwa = QFileInfo(m.captured(1)).fileName();
            const QString cel = naglowki.value(nazwa);
            if (cel.isEmpty()) {
                // A generated header (ui_, moc_) or one of a library: not ours.
                continue;
            }
            const bool wolno = cel == p.folder || warstwa(cel) < warstwa(p.folder);
            if (!wolno)
                zle << QStringLiteral("%1:%2 (%3) -> %4").arg(QDir(QStringLiteral(TALVENA_SRC_DIR)).relativeFilePath(p.sciezka)).arg(nr).arg(p.folder, cel);
        }
    }
    EXPECT_TRUE(zle.isEmpty()) << zle.join(QLatin1Char('\n')).toStdString();
}

TEST(Warstwy, HeaderNamesAreUniqueAcrossFolders)
{
    // Includes name a header without its folder, so two headers of one name would be
    // resolved by the include path's order.
    const QDir src(QStringLiteral(TALVENA_SRC_DIR));
    QDirIterator it(src.path(), {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    QHash<QString, QString> widziane;
    while (it.hasNext()) {
        const QString sciezka = it.next();
        const QString nazwa = QFileInfo(sciezka).fileName();
        EXPECT_FALSE(widziane.contains(nazwa))
            << nazwa.toStdString() << ": " << widziane.value(nazwa).toStdString() << ", " << sciezka.toStdString();
        widziane.insert(nazwa, sciezka);
    }
}
