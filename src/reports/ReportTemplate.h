// The template language of the printouts (*.fr3 files in the data folder): plain UTF-8 text,
// HTML bands between directive lines, expressions in square brackets.
//
// Directives (a line that begins with "@"):
//   @-- text                     a comment
//   @strona A4 pionowa 15 12 15 12   paper (A3, A4, A5, Letter), orientation (pionowa,
//                                pozioma) and margins in millimetres: top right bottom left
//   @styl                        CSS for every band, up to the next directive
//   @zapytanie Nazwa             an SQL query of the template, run on the program's
//                                connection before the layout; its rows form the data set
//                                "Nazwa". Expressions in it are bound as values, e.g.
//                                WHERE ID_Faktury = [Faktura.ID_Faktury]
//   @naglowek_strony             band at the top of every page
//   @stopka_strony               band at the foot of every page
//   @tekst                       band printed once, where it stands
//   @naglowek Zbior              band before the rows of Zbior, repeated at the top of every
//                                page the rows continue on
//   @dane Zbior                  band printed once per row of Zbior
//   @dane Zbior gdy warunek      the same for the rows where the condition (an expression
//                                as in brackets, e.g. Faktura.Towar <> '') holds; the
//                                other rows are skipped: they get no number (NR) and are
//                                left out of SUMA, MIN, MAX, ILOSC and the page sums of
//                                Zbior. Fields of Zbior outside its bands still read the
//                                first row, skipped or not.
//   @stopka Zbior                band after the last row of Zbior
//   @stopka_grupy Zbior wyrazenie   band after the last printed row of each run of rows of
//                                Zbior with the same value of the expression (it follows
//                                "@dane Zbior"), e.g. a month's summary of a book by date:
//                                @stopka_grupy KsiegaPodatkowa MIESIAC(KsiegaPodatkowa.Data)
//   @porzadek Zbior Pole         the rows of Zbior printed in the order of the field (texts
//                                in Polish alphabetical order, numbers by value)
//   @egzemplarze ORYGINAŁ KOPIA  the copies the report can print: each is laid out on its
//                                own pages with the variable [$egzemplarz] holding its
//                                name; the first alone unless all copies are asked for
//   @nowa_strona                 the following bands start on a new page
//
// Expressions, in square brackets inside a band ("[[" prints "["):
//   [Faktura.Towar]  [Ewidencja.23_netto]  [Firma."E-mail"]   a field of a data set: of
//        the row being printed inside its own band, of the first row elsewhere
//   [$miesiac]  [$DataEwidencji.miesiac]                     a variable
//   'text'  12.5  + - * /  = <> < > <= >=  ( )               literals and operators
//        (+ adds numbers and joins texts)
//   SUMA(x)  MIN(x)  MAX(x)  ILOSC(Zbior)         sum, least and greatest value of x over
//                                                 every row of its data set; number of rows
//   SUMA_STRONY(x)  PRZENIESIENIE(x)  NARASTAJACO(x)   sum of x over the rows printed on
//        this page, on the pages before it, and from the first page up to this one
//   SUMA_GRUPY(x)  SUMA_DOTAD(x)                  in a group footer: sum of x over the
//        rows of the group, and over the rows from the first up to the group's last
//   MIESIAC(data)                                 the year and month of a date, "2026-03"
//   NR  STRONA  STRON  DZIS                       row number in the band, page number,
//                                                 number of pages, today's date
//   JEZELI(warunek, a, b)                         a when the condition holds, else b
//   [wyrazenie | format]   formats: kwota (0,00), kwota_grupy (1 234,56), kwota_niezerowa
//                          (1 234,56, empty for zero), stan (0,000), liczba (general: 1500,
//                          2,5), cena (a unit price: 2 to 8 decimals, 1 234,5678),
//                          calkowita, data (yyyy-mm-dd), rok (yyyy), miesiac (a date's
//                          month and year: "marzec 2026"), numer (a text such as a
//                          document number), numer_czesci (a long identifier such as a
//                          KSeF number: whole between its hyphens, a line may end after
//                          one), tekst
//        Pictures: kod_qr (the value's text as a QR code, 28 mm wide; nothing for an empty
//        text), obraz (the picture of the file the value names, at 96 dots an inch).
//        A value in any of these formats but tekst and miesiac never breaks across lines:
//        its column grows to hold it. Other text wraps between words only (a word longer
//        than a column may break).
//
// A condition holds when it gives a true comparison, a number other than 0 or a text that
// is not empty.
//
// Sections, inside a band:
//   [GDY warunek] ... [/GDY]   the text, markup and expressions between are printed only
//        when the condition holds, e.g. a label with its value:
//        [GDY Faktura.Sprz_Bank <> '']<br>Nr konta: [Faktura.Sprz_Bank][/GDY]
//        Sections may nest; each must close in the band it opens in.
#pragma once

#include "Errors.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

// A template that does not parse: the line and what was expected there.
class TemplateError : public Error
{
public:
    TemplateError(int line, const QString &what);
    int line() const { return m_line; }
    const QString &what_() const { return m_what; }

private:
    int m_line;
    QString m_what;
};

struct Expr;
using ExprPtr = std::shared_ptr<const Expr>;

struct Expr
{
    enum Kind { Literal, Field, Variable, Call, Negate, Binary };
    Kind kind = Literal;
    QVariant value;          // Literal
    QString set;             // Field: data set; Variable: category (may be empty)
    QString name;            // Field, Variable: name; Call: function; Binary: operator
    QVector<ExprPtr> args;   // Call arguments; Negate: 1; Binary: 2
    int line = 0;

    // The data set of the first field this expression reads, or empty.
    QString firstDataSet() const;
};

// A text, an expression with its display format, or the start (with its condition) or
// the end of a section.
struct Piece
{
    enum Kind { Content, SectionStart, SectionEnd };
    QString text;
    ExprPtr expr;
    QString format;
    int line = 0;
    Kind kind = Content;
};

struct Band
{
    enum Kind { Text, Header, Data, Footer, PageHeader, PageFooter, PageBreak, GroupFooter };
    Kind kind = Text;
    QString dataSet;
    ExprPtr condition; // Data: the rows printed, null for every row; GroupFooter: the group
    QVector<Piece> pieces;
    int line = 0;
};

struct TemplateQuery
{
    QString name;
    QString sql;              // with "?" in place of the expressions
    QVector<ExprPtr> params;
    int line = 0;
};

struct SortOrder
{
    QString dataSet;
    QString field;
    int line = 0;
};

struct PageSetup
{
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{12, 12, 12, 12}; // mm: left, top, right, bottom
};

class ReportTemplate
{
public:
    // Throws TemplateError.
    static ReportTemplate parse(const QString &text);
    // One expression as a variable's value ("'Sprzedaż'"); throws TemplateError.
    static ExprPtr parseExpression(const QString &text);

    bool isEmpty() const { return body.isEmpty() && !pageHeader && !pageFooter; }

    PageSetup page;
    QString css;
    QVector<TemplateQuery> queries;
    QVector<Band> body;
    QStringList copies; // @egzemplarze
    QVector<SortOrder> orders; // @porzadek
    std::shared_ptr<Band> pageHeader;
    std::shared_ptr<Band> pageFooter;
};

namespace TemplateFormats {
// The formats a piece may name after "|".
bool isKnown(const QString &format);
// Whether a value in this format is kept on one line.
bool keepsWhole(const QString &format);
}
