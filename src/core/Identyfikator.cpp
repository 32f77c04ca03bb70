// A party's country and tax identifier (see Identyfikator.h).
#include "Identyfikator.h"

#include "Walidatory.h"

#include <QHash>
#include <QRegularExpression>

namespace Identyfikator {

namespace {

// The form of the VAT numbers of each member state after the prefix (the patterns the
// member states publish for their numbers; Northern Ireland's XI as the United Kingdom's).
const QHash<QString, QString> &wzory()
{
    // Each pattern covers the part after the two-letter prefix and has no anchors; bladVatUE wraps
    // it in ^(?:…)$, so an alternative such as LT's \d{9}|\d{12} must match the whole number. The
    // keys are also the only prefixes rozbierzUE accepts, and Greece is keyed by EL, not GR.
    static const QHash<QString, QString> w = {
        {QStringLiteral("AT"), QStringLiteral("U\\d{8}")},
        {QStringLiteral("BE"), QStringLiteral("[01]\\d{9}")},
        {QStringLiteral("BG"), QStringLiteral("\\d{9,10}")},
        {QStringLiteral("CY"), QStringLiteral("\\d{8}[A-Z]")},
        {QStringLiteral("CZ"), QStringLiteral("\\d{8,10}")},
        {QStringLiteral("DE"), QStringLiteral("\\d{9}")},
        {QStringLiteral("DK"), QStringLiteral("\\d{8}")},
        {QStringLiteral("EE"), QStringLiteral("\\d{9}")},
        {QStringLiteral("EL"), QStringLiteral("\\d{9}")},
        {QStringLiteral("ES"), QStringLiteral("[A-Z0-9]\\d{7}[A-Z0-9]")},
        {QStringLiteral("FI"), QStringLiteral("\\d{8}")},
        {QStringLiteral("FR"), QStringLiteral("[A-HJ-NP-Z0-9]{2}\\d{9}")},
        {QStringLiteral("HR"), QStringLiteral("\\d{11}")},
        {QStringLiteral("HU"), QStringLiteral("\\d{8}")},
        {QStringLiteral("IE"), QStringLiteral("\\d{7}[A-W][A-IW]?|\\d[A-Z+*]\\d{5}[A-W]")},
        {QStringLiteral("IT"), QStringLiteral("\\d{11}")},
        {QStringLiteral("LT"), QStringLiteral("\\d{9}|\\d{12}")},
        {QStringLiteral("LU"), QStringLiteral("\\d{8}")},
        {QStringLiteral("LV"), QStringLiteral("\\d{11}")},
        {QStringLiteral("MT"), QStringLiteral("\\d{8}")},
        {QStringLiteral("NL"), QStringLiteral("\\d{9}B\\d{2}")},
        {QStringLiteral("PL"), QStringLiteral("\\d{10}")},
        {QStringLiteral("PT"), QStringLiteral("\\d{9}")},
        {QStringLiteral("RO"), QStringLiteral("[1-9]\\d{1,9}")},
        {QStringLiteral("SE"), QStringLiteral("\\d{10}01")},
        {QStringLiteral("SI"), QStringLiteral("\\d{8}")},
        {QStringLiteral("SK"), QStringLiteral("\\d{10}")},
        {QStringLiteral("XI"), QStringLiteral("\\d{9}|\\d{12}|GD\\d{3}|HA\\d{3}")},
    };
    return w;
}

// How the form of a member state's numbers is said in a refusal.
QString postac(const QString &prefiks)
{
    // Only prefixes whose pattern is not a plain run of digits have an entry here; the description
    // of the rest is read from the pattern itself.
    static const QHash<QString, QString> opisy = {
        {QStringLiteral("AT"), QStringLiteral("litera U i 8 cyfr")},
        {QStringLiteral("BE"), QStringLiteral("10 cyfr, pierwsza 0 lub 1")},
        {QStringLiteral("BG"), QStringLiteral("9 lub 10 cyfr")},
        {QStringLiteral("CY"), QStringLiteral("8 cyfr i litera")},
        {QStringLiteral("CZ"), QStringLiteral("8, 9 lub 10 cyfr")},
        {QStringLiteral("ES"), QStringLiteral("9 znaków: litera lub cyfra, 7 cyfr, litera lub cyfra")},
        {QStringLiteral("FR"), QStringLiteral("2 znaki (litery lub cyfry) i 9 cyfr")},
        {QStringLiteral("IE"), QStringLiteral("8 lub 9 znaków: cyfry i litery")},
        {QStringLiteral("LT"), QStringLiteral("9 lub 12 cyfr")},
        {QStringLiteral("NL"), QStringLiteral("9 cyfr, litera B i 2 cyfry")},
        {QStringLiteral("RO"), QStringLiteral("od 2 do 10 cyfr")},
        {QStringLiteral("SE"), QStringLiteral("12 cyfr zakończonych na 01")},
        {QStringLiteral("XI"), QStringLiteral("9 lub 12 cyfr, albo GD lub HA i 3 cyfry")},
    };
    if (opisy.contains(prefiks))
        return opisy.value(prefiks);
    // The others are a fixed number of digits.
    static const QRegularExpression cyfry(QStringLiteral("^\\\\d\\{(\\d+)\\}$"));
    // The pattern's text is matched literally: DE's "\d{9}" captures "9" and gives "9 cyfr". A
    // prefix with no entry above and a pattern of another shape, or an unknown prefix, gives an
    // empty text.
    const QRegularExpressionMatch m = cyfry.match(wzory().value(prefiks));
    return m.hasMatch() ? QStringLiteral("%1 cyfr").arg(m.captured(1)) : QString();
}

} // namespace

// Nip leaves the switch and gets the code below, the same kind zKodu falls back to.
QString kod(Rodzaj r)
{
    switch (r) {
    case Rodzaj::VatUE:
        return QStringLiteral("UE");
    case Rodzaj::Inny:
        return QStringLiteral("INNY");
    case Rodzaj::Brak:
        return QStringLiteral("BRAK");
    case Rodzaj::Nip:
        break;
    }
    return QStringLiteral("NIP");
}

// Case and surrounding blanks are ignored. Any other text, the empty one included, is Nip, so an
// unknown stored code comes back from kod as "NIP".
Rodzaj zKodu(const QString &kod)
{
    const QString k = kod.trimmed().toUpper();
    if (k == QLatin1String("UE"))
        return Rodzaj::VatUE;
    if (k == QLatin1String("INNY"))
        return Rodzaj::Inny;
    if (k == QLatin1String("BRAK"))
        return Rodzaj::Brak;
    return Rodzaj::Nip;
}

// The order follows the enum (Nip, VatUE, Inny, Brak), so position i names the kind whose value is
// i.
QStringList nazwy()
{
    return {QStringLiteral("NIP (Polska)"), QStringLiteral("numer VAT UE"), QStringLiteral("inny identyfikator podatkowy"),
            QStringLiteral("brak (osoba prywatna)")};
}

// Brak has no label, which makes opis give an empty text for it.
QString etykieta(Rodzaj r)
{
    switch (r) {
    case Rodzaj::VatUE:
        return QStringLiteral("VAT UE");
    case Rodzaj::Inny:
        return QStringLiteral("NIP zagr.");
    case Rodzaj::Brak:
        return QString();
    case Rodzaj::Nip:
        break;
    }
    return QStringLiteral("NIP");
}

// Only EU numbers are normalised through znaki; a NIP or another identifier is shown trimmed but
// as typed, so Nip with " 526-025-02-74 " gives "NIP: 526-025-02-74".
QString opis(Rodzaj r, const QString &identyfikator)
{
    const QString id = identyfikator.trimmed();
    if (r == Rodzaj::Brak || id.isEmpty())
        return QString();
    return etykieta(r) + QStringLiteral(": ") + (r == Rodzaj::VatUE ? znaki(id) : id);
}

QString znaki(const QString &identyfikator)
{
    // Upper-cases, then removes whitespace, dots, hyphens and no-break spaces: "de 123.456-789"
    // gives "DE123456789".
    static const QRegularExpression zbedne(QStringLiteral("[\\s.\\-\\x{00A0}]"));
    return identyfikator.toUpper().remove(zbedne);
}

bool czyKrajUE(const QString &kraj)
{
    // These are ISO codes, so Greece is GR here although its VAT prefix is EL, and XI is absent.
    // The test is exact, so lower case or blanks around the code do not match.
    static const QStringList kraje = {QStringLiteral("AT"), QStringLiteral("BE"), QStringLiteral("BG"), QStringLiteral("CY"),
                                      QStringLiteral("CZ"), QStringLiteral("DE"), QStringLiteral("DK"), QStringLiteral("EE"),
                                      QStringLiteral("ES"), QStringLiteral("FI"), QStringLiteral("FR"), QStringLiteral("GR"),
                                      QStringLiteral("HR"), QStringLiteral("HU"), QStringLiteral("IE"), QStringLiteral("IT"),
                                      QStringLiteral("LT"), QStringLiteral("LU"), QStringLiteral("LV"), QStringLiteral("MT"),
                                      QStringLiteral("NL"), QStringLiteral("PL"), QStringLiteral("PT"), QStringLiteral("RO"),
                                      QStringLiteral("SE"), QStringLiteral("SI"), QStringLiteral("SK")};
    return kraje.contains(kraj);
}

// Greece is the only country whose prefix differs from its ISO code.
QString prefiksVat(const QString &kraj) { return kraj == QLatin1String("GR") ? QStringLiteral("EL") : kraj; }

// The reverse of prefiksVat, plus XI, whose numbers belong to GB; any other prefix is returned as
// its own country.
QString krajPrefiksu(const QString &prefiks)
{
    if (prefiks == QLatin1String("EL"))
        return QStringLiteral("GR");
    if (prefiks == QLatin1String("XI"))
        return QStringLiteral("GB");
    return prefiks;
}

// Normalised first, so "de 123 456 789" splits into DE and 123456789. At least one character must
// follow the prefix, and the prefix must be a key of wzory: XI is accepted, GR is not.
std::optional<NumerUE> rozbierzUE(const QString &identyfikator)
{
    const QString s = znaki(identyfikator);
    if (s.size() < 3 || !wzory().contains(s.left(2)))
        return std::nullopt;
    return NumerUE{s.left(2), s.mid(2)};
}

QString bladVatUE(const QString &identyfikator)
{
    const std::optional<NumerUE> n = rozbierzUE(identyfikator);
    if (!n)
        return QStringLiteral("Numer VAT UE „%1” nie zaczyna się od kodu państwa członkowskiego UE (np. DE123456789, "
                              "ATU12345678; Grecja: EL).")
            .arg(identyfikator.trimmed());
    // Built on each call because the pattern depends on the prefix. The group makes an alternative
    // cover the whole number, not just a part of it.
    const QRegularExpression wzor(QStringLiteral("^(?:%1)$").arg(wzory().value(n->prefiks)));
    if (!wzor.match(n->numer).hasMatch())
        return QStringLiteral("Numer VAT UE „%1” ma błędną postać: po kodzie %2 powinno być: %3.")
            .arg(identyfikator.trimmed(), n->prefiks, postac(n->prefiks));
    // A PL number of the right form must also pass the NIP check-digit test; the check digits of
    // other states are not verified.
    if (n->prefiks == QLatin1String("PL") && Walidatory::AnalizaNIP(n->numer) != 0)
        return QStringLiteral("Numer VAT UE „%1” zawiera NIP z błędną cyfrą kontrolną.").arg(identyfikator.trimmed());
    return QString();
}

// Each kind is checked in its own case. Nip leaves the switch and is checked after it, so every
// path ends in a return.
QString blad(Rodzaj r, const QString &identyfikator, const QString &kraj)
{
    const QString id = identyfikator.trimmed();
    switch (r) {
    case Rodzaj::Brak:
        if (!id.isEmpty())
            return QStringLiteral("Kontrahent bez identyfikatora podatkowego (osoba prywatna) nie może mieć "
                                  "wpisanego numeru „%1”: wybierz rodzaj identyfikatora albo usuń numer.")
                .arg(id);
        return QString();
    case Rodzaj::Inny:
        if (id.isEmpty())
            return QStringLiteral("Wpisz identyfikator podatkowy kontrahenta (nadany w jego kraju).");
        // A party from Poland may not use another identifier; the text points the user to the NIP
        // kind.
        if (kraj == QLatin1String("PL"))
            return QStringLiteral("Kontrahent z Polski ma NIP: wybierz rodzaj identyfikatora „NIP” albo wpisz kraj "
                                  "kontrahenta.");
        return QString();
    case Rodzaj::VatUE: {
        if (id.isEmpty())
            return QStringLiteral("Wpisz numer VAT UE kontrahenta z kodem państwa (np. DE123456789).");
        const QString b = bladVatUE(id);
        if (!b.isEmpty())
            return b;
        // rozbierzUE cannot fail here: bladVatUE returned empty, and that needs a parsed prefix.
        // The prefix is compared through krajPrefiksu, so EL with country GR and XI with GB both
        // pass.
        const QString prefiks = rozbierzUE(id)->prefiks;
        if (krajPrefiksu(prefiks) != kraj)
            return QStringLiteral("Numer VAT UE „%1” ma kod %2, a kraj kontrahenta to %3.").arg(id, prefiks, kraj);
        return QString();
    }
    case Rodzaj::Nip:
        break;
    }
    if (id.isEmpty())
        return QStringLiteral("Wpisz NIP kontrahenta.");
    if (kraj != QLatin1String("PL"))
        return QStringLiteral("NIP jest numerem polskim, a kraj kontrahenta to %1: wybierz numer VAT UE albo inny "
                              "identyfikator podatkowy.")
            .arg(kraj);
    // Normalised and stripped of a leading PL, so "PL 526-025-02-74" is checked as 5260250274.
    QString cyfry = znaki(id);
    if (cyfry.startsWith(QLatin1String("PL")))
        cyfry.remove(0, 2);
    if (Walidatory::AnalizaNIP(cyfry) != 0)
        return QStringLiteral("NIP „%1” jest błędny (10 cyfr z właściwą cyfrą kontrolną).").arg(id);
    return QString();
}

// A PL prefix leaves the default, a NIP of PL; only another state's prefix changes the kind.
// "EL123456789" gives VatUE with country GR.
Rozpoznanie rozpoznaj(const QString &identyfikator)
{
    Rozpoznanie r;
    const std::optional<NumerUE> n = rozbierzUE(identyfikator);
    if (n && n->prefiks != QLatin1String("PL")) {
        r.rodzaj = Rodzaj::VatUE;
        r.kraj = krajPrefiksu(n->prefiks);
    }
    return r;
}

bool czyKodKraju(const QString &kraj)
{
    // Checks the form only: any two ASCII capitals pass, whether or not such a country exists, and
    // lower case fails.
    static const QRegularExpression wzor(QStringLiteral("^[A-Z]{2}$"));
    return wzor.match(kraj).hasMatch();
}

} // namespace Identyfikator
