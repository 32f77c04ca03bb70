// XML of the structured files of the tax administration, on libxml2: the FA(3) e-invoice
// the book's JPK_PKPIR and the monthly VAT records JPK_V7M. A document is read from bytes that may come from anyone (no
// DTD, no external entity, no network, libxml2's own limits of depth and size) and
// checked against a shipped schema. The schemas and the schemas they import are the
// program's own copies (resources ":/ksef/", ":/jpk/", ":/jpk_v7m/"); the addresses of the imports are
// mapped to them and every other external load is refused.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <functional>
#include <QXmlStreamWriter>

#include <memory>

struct _xmlDoc;
struct _xmlNode;

namespace KsefXml {

// The namespace of the FA(3) structure.
inline const QString kNamespace = QStringLiteral("http://crd.gov.pl/wzor/2025/06/25/13775/");
// The largest file that is read at all.
constexpr qint64 kMaxBytes = 10 * 1024 * 1024;

struct FreeDoc
{
    void operator()(_xmlDoc *doc) const;
};
using Document = std::unique_ptr<_xmlDoc, FreeDoc>;

// Parses bytes as XML. Throws Error with a Polish text naming the line when they are not
// well-formed XML or carry a document type declaration (a DTD, which the structure never
// has and which is where entity tricks live).
Document parse(const QByteArray &bytes);
// The same for a document the program has just written (to check it against its schema
// before it is saved): no cap of kMaxBytes, which is for files from outside; a JPK_PKPIR
// of a busy year is larger.
Document parseOwn(const QByteArray &bytes);

// The shipped schemas.
enum class Schemat { Fa3 = 0, JpkPkpir = 1, JpkV7m = 2 };

// The first problem of the document against a schema (FA(3) unless said): the element's
// path from the root, its line and libxml2's message (element names without their
// namespace); empty when the document is valid.
QString schemaError(_xmlDoc *doc, Schemat schemat = Schemat::Fa3);
// The same for the bytes of a document the program has just written (parseOwn), checked
// as they are read, without a tree (a book of a busy year); only a document with a problem
// is parsed into a tree, to name the problem as schemaError() does.
QString schemaErrorOfOwn(const QByteArray &bytes, Schemat schemat);

// The root element, its local name and namespace.
_xmlNode *root(_xmlDoc *doc);
QString localName(const _xmlNode *node);
QString namespaceOf(const _xmlNode *node);
// The first child element of that local name in the FA(3) namespace, or null; the next
// sibling element of the same name.
_xmlNode *child(const _xmlNode *parent, const char *name);
_xmlNode *nextSibling(const _xmlNode *node);
// The first child element of that local name in any namespace (to name a foreign file).
_xmlNode *anyChild(const _xmlNode *parent, const char *name);
// The element's text (null: the empty text) and an attribute's value.
QString text(const _xmlNode *node);
QString attribute(const _xmlNode *node, const char *name);
// The line of an element in its document.
long line(const _xmlNode *node);
// Calls `odwiedz` for every element below `node` (any namespace), parents before their
// children, with its path from `node` ("Fa/FaWiersz/P_7"); the children of an element are
// passed over when `odwiedz` returns false.
void przejdz(const _xmlNode *node, const std::function<bool(const _xmlNode *, const QString &)> &odwiedz);

// Writes a document into bytes, indented by two: elements in one namespace, unless named.
class Pisarz
{
public:
    Pisarz(QByteArray *out, const QString &ns) : m_ns(ns), m_bufor(out)
    {
        m_bufor.open(QIODevice::WriteOnly);
        w.setDevice(&m_bufor);
        w.setAutoFormatting(true);
        w.setAutoFormattingIndent(2);
    }
    void start(const char *nazwa) { w.writeStartElement(m_ns, QLatin1String(nazwa)); }
    void koniec() { w.writeEndElement(); }
    void pole(const char *nazwa, const QString &wartosc) { w.writeTextElement(m_ns, QLatin1String(nazwa), wartosc); }
    void pole(const QString &ns, const char *nazwa, const QString &wartosc)
    {
        w.writeTextElement(ns, QLatin1String(nazwa), wartosc);
    }
    // The header's KodFormularza: the form's code with its system code and schema version.
    void kodFormularza(const QString &kodSystemowy, const QString &wersjaSchemy, const QString &kod)
    {
        w.writeStartElement(m_ns, QStringLiteral("KodFormularza"));
        w.writeAttribute(QStringLiteral("kodSystemowy"), kodSystemowy);
        w.writeAttribute(QStringLiteral("wersjaSchemy"), wersjaSchemy);
        w.writeCharacters(kod);
        w.writeEndElement();
    }

    QXmlStreamWriter w;

private:
    QString m_ns;
    QBuffer m_bufor;
};

// Writes the bytes to the file, which replaces an older one only when it is complete; the
// Polish text of the failure, empty when the file is written.
QString zapiszPlik(const QByteArray &bajty, const QString &sciezka);

// A text as a token of the schemas: one line, blanks collapsed, no control characters.
QString token(const QString &t);
// A tax number as digits (blanks, dashes and a "PL" in front dropped).
QString cyfryNip(const QString &nip);

} // namespace KsefXml
