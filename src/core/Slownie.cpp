// Amount in words (see Slownie.h).
#include "Slownie.h"

#include <QStringList>

namespace Slownie {

namespace {

// Index 0 is empty so that a zero units digit adds no word; these words are used only when the
// tens digit is not 1.
const char *const kJednosci[10] = {"", "jeden", "dwa", "trzy", "cztery",
                                   "pięć", "sześć", "siedem", "osiem", "dziewięć"};
// Indexed by the units digit when the tens digit is 1: each of 10 to 19 has one word of its own.
const char *const kNastki[10] = {"dziesięć", "jedenaście", "dwanaście", "trzynaście",
                                 "czternaście", "piętnaście", "szesnaście", "siedemnaście",
                                 "osiemnaście", "dziewiętnaście"};
// Entries 0 and 1 stay empty: a tens digit of 0 adds nothing, and a tens digit of 1 is read from
// kNastki instead.
const char *const kDziesiatki[10] = {"", "", "dwadzieścia", "trzydzieści", "czterdzieści",
                                     "pięćdziesiąt", "sześćdziesiąt", "siedemdziesiąt",
                                     "osiemdziesiąt", "dziewięćdziesiąt"};
const char *const kSetki[10] = {"", "sto", "dwieście", "trzysta", "czterysta",
                                "pięćset", "sześćset", "siedemset", "osiemset", "dziewięćset"};

// The words of a value 0-999; empty for 0.
QStringList groupWords(int value)
{
    QStringList words;
    // Example 215: hundreds 2, tens 1, units 5 give "dwieście piętnaście"; 340 gives "trzysta
    // czterdzieści".
    const int hundreds = value / 100;
    const int tens = value / 10 % 10;
    const int units = value % 10;
    if (hundreds)
        words << QString::fromUtf8(kSetki[hundreds]);
    // A tens digit of 1 takes its word from kNastki by the units digit, so no separate units word
    // follows.
    if (tens == 1) {
        words << QString::fromUtf8(kNastki[units]);
    } else {
        if (tens)
            words << QString::fromUtf8(kDziesiatki[tens]);
        if (units)
            words << QString::fromUtf8(kJednosci[units]);
    }
    return words;
}

// The words of a thousands or millions group with its group word in the form the value
// asks for: 1 "tysiąc"; ending in 2-4 but not 12-14 "tysiące"; otherwise "tysięcy".
QStringList groupWithName(int value, const char *one, const char *few, const char *many)
{
    if (value == 0)
        return {};
    // Exactly one gives the group word alone ("tysiąc", not "jeden tysiąc"); 101 still goes on
    // below and gives "sto jeden tysięcy".
    if (value == 1)
        return {QString::fromUtf8(one)};
    const int lastTwo = value % 100;
    const int last = value % 10;
    // Example 22: last digit 2, last two 22, so "dwadzieścia dwa tysiące"; 12 falls in 12-14 and
    // gives "dwanaście tysięcy".
    const bool isFew = last >= 2 && last <= 4 && !(lastTwo >= 12 && lastTwo <= 14);
    QStringList words = groupWords(value);
    words << QString::fromUtf8(isFew ? few : many);
    return words;
}

} // namespace

QString Liczba_na_Slowa(const QString &liczbaIn)
{
    QString digits;
    // A zero is dropped only while no digit has been kept, so leading zeros vanish: "0070" keeps
    // "70", and "0" keeps nothing, which later gives the empty text.
    for (const QChar c : liczbaIn)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && !(digits.isEmpty() && c == QLatin1Char('0')))
            digits += c;
    // With thirteen digits at most the value fits qint64 and the bilion group is a single digit,
    // so it needs no % 1000.
    if (digits.size() > 13)
        return QString();

    const qint64 value = digits.isEmpty() ? 0 : digits.toLongLong();
    QStringList words;
    // A group whose value is 0 appends nothing, so 1002003 gives "milion dwa tysiące trzy" with no
    // empty words between.
    words << groupWithName(int(value / 1000000000000), "bilion", "biliony", "bilionów");
    words << groupWithName(int(value / 1000000000 % 1000), "miliard", "miliardy", "miliardów");
    words << groupWithName(int(value / 1000000 % 1000), "milion", "miliony", "milionów");
    words << groupWithName(int(value / 1000 % 1000), "tysiąc", "tysiące", "tysięcy");
    words << groupWords(int(value % 1000));
    return words.join(QLatin1Char(' '));
}

} // namespace Slownie

namespace Slownie {

QString Kwota_slownie(const QString &kwota)
{
    const QString t = kwota.trimmed();
    // Only the first comma splits the text; each part then goes to Liczba_na_Slowa, which drops
    // blanks and the sign itself.
    const int comma = t.indexOf(QLatin1Char(','));
    const QString zlote = comma < 0 ? QString() : t.left(comma);
    const QString grosze = comma < 0 ? t : t.mid(comma + 1);
    const QString zero = QStringLiteral("zero");
    QString slowaZlotych = Liczba_na_Slowa(zlote);
    // Liczba_na_Slowa gives the empty text both for zero and for more than thirteen digits, and
    // either shows as "zero" here.
    if (slowaZlotych.isEmpty())
        slowaZlotych = zero;
    QString slowaGroszy = Liczba_na_Slowa(grosze);
    if (slowaGroszy.isEmpty())
        slowaGroszy = zero;
    // A negative amount (a correction, a return) says so; minus zero is zero.
    const bool minus = t.startsWith(QLatin1Char('-')) && (slowaZlotych != zero || slowaGroszy != zero);
    // Example "-12,05": "minus dwanaście zł pięć gr".
    return (minus ? QStringLiteral("minus ") : QString()) + slowaZlotych + QStringLiteral(" zł ")
           + slowaGroszy + QStringLiteral(" gr");
}

} // namespace Slownie

namespace Slownie {

namespace {

// The words of a currency's unit and hundredth: the form for 1, for 2-4 (but not 12-14),
// for the rest; an indeclinable word has the same three.
struct SlowaWaluty
{
    const char *kod;
    const char *jeden, *kilka, *wiele;
    const char *setnaJedna, *setneKilka, *setnychWiele;
};
const SlowaWaluty kSlowa[] = {
    {"EUR", "euro", "euro", "euro", "cent", "centy", "centów"},
    {"USD", "dolar", "dolary", "dolarów", "cent", "centy", "centów"},
    {"CAD", "dolar kanadyjski", "dolary kanadyjskie", "dolarów kanadyjskich", "cent", "centy", "centów"},
    {"AUD", "dolar australijski", "dolary australijskie", "dolarów australijskich", "cent", "centy", "centów"},
    {"GBP", "funt", "funty", "funtów", "pens", "pensy", "pensów"},
    {"CHF", "frank", "franki", "franków", "centym", "centymy", "centymów"},
    {"CZK", "korona czeska", "korony czeskie", "koron czeskich", "halerz", "halerze", "halerzy"},
    {"SEK", "korona szwedzka", "korony szwedzkie", "koron szwedzkich", "öre", "öre", "öre"},
    {"NOK", "korona norweska", "korony norweskie", "koron norweskich", "øre", "øre", "øre"},
    {"DKK", "korona duńska", "korony duńskie", "koron duńskich", "øre", "øre", "øre"},
    {"HUF", "forint", "forinty", "forintów", "fillér", "fillér", "fillér"},
    {"UAH", "hrywna", "hrywny", "hrywien", "kopiejka", "kopiejki", "kopiejek"},
};

// The match is exact, so the code must already be trimmed and uppercase; nullptr means the words
// are not known.
const SlowaWaluty *slowa(const QString &waluta)
{
    for (const SlowaWaluty &s : kSlowa)
        if (waluta == QLatin1String(s.kod))
            return &s;
    return nullptr;
}

// The form of a word after a whole number in words: 1 alone, 2-4 (not 12-14), the rest.
const char *forma(qint64 n, const char *jeden, const char *kilka, const char *wiele)
{
    // Only exactly one takes the first form: 21 gives "dwadzieścia jeden dolarów", 22 "dwadzieścia
    // dwa dolary", 112 "sto dwanaście dolarów".
    if (n == 1)
        return jeden;
    const qint64 dwie = n % 100, ostatnia = n % 10;
    return ostatnia >= 2 && ostatnia <= 4 && !(dwie >= 12 && dwie <= 14) ? kilka : wiele;
}

} // namespace

// The code is normalized as in Kwota_slownie, so " eur " counts as known.
bool znaneSlowa(const QString &waluta) { return slowa(waluta.trimmed().toUpper()) != nullptr; }

QString Kwota_slownie(const QString &kwota, const QString &walutaIn)
{
    const QString waluta = walutaIn.trimmed().toUpper();
    if (waluta.isEmpty() || waluta == QLatin1String("PLN"))
        return Kwota_slownie(kwota);
    const QString t = kwota.trimmed();
    const int comma = t.indexOf(QLatin1Char(','));
    // With no comma the whole text is the units and the hundredths are empty, which become "00"
    // below.
    QString calosc = comma < 0 ? t : t.left(comma);
    QString setne = comma < 0 ? QString() : t.mid(comma + 1);
    const auto cyfry = [](const QString &s) {
        QString d;
        for (const QChar c : s)
            if (c.isDigit())
                d += c;
        return d;
    };
    calosc = cyfry(calosc);
    // Only the first two digits of the hundredths count, and short ones are padded on the right:
    // "5" becomes "50", so 12,5 is twelve units and fifty hundredths.
    setne = cyfry(setne).left(2);
    while (setne.size() < 2)
        setne += QLatin1Char('0');
    const qint64 jednostek = calosc.isEmpty() ? 0 : calosc.toLongLong();
    const qint64 setnych = setne.toLongLong();
    const QString zero = QStringLiteral("zero");
    QString slowaJednostek = Liczba_na_Slowa(calosc);
    if (slowaJednostek.isEmpty())
        slowaJednostek = zero;
    // The sign is read from the first character of the trimmed text; minus zero writes no "minus".
    const bool minus = t.startsWith(QLatin1Char('-')) && (jednostek != 0 || setnych != 0);
    const QString znak = minus ? QStringLiteral("minus ") : QString();
    const SlowaWaluty *s = slowa(waluta);
    // An unknown currency keeps its hundredths as a fraction: "100,5" in XYZ gives "sto XYZ
    // 50/100".
    if (!s)
        return znak + slowaJednostek + QLatin1Char(' ') + waluta + QLatin1Char(' ') + setne + QStringLiteral("/100");
    // Example EUR "12,5": 12 takes the form "euro" and 50 the form "centów", giving "dwanaście
    // euro pięćdziesiąt centów".
    QString slowaSetnych = Liczba_na_Slowa(setne);
    if (slowaSetnych.isEmpty())
        slowaSetnych = zero;
    return znak + slowaJednostek + QLatin1Char(' ') + QString::fromUtf8(forma(jednostek, s->jeden, s->kilka, s->wiele))
           + QLatin1Char(' ') + slowaSetnych + QLatin1Char(' ')
           + QString::fromUtf8(forma(setnych, s->setnaJedna, s->setneKilka, s->setnychWiele));
}

} // namespace Slownie
