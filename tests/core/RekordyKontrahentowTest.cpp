// The contractors behind their interface, on a new data file with five contractors of every
// kind of identifier: the list's searches as typed and its orders in the Polish alphabet with
// the key deciding ties, the picker finding a name or the start of a tax number however it is
// written, a duplicate tax number found by its key, a change of a contractor deleted meanwhile
// writing nothing, and the seller's latest place of issue.
#include "Database.h"
#include "Query.h"
#include "Rekordy.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using Kontrahent = RekordyKontrahentow::Kontrahent;

class RekordyKontrahentowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db.create(dir.filePath(QStringLiteral("BazaTLQZ.mdb")));
        rekordy = Rekordy::otworz(db);
        // Keys 1 to 5 in this order.
        for (const Kontrahent &k : {
                 kontrahent("Zakład Ślusarski Żak", "Łódź", "Dostawca", "526-025-02-74", "PL", "NIP"),
                 kontrahent("Adam i s-ka", "Marki", "Odbiorca", "PL123-456-32-18", "PL", "NIP"),
                 kontrahent("Ćma 100% sp.", "Lublin", "Ogólny", "DE123456789", "DE", "UE"),
                 kontrahent("Bud_Mar", "Łódź", "Odbiorca", "12-3456789", "US", "INNY"),
                 kontrahent("Cezary Nowak", "Kraków", "Ogólny", "", "PL", "BRAK"),
             })
            kontrahenci().dodaj(k);
    }

    static Kontrahent kontrahent(const char *nazwa, const char *miasto, const char *typ, const char *nip,
                                 const char *kraj, const char *rodzaj)
    {
        Kontrahent k;
        k.nazwa = QString::fromUtf8(nazwa);
        k.kod = QStringLiteral("90-001");
        k.miasto = QString::fromUtf8(miasto);
        k.ulica = QStringLiteral("Piotrkowska 1");
        k.typ = QString::fromUtf8(typ);
        k.nip = QString::fromUtf8(nip);
        k.kraj = QString::fromUtf8(kraj);
        k.rodzaj = QString::fromUtf8(rodzaj);
        return k;
    }
    static QStringList kolumna(const Query &lista, const char *pole)
    {
        QStringList out;
        for (int r = 0; r < lista.recordCount(); ++r)
            out << Field::text(lista.value(r, QLatin1String(pole)));
        return out;
    }
    static QStringList nazwy(const std::vector<const char *> &n)
    {
        QStringList out;
        for (const char *s : n)
            out << QString::fromUtf8(s);
        return out;
    }
    int ile(const char *tabela)
    {
        Query q(&db);
        q.setSql(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(tabela)));
        q.open();
        return q.value(0, 0).toInt();
    }
    RekordyKontrahentow &kontrahenci() { return rekordy->kontrahenci(); }

    QTemporaryDir dir;
    Database db;
    std::unique_ptr<Rekordy> rekordy;
};

TEST_F(RekordyKontrahentowTest, TheListSearchesTheNameAsTypedAndOrdersInThePolishAlphabet)
{
    const struct
    {
        const char *szukaj, *kolumna;
        bool malejaco;
        std::vector<const char *> nazwy;
    } przypadki[] = {
        // C before Ć, Z last.
        {"", "Nazwa", false, {"Adam i s-ka", "Bud_Mar", "Cezary Nowak", "Ćma 100% sp.", "Zakład Ślusarski Żak"}},
        // Kraków, Lublin, Łódź (keys 1, 4), Marki; descending the two of Łódź turn round too.
        {"", "Miasto", false, {"Cezary Nowak", "Ćma 100% sp.", "Zakład Ślusarski Żak", "Bud_Mar", "Adam i s-ka"}},
        {"", "Miasto", true, {"Adam i s-ka", "Bud_Mar", "Zakład Ślusarski Żak", "Ćma 100% sp.", "Cezary Nowak"}},
        // Dostawca, Odbiorca (2, 4), Ogólny (3, 5).
        {"", "Typ", false, {"Zakład Ślusarski Żak", "Adam i s-ka", "Bud_Mar", "Ćma 100% sp.", "Cezary Nowak"}},
        {"", "ID_Kontrahenta", true, {"Cezary Nowak", "Bud_Mar", "Ćma 100% sp.", "Adam i s-ka", "Zakład Ślusarski Żak"}},
        // A name that is no column of the list orders by the name.
        {"", "Nazwa DESC; DROP TABLE Kontraheci", false,
         {"Adam i s-ka", "Bud_Mar", "Cezary Nowak", "Ćma 100% sp.", "Zakład Ślusarski Żak"}},
        // % and _ match only themselves; letters of either case.
        {"%", "Nazwa", false, {"Ćma 100% sp."}},
        {"_", "Nazwa", false, {"Bud_Mar"}},
        {"AK", "Nazwa", true, {"Zakład Ślusarski Żak", "Cezary Nowak"}},
        {"s-ka", "Nazwa", false, {"Adam i s-ka"}},
        {"Kowalski", "Nazwa", false, {}},
    };
    Query lista;
    for (const auto &p : przypadki) {
        SCOPED_TRACE(std::string(p.szukaj) + " / " + p.kolumna);
        kontrahenci().lista(lista, QString::fromUtf8(p.szukaj), QString::fromUtf8(p.kolumna), p.malejaco);
        EXPECT_EQ(kolumna(lista, "Nazwa"), nazwy(p.nazwy));
    }
    EXPECT_EQ(ile("Kontraheci"), 5);

    // A row read back holds what the list has; a row outside it is no contractor.
    kontrahenci().lista(lista, QStringLiteral("Bud"), QStringLiteral("Nazwa"), false);
    const Kontrahent k = RekordyKontrahentow::wiersz(lista, 0);
    EXPECT_EQ(k.id, 4);
    EXPECT_EQ(k.miasto, QStringLiteral("Łódź"));
    EXPECT_EQ(k.typ, QStringLiteral("Odbiorca"));
    EXPECT_EQ(RekordyKontrahentow::wiersz(lista, 1).id, 0);
}

TEST_F(RekordyKontrahentowTest, ThePickerFindsANameOrTheStartOfATaxNumberHoweverWritten)
{
    const struct
    {
        const char *szukaj;
        std::vector<const char *> nazwy;
    } przypadki[] = {
        {"526-025", {"Zakład Ślusarski Żak"}},
        {"PL 526", {"Zakład Ślusarski Żak"}},
        // 1234563218 (stored with PL and dashes) and the foreign 123456789; DE123456789 keeps
        // its country.
        {"123", {"Adam i s-ka", "Bud_Mar"}},
        {"de1234", {"Ćma 100% sp."}},
        {"100%", {"Ćma 100% sp."}},
        // Inside the number is no start of it.
        {"0250", {}},
        {"ak", {"Cezary Nowak", "Zakład Ślusarski Żak"}},
    };
    Query lista;
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.szukaj);
        kontrahenci().wybor(lista, QString::fromUtf8(p.szukaj));
        EXPECT_EQ(kolumna(lista, "Nazwa"), nazwy(p.nazwy));
    }

    // Every contractor, each identifier with its kind's label, and what an invoice takes.
    kontrahenci().wybor(lista, QString());
    EXPECT_EQ(kolumna(lista, "Nazwa"),
              nazwy({"Adam i s-ka", "Bud_Mar", "Cezary Nowak", "Ćma 100% sp.", "Zakład Ślusarski Żak"}));
    EXPECT_EQ(kolumna(lista, "Identyfikator"),
              nazwy({"PL123-456-32-18", "NIP zagr.: 12-3456789", "", "VAT UE: DE123456789", "526-025-02-74"}));
    const Kontrahent k = RekordyKontrahentow::wiersz(lista, 3);
    EXPECT_EQ(k.id, 3);
    EXPECT_EQ(k.nip, QStringLiteral("DE123456789"));
    EXPECT_EQ(k.kraj, QStringLiteral("DE"));
    EXPECT_EQ(k.rodzaj, QStringLiteral("UE"));
    EXPECT_EQ(k.kod, QStringLiteral("90-001"));
    EXPECT_EQ(k.ulica, QStringLiteral("Piotrkowska 1"));
}

TEST_F(RekordyKontrahentowTest, ADuplicateTaxNumberIsFoundByItsKey)
{
    // A second contractor with the first one's number: the first stored is named.
    kontrahenci().dodaj(kontrahent("Żak bis", "Łódź", "Ogólny", "5260250274", "PL", "NIP"));
    const struct
    {
        const char *nip;
        qint64 id; // 0: none
    } przypadki[] = {
        {"5260250274", 1},  {"PL 526 025 02 74", 1}, {"pl526-025-02-74", 1},
        {"1234563218", 2},  {"de 123456789", 3},
        // The foreign number 12-3456789, not the German one.
        {"123456789", 4},
        {"526-025-02-75", 0}, {"", 0}, {" - ", 0},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.nip);
        const std::optional<Kontrahent> k = kontrahenci().zNipem(QString::fromUtf8(p.nip));
        EXPECT_EQ(k ? k->id : 0, p.id);
    }
    EXPECT_EQ(kontrahenci().zNipem(QStringLiteral("526 025 02 74"))->nazwa, QStringLiteral("Zakład Ślusarski Żak"));
}

TEST_F(RekordyKontrahentowTest, AChangeOfAContractorDeletedMeanwhileWritesNothing)
{
    const Kontrahent nowy = kontrahent("Hurtownia Kos", "Gdańsk", "Dostawca", "FR12345678901", "FR", "UE");
    const qint64 id = kontrahenci().dodaj(nowy);
    EXPECT_EQ(id, 6);
    std::optional<Kontrahent> k = kontrahenci().wczytaj(id);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->id, id);
    EXPECT_EQ(QStringList({k->nazwa, k->kod, k->miasto, k->ulica, k->nip, k->typ, k->kraj, k->rodzaj}),
              QStringList({"Hurtownia Kos", "90-001", "Gdańsk", "Piotrkowska 1", "FR12345678901", "Dostawca", "FR",
                           "UE"}));

    Kontrahent zmiana = kontrahent("Hurtownia Kos i Syn", "Gdynia", "Ogólny", "", "PL", "BRAK");
    zmiana.kod = QStringLiteral("81-001");
    EXPECT_TRUE(kontrahenci().zmien(id, zmiana));
    k = kontrahenci().wczytaj(id);
    EXPECT_EQ(QStringList({k->nazwa, k->kod, k->miasto, k->nip, k->typ, k->kraj, k->rodzaj}),
              QStringList({"Hurtownia Kos i Syn", "81-001", "Gdynia", "", "Ogólny", "PL", "BRAK"}));

    // An invoice keeps its own copy of the buyer: deleting the contractor leaves it.
    Query q(&db);
    q.setSql(QStringLiteral("INSERT INTO Faktury (Numer_faktury, Kup_Nazwa) VALUES ('FV/1', 'Hurtownia Kos i Syn')"));
    q.exec();
    kontrahenci().usun(id);
    EXPECT_FALSE(kontrahenci().wczytaj(id));
    EXPECT_FALSE(kontrahenci().zmien(id, nowy));
    EXPECT_EQ(ile("Kontraheci"), 5);
    EXPECT_EQ(ile("Faktury"), 1);

    // Within a unit never kept, a delete and an addition are both undone.
    {
        const auto praca = rekordy->jednostkaPracy(true);
        kontrahenci().usun(1);
        kontrahenci().dodaj(nowy);
    }
    EXPECT_TRUE(kontrahenci().wczytaj(1));
    EXPECT_EQ(ile("Kontraheci"), 5);
}

TEST_F(RekordyKontrahentowTest, ASellerBringsThePlaceOfIssueOfItsLatestInvoice)
{
    Query q(&db);
    q.setSql(QStringLiteral(
        "INSERT INTO Faktury (Numer_faktury, Data_wystawienia, Miejsce_wystawienia, Sprz_NIP, Rodzaj_faktury) VALUES "
        "('Z/1', '2026-03-01', 'Kraków', '526-025-02-74', 'FZ'), "
        "('Z/2', '2026-05-10', ' Gdańsk ', 'PL5260250274', 'FZ'), "
        "('Z/3', '2026-05-10', 'Sopot', '5260250274', 'FZ'), "
        "('Z/4', '2026-04-30', 'Gdynia', '526 025 02 74', 'FZ'), "
        "('Z/5', '2026-12-31', 'Radom', '123-456-32-18', 'FZ'), "
        "('Z/6', '2026-01-02', '  ', 'DE123456789', 'FZ')"));
    q.exec();
    const struct
    {
        const char *nip, *miejsce;
    } przypadki[] = {
        // Two of the latest day: the one entered later.
        {"526-025-02-74", "Sopot"},
        {"PL 5260250274", "Sopot"},
        {"PL 123-456-32-18", "Radom"},
        // Blanks alone are no place.
        {"DE123456789", ""},
        {"7770000000", ""},
        {"", ""},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.nip);
        EXPECT_EQ(kontrahenci().ostatnieMiejsceWystawienia(QString::fromUtf8(p.nip)), QString::fromUtf8(p.miejsce));
    }
    // The latest invoice's place, trimmed.
    q.setSql(QStringLiteral("DELETE FROM Faktury WHERE Numer_faktury = 'Z/3'"));
    q.exec();
    EXPECT_EQ(kontrahenci().ostatnieMiejsceWystawienia(QStringLiteral("5260250274")), QStringLiteral("Gdańsk"));
}

} // namespace
