// SQLite connection, Polish text rules and the translation of engine errors.
#include "Database.h"

#include "Errors.h"
#include "Formats.h"
#include "PgConnection.h"
#include "Query.h"
#include "Schema.h"
#include "Transaction.h"
#include "WzorSchematu.h"

#include <QChar>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStorageInfo>

#include <sqlite3.h>

#include <array>
#include <atomic>
#include <string>

namespace {

// Case folding and Polish alphabet order: every character has a primary weight (its
// place in the alphabet) and a secondary one that tells apart letters sharing a place.
char32_t foldCase(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toLower(c);
}

bool isPolishLetter(char32_t folded)
{
    switch (folded) {
    case 0x0105: case 0x0107: case 0x0119: case 0x0142: case 0x0144:
    case 0x00F3: case 0x015B: case 0x017A: case 0x017C:
        return true;
    default:
        return false;
    }
}

// The Latin blocks whose letters are a base letter with a mark (ü, é, ñ, ...).
constexpr char32_t kLatinFrom = 0x00C0, kLatinTo = 0x0250;
constexpr char32_t kLatinMoreFrom = 0x1E00, kLatinMoreTo = 0x1F00;

// The base letter (a-z) of a Latin letter that is not Polish, or 0: taken from its Unicode
// decomposition, or for letters that have none, from the way they are written in ASCII.
char32_t findBase(char32_t c)
{
    if (!QChar::isLetter(c))
        return 0;
    const char32_t folded = foldCase(c);
    if (isPolishLetter(folded))
        return 0;
    switch (folded) {
    case 0x00E6: return 'a'; // æ
    case 0x00F8: return 'o'; // ø
    case 0x0153: return 'o'; // œ
    case 0x00DF: return 's'; // ß
    case 0x00F0: return 'd'; // ð
    case 0x0111: return 'd'; // đ
    case 0x0127: return 'h'; // ħ
    case 0x0131: return 'i'; // ı
    case 0x0138: return 'k'; // ĸ
    case 0x014B: return 'n'; // ŋ
    case 0x0167: return 't'; // ŧ
    case 0x0180: return 'b'; // ƀ
    case 0x0192: return 'f'; // ƒ
    default: break;
    }
    char32_t x = folded;
    for (int depth = 0; depth < 4; ++depth) {
        const QChar::Decomposition tag = QChar::decompositionTag(x);
        if (tag != QChar::Canonical && tag != QChar::Compat)
            break;
        const QString parts = QChar::decomposition(x);
        if (parts.isEmpty())
            break;
        x = foldCase(parts.at(0).unicode());
    }
    return (x >= 'a' && x <= 'z') ? x : 0;
}

char32_t latinBase(char32_t c)
{
    static const auto table = [] {
        std::array<char, (kLatinTo - kLatinFrom) + (kLatinMoreTo - kLatinMoreFrom)> t{};
        for (char32_t x = kLatinFrom; x < kLatinTo; ++x)
            t[x - kLatinFrom] = char(findBase(x));
        for (char32_t x = kLatinMoreFrom; x < kLatinMoreTo; ++x)
            t[(kLatinTo - kLatinFrom) + (x - kLatinMoreFrom)] = char(findBase(x));
        return t;
    }();
    if (c >= kLatinFrom && c < kLatinTo)
        return char32_t(table[c - kLatinFrom]);
    if (c >= kLatinMoreFrom && c < kLatinMoreTo)
        return char32_t(table[(kLatinTo - kLatinFrom) + (c - kLatinMoreFrom)]);
    return 0;
}

struct Weight
{
    uint32_t primary;
    uint32_t secondary; // 0 for a letter of the Polish alphabet and every other character
};

constexpr uint32_t letter(char32_t base, uint32_t step = 0)
{
    return 0x100000u + (base - 'a') * 4u + step;
}

Weight weight(char32_t c)
{
    c = foldCase(c);
    if (c < 0x80) {
        if (c >= 'a' && c <= 'z')
            return {letter(c), 0};
        return {c < 'a' ? c : 0x200000u + c, 0};
    }
    switch (c) {
    case 0x0105: return {letter('a', 1), 0}; // ą
    case 0x0107: return {letter('c', 1), 0}; // ć
    case 0x0119: return {letter('e', 1), 0}; // ę
    case 0x0142: return {letter('l', 1), 0}; // ł
    case 0x0144: return {letter('n', 1), 0}; // ń
    case 0x00F3: return {letter('o', 1), 0}; // ó
    case 0x015B: return {letter('s', 1), 0}; // ś
    case 0x017A: return {letter('z', 1), 0}; // ź
    case 0x017C: return {letter('z', 2), 0}; // ż
    default: break;
    }
    // Letters of other Latin alphabets take the place of their base letter (ü with u),
    // after it when the texts are otherwise the same.
    if (const char32_t base = latinBase(c))
        return {letter(base), c};
    return {0x200000u + c, 0};
}

// Minimal UTF-8 decoding; invalid bytes are taken as they are.
char32_t next(const unsigned char *&p, const unsigned char *end)
{
    const unsigned char b = *p++;
    if (b < 0x80)
        return b;
    int extra = 0;
    char32_t c = 0;
    if ((b & 0xE0) == 0xC0) { extra = 1; c = b & 0x1F; }
    else if ((b & 0xF0) == 0xE0) { extra = 2; c = b & 0x0F; }
    else if ((b & 0xF8) == 0xF0) { extra = 3; c = b & 0x07; }
    else return b;
    while (extra-- > 0 && p < end && (*p & 0xC0) == 0x80)
        c = (c << 6) | (*p++ & 0x3F);
    return c;
}

int compareUtf8(const unsigned char *a, int na, const unsigned char *b, int nb)
{
    const unsigned char *ea = a + na, *eb = b + nb;
    int marks = 0; // the first difference of the secondary weights
    while (a < ea && b < eb) {
        const Weight wa = weight(next(a, ea)), wb = weight(next(b, eb));
        if (wa.primary != wb.primary)
            return wa.primary < wb.primary ? -1 : 1;
        if (marks == 0 && wa.secondary != wb.secondary)
            marks = wa.secondary < wb.secondary ? -1 : 1;
    }
    if (a < ea)
        return 1;
    if (b < eb)
        return -1;
    return marks;
}

int collatePolish(void *, int na, const void *a, int nb, const void *b)
{
    return compareUtf8(static_cast<const unsigned char *>(a), na,
                       static_cast<const unsigned char *>(b), nb);
}

std::u32string folded(const unsigned char *p, int n)
{
    std::u32string out;
    out.reserve(n);
    const unsigned char *end = p + n;
    while (p < end)
        out.push_back(foldCase(next(p, end)));
    return out;
}

// `like` in one pass over the text: after a "%" the pattern goes on greedily; when it
// stops matching, it starts again from the last "%" one character further in the text.
// Only the last "%" needs remembering, so the work grows with the product of the lengths
// at worst, never exponentially.
bool matchLike(const char32_t *p, const char32_t *pe, const char32_t *s, const char32_t *se,
               char32_t escape)
{
    const char32_t *starP = nullptr; // pattern just after the last "%"
    const char32_t *starS = nullptr; // text where that "%" stopped swallowing
    while (s < se) {
        if (p < pe && *p == U'%') {
            ++p;
            starP = p;
            starS = s;
            continue;
        }
        if (p < pe) {
            // One character of the pattern: "_", an escaped character or a plain one.
            const char32_t *after = p + 1;
            bool any = *p == U'_';
            char32_t c = *p;
            if (!any && escape && c == escape && p + 1 < pe) {
                c = p[1];
                after = p + 2;
            }
            if (any || *s == c) {
                p = after;
                ++s;
                continue;
            }
        }
        if (!starP)
            return false;
        p = starP;
        s = ++starS;
    }
    while (p < pe && *p == U'%')
        ++p;
    return p == pe;
}

// A `like` pattern folded once: SQLite keeps it with the statement for as long as the
// pattern stays the same (a bound value or a constant), so a search over a million rows
// folds only each row's text, into a buffer used again.
void deletePattern(void *pattern) { delete static_cast<std::u32string *>(pattern); }

void likeFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    char32_t escape = 0;
    if (argc == 3) {
        const auto *e = sqlite3_value_text(argv[2]);
        const auto *end = e + sqlite3_value_bytes(argv[2]);
        bool one = false;
        if (e != end) {
            escape = foldCase(next(e, end));
            one = e == end;
        }
        if (!one) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    const auto *kept = static_cast<const std::u32string *>(sqlite3_get_auxdata(context, 0));
    std::u32string own;
    if (!kept) {
        own = folded(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0]));
        kept = &own;
    }
    const auto *text = sqlite3_value_text(argv[1]);
    const int nt = sqlite3_value_bytes(argv[1]);
    thread_local std::u32string s;
    s.clear();
    for (const unsigned char *t = text, *end = text + nt; t < end;)
        s.push_back(foldCase(next(t, end)));
    sqlite3_result_int(context, matchLike(kept->data(), kept->data() + kept->size(), s.data(),
                                          s.data() + s.size(), escape));
    // Kept only after its use: SQLite may let it go at once.
    if (kept == &own)
        sqlite3_set_auxdata(context, 0, new std::u32string(std::move(own)), &deletePattern);
}

// liczba_ogolna(x): NULL stays NULL, anything else is taken as a number.
void generalValueFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_double(context, Formats::generalValue(sqlite3_value_double(argv[0])));
}

// klucz_nip(x): a tax number as taxNumberKey gives it; NULL stays NULL.
void taxNumberKeyFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QByteArray key =
        taxNumberKey(QString::fromUtf8(bytes, sqlite3_value_bytes(argv[0]))).toUtf8();
    sqlite3_result_text(context, key.constData(), int(key.size()), SQLITE_TRANSIENT);
}

// tekst_szukania(x): the text with every character folded as `like` folds it (letter
// case, Polish letters too), in UTF-8; NULL stays NULL. A text contains a search's text as
// `like` finds it exactly when the one folded contains the other folded, byte for byte.
void searchTextFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *p = sqlite3_value_text(argv[0]);
    const auto *end = p + sqlite3_value_bytes(argv[0]);
    std::string out;
    out.reserve(size_t(end - p));
    while (p < end) {
        const char32_t c = foldCase(next(p, end));
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    sqlite3_result_text(context, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

// What a statement that may only read needs from the engine; everything else is denied.
// `denied` tells why: 1 a change of the database, 2 loading a library into the engine.
int readOnlyAuthorizer(void *denied, int action, const char *, const char *function, const char *,
                       const char *)
{
    switch (action) {
    case SQLITE_FUNCTION:
        if (function && sqlite3_stricmp(function, "load_extension") == 0) {
            *static_cast<int *>(denied) = 2;
            return SQLITE_DENY;
        }
        return SQLITE_OK;
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        *static_cast<int *>(denied) = 1;
        return SQLITE_DENY;
    }
}

// Where the text after a statement holds more than blanks, ";" and comments; null if not.
const char *nextStatement(const char *p, const char *end)
{
    while (p < end) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == ';' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            ++p;
        } else if (c == '-' && p + 1 < end && p[1] == '-') {
            while (p < end && *p != '\n')
                ++p;
        } else if (c == '/' && p + 1 < end && p[1] == '*') {
            p += 2;
            while (p < end && !(*p == '*' && p + 1 < end && p[1] == '/'))
                ++p;
            p = p < end ? p + 2 : end;
        } else {
            return p;
        }
    }
    return nullptr;
}

QString column(const QString &constraint, QString *limit)
{
    // Constraint names: dlugosc_<column>_<N>, zakres_<column>, data_<column>
    const int first = constraint.indexOf(QLatin1Char('_'));
    QString rest = constraint.mid(first + 1);
    if (limit) {
        const int last = rest.lastIndexOf(QLatin1Char('_'));
        *limit = rest.mid(last + 1);
        rest = rest.left(last);
    }
    return rest;
}

// refusedColumn: set to the column a refused value belongs to, when the refusal names one.
QString translate(int code, const QString &engineText, const QString &file,
                  QString *refusedColumn = nullptr)
{
    const int primary = code & 0xFF;
    static const QRegularExpression check(QStringLiteral("CHECK constraint failed: (\\S+)"));
    const auto m = check.match(engineText);
    if (m.hasMatch()) {
        const QString name = m.captured(1);
        const bool length = name.startsWith(QLatin1String("dlugosc_"));
        const bool ours = length || name.startsWith(QLatin1String("zakres_"))
                          || name.startsWith(QLatin1String("data_"));
        QString limit;
        const QString col = column(name, length ? &limit : nullptr);
        if (refusedColumn && ours)
            *refusedColumn = col;
        if (length)
            return QStringLiteral("Tekst w polu \"%1\" jest za długi: pole mieści najwyżej %2 znaków.")
                .arg(col, limit);
        if (name.startsWith(QLatin1String("zakres_")))
            return QStringLiteral("Wartość w polu \"%1\" jest poza dopuszczalnym zakresem liczb.")
                .arg(col);
        if (name.startsWith(QLatin1String("data_")))
            return QStringLiteral("Pole \"%1\" przyjmuje tylko daty w postaci rrrr-mm-dd.").arg(col);
    }
    // The one purchase of a seller and number (the index of version 5).
    if (engineText.contains(QLatin1String("UNIQUE constraint failed: Faktury.Sprz_NIP")))
        return QStringLiteral("Faktura zakupu o tym numerze od sprzedawcy o tym numerze NIP jest już "
                              "w bazie danych programu.");
    static const QRegularExpression datatype(
        QStringLiteral("cannot store (\\w+) value in (\\w+) column \\w+\\.(\\S+)"));
    const auto d = datatype.match(engineText);
    if (d.hasMatch()) {
        const QString col = d.captured(3);
        if (refusedColumn)
            *refusedColumn = col;
        if (d.captured(2) == QLatin1String("REAL") || d.captured(2) == QLatin1String("INT")
            || d.captured(2) == QLatin1String("INTEGER"))
            return QStringLiteral("Pole \"%1\" przyjmuje tylko liczby.").arg(col);
        return QStringLiteral("Niewłaściwy rodzaj wartości w polu \"%1\".").arg(col);
    }
    switch (primary) {
    case SQLITE_NOTADB:
        return QStringLiteral("Plik \"%1\" nie jest bazą danych programu.").arg(file);
    case SQLITE_CORRUPT:
        return QStringLiteral("Plik bazy danych \"%1\" jest uszkodzony.").arg(file);
    case SQLITE_CANTOPEN:
        return QStringLiteral("Nie można otworzyć pliku bazy danych \"%1\".").arg(file);
    case SQLITE_READONLY:
        return QStringLiteral("Baza danych \"%1\" jest tylko do odczytu: zmian nie można zapisać.")
            .arg(file);
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Brak uprawnień do pliku bazy danych \"%1\".").arg(file);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Baza danych \"%1\" jest zajęta przez inny program.").arg(file);
    case SQLITE_FULL:
        return QStringLiteral("Brak miejsca na dysku dla bazy danych \"%1\".").arg(file);
    case SQLITE_INTERRUPT:
        return QStringLiteral("Zapytanie przerwano.");
    case SQLITE_IOERR:
        return QStringLiteral("Błąd zapisu lub odczytu pliku bazy danych \"%1\".").arg(file);
    case SQLITE_CONSTRAINT:
        return QStringLiteral("Baza danych odrzuciła zapis: %1").arg(engineText);
    default:
        break;
    }
    return QStringLiteral("Błąd bazy danych: %1").arg(engineText);
}

} // namespace

QString describeRefusal(int code, const QString &engineText, const QString &file, QString *column)
{
    return translate(code, engineText, file, column);
}

int comparePolish(const QString &a, const QString &b)
{
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return compareUtf8(reinterpret_cast<const unsigned char *>(ua.constData()), ua.size(),
                       reinterpret_cast<const unsigned char *>(ub.constData()), ub.size());
}

bool likePolish(const QString &pattern, const QString &text)
{
    const QByteArray up = pattern.toUtf8(), ut = text.toUtf8();
    const std::u32string p = folded(reinterpret_cast<const unsigned char *>(up.constData()),
                                    up.size());
    const std::u32string s = folded(reinterpret_cast<const unsigned char *>(ut.constData()),
                                    ut.size());
    return matchLike(p.data(), p.data() + p.size(), s.data(), s.data() + s.size(), 0);
}

Database::Database() = default;

Database::~Database() { close(); }

void Database::openHandle(const QString &path, int flags)
{
    close();
    m_path = path;
    sqlite3 *db = nullptr;
    // One connection, used by the one thread of the program: no locking around each call,
    // which a list of many rows would otherwise pay for every value it reads.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        sqlite3_close(db);
        throw DbError(translate(rc, text, path), rc);
    }
    m_db = db;
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 2000);
    registerPolishText();
}

namespace {

// What the user can do about a file that could not be opened, by the engine's code.
QString advice(int code, const QString &message)
{
    switch (code & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        if (message.contains(QStringLiteral("nowsza wersja")))
            return QString();
        return QStringLiteral("Plik nie został zmieniony. Przywróć bazę danych z kopii zapasowej "
                              "(Narzędzia → Administracyjne → Przywróć bazę danych z kopii…).");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Zamknij inny program (lub drugą kopię programu Talvena), który "
                              "używa tej bazy, i uruchom program ponownie.");
    case SQLITE_FULL:
        return QStringLiteral("Zwolnij miejsce na dysku z folderem danych i uruchom program ponownie.");
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
        return QStringLiteral("Sprawdź, czy plik i jego folder można zapisywać; dane z nośnika "
                              "tylko do odczytu skopiuj najpierw do folderu z prawem zapisu.");
    default:
        return QString();
    }
}

} // namespace

void Database::open(const QString &path)
{
    if (PgConnection::isAddress(path)) {
        openServer(path);
        return;
    }
    if (!QFileInfo::exists(path))
        throw DbError(QStringLiteral("Nie znaleziono pliku bazy danych \"%1\".").arg(path),
                      SQLITE_CANTOPEN);
    try {
        openHandle(path, SQLITE_OPEN_READWRITE);
        openChecked(path);
    } catch (const DbError &e) {
        close();
        QString more = advice(e.code(), e.message());
        // A full disk shows itself as a failed write of the log or its index as often as
        // by its own code: name it, not the read-only media.
        const int kod = e.code() & 0xFF;
        const QStorageInfo dysk(QFileInfo(path).absolutePath());
        if ((kod == SQLITE_IOERR || kod == SQLITE_CANTOPEN || kod == SQLITE_FULL) && dysk.isValid()
            && dysk.bytesAvailable() < 1024 * 1024)
            more = QStringLiteral("Brak miejsca na dysku \"%1\": zwolnij na nim miejsce i uruchom "
                                  "program ponownie.")
                       .arg(dysk.rootPath());
        if (more.isEmpty())
            throw;
        throw DbError(e.message() + QStringLiteral("\r") + more, e.code());
    } catch (...) {
        close();
        throw;
    }
}

void Database::openChecked(const QString &path)
{
    // The engine reads the file lazily: make it read now, so a file that is not a
    // database is reported at the start, naming the file.
    execScript(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    checkLength(path);
    if (!Schema::isPresent(*this)) {
        if (!Schema::isEmpty(*this))
            throw DbError(QStringLiteral("Plik \"%1\" nie zawiera bazy danych programu.").arg(path),
                          SQLITE_NOTADB);
        // An empty file (nothing to lose) gets the schema of a new database.
        Transaction t(*this);
        Schema::create(*this);
        t.commit();
    }
    // A file of a newer release is left as it is: this program would not know what its
    // later columns mean.
    const int version = Schema::version(*this);
    if (version > Schema::currentVersion())
        throw DbError(QStringLiteral("Plik \"%1\" zapisała nowsza wersja programu (wersja "
                                     "bazy %2, ten program zna wersje do %3). Zainstaluj "
                                     "nowszą wersję programu Talvena.")
                          .arg(path)
                          .arg(version)
                          .arg(Schema::currentVersion()),
                      SQLITE_NOTADB);
    // A file of this program's tables only: a foreign or broken one is refused before
    // anything in it changes (the journal mode is written into the file's header).
    checkSchema(path);
    useSafeJournal();
    if (Schema::needsUpgrade(*this))
        Schema::upgrade(*this);
}

void Database::checkLength(const QString &path)
{
    // A file cut short (a copy broken off, a full disk) still opens: its header says how
    // many pages it should hold. Pages not yet written back from the write-ahead log
    // count only when there is no log beside it.
    if (QFileInfo::exists(path + QStringLiteral("-wal")))
        return;
    Query q(this);
    q.setSql(QStringLiteral("SELECT page_count * page_size AS n FROM pragma_page_count(), "
                            "pragma_page_size()"));
    q.open();
    if (QFileInfo(path).size() < q.field(QStringLiteral("n")).asFloat())
        throw DbError(QStringLiteral("Plik bazy danych \"%1\" jest uszkodzony: jest krótszy, niż "
                                     "zapisano w jego nagłówku.")
                          .arg(path),
                      SQLITE_CORRUPT);
}

namespace {

// The first answer of PRAGMA integrity_check: "ok" for a whole database.
QString integrity(Database &db)
{
    Query q(&db);
    q.setSql(QStringLiteral("PRAGMA integrity_check(1)"));
    q.open();
    return q.isEmpty() ? QString() : Field::text(q.value(0, 0));
}

} // namespace

namespace {

// Names of a database's logs that are not there now, to take away what a reading made.
QStringList brakujaceLogi(const QString &path)
{
    QStringList brak;
    for (const char *log : {"-wal", "-shm"})
        if (!QFileInfo::exists(path + QLatin1String(log)))
            brak << path + QLatin1String(log);
    return brak;
}

} // namespace

void Database::checkSchema(const QString &path)
{
    const int wersja = Schema::version(*this);
    const QString co = WzorSchematu::roznica(WzorSchematu::wzor(wersja), WzorSchematu::odczytaj(*this));
    if (!co.isEmpty())
        throw DbError(QStringLiteral("Plik \"%1\" nie jest bazą danych programu Talvena (wersja bazy "
                                     "%2): %3.")
                          .arg(path)
                          .arg(wersja)
                          .arg(co),
                      SQLITE_NOTADB);
}

void Database::backupTo(const QString &target)
{
    if (m_server)
        refuseOnServer();
    if (!m_db)
        raiseNotOpen();
    const QString stan = integrity(*this);
    if (stan != QLatin1String("ok"))
        throw DbError(QStringLiteral("Baza danych \"%1\" jest uszkodzona (%2): kopia zapasowa nie "
                                     "zostanie zapisana. Przywróć bazę z wcześniejszej kopii.")
                          .arg(m_path, stan),
                      SQLITE_CORRUPT);
    copyTo(target);
}

void Database::copyTo(const QString &target)
{
    const QString tmp = target + QStringLiteral(".zapisywana");
    QFile::remove(tmp);
    sqlite3 *dest = nullptr;
    int rc = sqlite3_open_v2(tmp.toUtf8().constData(), &dest,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        // The copy is synced before it takes its name: a power cut leaves the old file or
        // the whole copy.
        sqlite3_exec(dest, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        sqlite3_backup *b = sqlite3_backup_init(dest, "main", m_db, "main");
        if (b) {
            sqlite3_backup_step(b, -1);
            sqlite3_backup_finish(b);
        }
        rc = sqlite3_errcode(dest);
    }
    const QString engine = dest ? QString::fromUtf8(sqlite3_errmsg(dest)) : QString();
    sqlite3_close(dest);
    // The copy is whole or there is none: it takes the chosen name only when complete.
    if (rc != SQLITE_OK || (QFile::exists(target) && !QFile::remove(target))
        || !QFile::rename(tmp, target)) {
        QFile::remove(tmp);
        QFile::remove(tmp + QStringLiteral("-journal"));
        QString text = QStringLiteral("Nie można zapisać kopii bazy danych w pliku \"%1\".").arg(target);
        if ((rc & 0xFF) == SQLITE_FULL)
            text += QStringLiteral(" Brak miejsca na dysku.");
        else if (rc != SQLITE_OK)
            text += QStringLiteral(" ") + translate(rc, engine, target);
        throw DbError(text, rc == SQLITE_OK ? SQLITE_CANTOPEN : rc);
    }
}

void Database::checkCopy(const QString &path)
{
    if (!QFileInfo::exists(path))
        throw DbError(QStringLiteral("Nie znaleziono pliku \"%1\".").arg(path), SQLITE_CANTOPEN);
    // Reading a copy in write-ahead mode makes its -shm (and -wal): they go again.
    const QStringList slady = brakujaceLogi(path);
    const auto sprzatnij = qScopeGuard([&slady] {
        for (const QString &plik : slady)
            QFile::remove(plik);
    });
    Database copy;
    copy.openHandle(path, SQLITE_OPEN_READONLY);
    copy.execScript(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    copy.checkLength(path);
    const QString stan = integrity(copy);
    if (stan != QLatin1String("ok"))
        throw DbError(QStringLiteral("Plik \"%1\" jest uszkodzony (%2) i nie może zastąpić bazy "
                                     "danych.")
                          .arg(path, stan),
                      SQLITE_CORRUPT);
    if (!Schema::isPresent(copy))
        throw DbError(QStringLiteral("Plik \"%1\" nie zawiera bazy danych programu.").arg(path),
                      SQLITE_NOTADB);
    if (Schema::version(copy) > Schema::currentVersion())
        throw DbError(QStringLiteral("Plik \"%1\" zapisała nowsza wersja programu: ta wersja "
                                     "nie może go użyć.")
                          .arg(path),
                      SQLITE_NOTADB);
    copy.checkSchema(path);
    copy.close();
}

void Database::restoreFrom(const QString &copy, const QString &target)
{
    if (m_server || PgConnection::isAddress(target))
        refuseOnServer();
    checkCopy(copy);
    const QString kept = target + QStringLiteral(".przed-przywroceniem");
    if (!m_db || QFileInfo(m_path).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
        close();
        m_path = target;
        if (QFileInfo::exists(target))
            openHandle(target, SQLITE_OPEN_READWRITE);
        else
            openHandle(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    }
    // Every save of the live database into its file first: what stays in the log would
    // be lost for the kept copy. When it cannot be done (a full disk, another program
    // reading), nothing is changed.
    int wLogu = 0, przeniesione = 0;
    const int rc = sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_TRUNCATE, &wLogu,
                                             &przeniesione);
    if (rc != SQLITE_OK || (wLogu > 0 && przeniesione < wLogu)) {
        const QString engine = QString::fromUtf8(sqlite3_errmsg(m_db));
        throw DbError(QStringLiteral("Nie przywrócono bazy danych: ostatnich zapisów bazy \"%1\" nie "
                                     "można przenieść z dziennika do pliku bazy (%2). Zamknij inne "
                                     "programy, które jej używają, zwolnij miejsce na dysku i spróbuj "
                                     "ponownie. Nic nie zostało zmienione.")
                          .arg(target,
                               rc == SQLITE_OK || (rc & 0xFF) == SQLITE_BUSY
                                   ? QStringLiteral("baza jest używana przez inny program")
                                   : translate(rc, engine, target)),
                      rc == SQLITE_OK ? SQLITE_BUSY : rc);
    }
    // The database as it is now, whole, beside it; a damaged one, which the engine may
    // not copy, as its file (which now holds every save).
    if (QFileInfo(target).size() > 0) {
        try {
            copyTo(kept);
        } catch (const DbError &e) {
            const int kod = e.code() & 0xFF;
            if (kod != SQLITE_CORRUPT && kod != SQLITE_NOTADB)
                throw;
            QFile::remove(kept);
            if (!QFile::copy(target, kept))
                throw DbError(QStringLiteral("Nie można zachować obecnego pliku bazy danych \"%1\". "
                                             "Nic nie zostało zmienione.")
                                  .arg(target),
                              SQLITE_CANTOPEN);
        }
    }

    // The copy, with the newest changes of its own log, into the live database.
    const QStringList slady = brakujaceLogi(copy);
    const auto sprzatnij = qScopeGuard([&slady] {
        for (const QString &plik : slady)
            QFile::remove(plik);
    });
    sqlite3 *zrodlo = nullptr;
    int wynik = sqlite3_open_v2(copy.toUtf8().constData(), &zrodlo, SQLITE_OPEN_READONLY, nullptr);
    QString engine;
    if (wynik == SQLITE_OK) {
        sqlite3_backup *b = sqlite3_backup_init(m_db, "main", zrodlo, "main");
        if (b) {
            sqlite3_backup_step(b, -1);
            sqlite3_backup_finish(b);
        }
        wynik = sqlite3_errcode(m_db);
        engine = QString::fromUtf8(sqlite3_errmsg(m_db));
    }
    sqlite3_close(zrodlo);
    if (wynik != SQLITE_OK)
        throw DbError(QStringLiteral("Nie przywrócono bazy danych z pliku \"%1\": %2 Baza danych jest "
                                     "taka jak przed przywracaniem.")
                          .arg(copy, translate(wynik, engine, target)),
                      wynik);
    close();
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    open(target);
}

void Database::useSafeJournal()
{
    if (sqlite3_db_readonly(m_db, "main") == 1)
        return; // a file that cannot be written keeps the journal it has
    // Write-ahead log: a save that is cut off (a killed process, a power cut) leaves the
    // database file as it was before the save; the log is replayed or dropped at the next
    // opening. Synchronous FULL syncs the log at every commit, so a saved invoice stays
    // saved even after a power cut; NORMAL would be faster but may lose the last saves.
    execScript(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL"));
}

void Database::create(const QString &path, int version)
{
    if (PgConnection::isAddress(path)) {
        createOnServer(path, version);
        return;
    }
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("Plik bazy danych \"%1\" już istnieje.").arg(path),
                      SQLITE_CANTOPEN);
    openHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    try {
        useSafeJournal();
        Transaction t(*this);
        Schema::create(*this, version);
        t.commit();
    } catch (...) {
        close();
        QFile::remove(path);
        throw;
    }
}

void Database::close()
{
    m_server.reset();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void Database::execScript(const QString &sql)
{
    if (m_server) {
        m_server->exec(sql.toUtf8());
        return;
    }
    if (!m_db)
        Database::raiseNotOpen();
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        sqlite3_free(message);
        raise(rc);
    }
}

sqlite3_stmt *Database::prepare(const QByteArray &sql) const { return prepareStatement(sql, false); }

sqlite3_stmt *Database::prepareReadOnly(const QByteArray &sql) const
{
    return prepareStatement(sql, true);
}

sqlite3_stmt *Database::prepareStatement(const QByteArray &sql, bool readOnly) const
{
    if (!m_db)
        Database::raiseNotOpen();
    const QString refused = QStringLiteral("To zapytanie może tylko odczytywać dane; polecenie "
                                           "zmieniające bazę danych nie zostało wykonane.");
    int denied = 0;
    if (readOnly)
        sqlite3_set_authorizer(m_db, readOnlyAuthorizer, &denied);
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &stmt, &tail);
    if (readOnly)
        sqlite3_set_authorizer(m_db, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        if (denied == 2)
            throw DbError(QStringLiteral("Zapytanie nie może wczytywać rozszerzeń bazy danych "
                                         "(load_extension); nic nie zostało wykonane."),
                          SQLITE_AUTH);
        if (denied)
            throw DbError(refused, SQLITE_READONLY);
        raise(rc);
    }
    if (readOnly && stmt && !sqlite3_stmt_readonly(stmt)) {
        sqlite3_finalize(stmt);
        throw DbError(refused, SQLITE_READONLY);
    }
    const char *end = sql.constData() + sql.size();
    if (const char *rest = tail ? nextStatement(tail, end) : nullptr) {
        sqlite3_finalize(stmt);
        QString shown = QString::fromUtf8(rest, int(end - rest)).simplified();
        if (shown.size() > 60)
            shown = shown.left(60) + QStringLiteral("…");
        throw DbError(QStringLiteral("Zapytanie może zawierać tylko jedno polecenie; po pierwszym "
                                     "następuje jeszcze: \"%1\". Nic nie zostało wykonane.")
                          .arg(shown),
                      SQLITE_MISUSE);
    }
    return stmt;
}

void Database::raiseNotOpen()
{
    throw DbError(QStringLiteral("Brak połączenia z bazą danych: plik bazy nie został otwarty "
                                 "przy starcie programu."), SQLITE_MISUSE);
}

void Database::raise(int code, const QString &context) const
{
    const QString text = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
    const int extended = m_db ? sqlite3_extended_errcode(m_db) : code;
    QString column;
    QString message = translate(extended, text, m_path, &column);
    if (!context.isEmpty())
        message += QStringLiteral("\n") + context;
    throw DbError(message, extended, column);
}

void Database::registerPolishText()
{
    sqlite3_create_collation_v2(m_db, "PL", SQLITE_UTF8, nullptr, collatePolish, nullptr);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(m_db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(m_db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(m_db, "liczba_ogolna", 1, flags, nullptr, generalValueFunction,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "klucz_nip", 1, flags, nullptr, taxNumberKeyFunction,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "tekst_szukania", 1, flags, nullptr, searchTextFunction,
                               nullptr, nullptr, nullptr);
}

Transaction::Transaction(Database &db) : Transaction(db, false) {}

Transaction::Transaction(Database &db, bool zapis) : m_db(db)
{
    // Savepoint names never repeat, whichever thread's connection takes one.
    static std::atomic<int> counter = 0;
    m_name = QStringLiteral("t%1").arg(++counter);
    // A server's savepoints need a transaction around them: one begins with the first.
    PgConnection *server = m_db.server();
    if (server && !server->inTransaction()) {
        server->exec(PgConnection::begin(zapis));
        m_begun = true;
    } else if (zapis && m_db.handle() && sqlite3_get_autocommit(m_db.handle())) {
        m_db.execScript(QStringLiteral("BEGIN IMMEDIATE"));
        m_begun = true;
    }
    try {
        m_db.execScript(QStringLiteral("SAVEPOINT %1").arg(m_name));
    } catch (...) {
        if (m_begun && server)
            server->execQuietly("ROLLBACK");
        else if (m_begun)
            sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

Transaction::~Transaction()
{
    if (m_done || !m_db.isOpen())
        return;
    const QByteArray sql = (m_begun ? QStringLiteral("ROLLBACK")
                                    : QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(m_name))
                               .toUtf8();
    if (m_db.server())
        m_db.server()->execQuietly(sql);
    else
        sqlite3_exec(m_db.handle(), sql.constData(), nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    m_db.execScript(QStringLiteral("RELEASE %1").arg(m_name));
    if (m_begun)
        m_db.execScript(QStringLiteral("COMMIT"));
    m_done = true;
}
