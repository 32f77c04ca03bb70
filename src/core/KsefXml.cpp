// XML of the FA(3) e-invoice files (see KsefXml.h).
#include "KsefXml.h"

#include "Errors.h"
#include "ZapisPliku.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <limits>
#include <mutex>

namespace KsefXml {

// The deleter that lets Document free its tree through xmlFreeDoc when the pointer goes.
void FreeDoc::operator()(_xmlDoc *doc) const { xmlFreeDoc(doc); }

namespace {

// The addresses the schemas import from, and the files under each that the program
// ships: the base types (the same files for both structures) and the tax office codes.
struct Import
{
    // The URL prefix an import uses; loadShipped accepts a URL only when it starts with this and
    // the rest exactly matches one of pliki, read from the resource folder zasob.
    const char *adres;
    const char *zasob;
    QList<const char *> pliki;
};
const QList<Import> &importy()
{
    // Built once on first call. For example, the KodyUrzedowSkarbowych address followed by
    // KodyUrzedowSkarbowych_v8-0E.xsd is served from ":/jpk/KodyUrzedowSkarbowych_v8-0E.xsd".
    static const QList<Import> lista = {
        {"http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/01/05/eD/DefinicjeTypy/", ":/ksef/",
         {"StrukturyDanych_v10-0E.xsd", "ElementarneTypyDanych_v10-0E.xsd", "KodyKrajow_v10-0E.xsd"}},
        {"http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/01/05/eD/KodyUrzedowSkarbowych/", ":/jpk/",
         {"KodyUrzedowSkarbowych_v8-0E.xsd"}},
        // JPK_V7M's later base types and country codes.
        {"http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/09/13/eD/DefinicjeTypy/", ":/jpk_v7m/",
         {"StrukturyDanych_v12-0E.xsd"}},
        {"http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2023/09/06/eD/KodyKrajow/", ":/jpk_v7m/",
         {"KodyKrajow_v13-0E.xsd"}},
    };
    return lista;
}

struct Glowny
{
    QString nazwa;   // as the messages name the structure
    QString zasob;   // the main schema's resource
};
Glowny glowny(Schemat schemat)
{
    // Any value other than JpkPkpir and JpkV7m falls through to FA(3).
    if (schemat == Schemat::JpkPkpir)
        return {QStringLiteral("JPK_PKPIR(3)"), QStringLiteral(":/jpk/Schemat_JPK_PKPIR(3)_v1-0.xsd")};
    if (schemat == Schemat::JpkV7m)
        return {QStringLiteral("JPK_V7M(3)"), QStringLiteral(":/jpk_v7m/schemat.xsd")};
    return {QStringLiteral("FA(3)"), QStringLiteral(":/ksef/schemat_FA(3)_v1-0E.xsd")};
}

QByteArray resource(const QString &path)
{
    QFile f(path);
    // A resource missing from the program is an Error, not an empty schema.
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Brak pliku schematu w programie (%1).").arg(path));
    return f.readAll();
}

// The only external loads libxml2 may make: the imported schemas, from the program's
// copies. A DTD, an entity or any other address gets nothing.
xmlParserInputPtr loadShipped(const char *url, const char *, xmlParserCtxtPtr ctxt)
{
    // A load with no URL gets nothing.
    if (!url)
        return nullptr;
    for (const Import &import : importy()) {
        const int dlugosc = int(qstrlen(import.adres));
        // The comparison is limited to the prefix's own length, so only the start of the URL has
        // to match.
        if (qstrncmp(url, import.adres, uint(dlugosc)) != 0)
            continue;
        const char *name = url + dlugosc;
        for (const char *known : import.pliki) {
            // The remainder must equal a shipped name exactly; a URL with an extra path segment, a
            // query or any other name falls through and is refused.
            if (qstrcmp(name, known) != 0)
                continue;
            // The cache is keyed by file name alone and lives for the whole process, so its bytes
            // outlive every parse that reads them. An empty resource would simply be read again on
            // the next request.
            static QHash<QByteArray, QByteArray> cache;
            QByteArray &bytes = cache[known];
            if (bytes.isEmpty())
                bytes = resource(QLatin1String(import.zasob) + QLatin1String(known));
            xmlParserInputBufferPtr buffer =
                xmlParserInputBufferCreateMem(bytes.constData(), int(bytes.size()), XML_CHAR_ENCODING_NONE);
            if (!buffer)
                return nullptr;
            // If no input stream takes the buffer, it is freed here, since nothing else will free
            // it.
            xmlParserInputPtr input = xmlNewIOInputStream(ctxt, buffer, XML_CHAR_ENCODING_NONE);
            if (!input) {
                xmlFreeParserInputBuffer(buffer);
                return nullptr;
            }
            // Its own includes are found beside it, under the same address.
            input->filename = reinterpret_cast<const char *>(xmlStrdup(reinterpret_cast<const xmlChar *>(url)));
            return input;
        }
    }
    return nullptr;
}

void installLoader()
{
    static std::once_flag once;
    // Runs once per process. The loader is a global libxml2 setting, so it then applies to every
    // parse and schema compile in the program.
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(&loadShipped);
    });
}

// The first error libxml2 reports.
struct FirstError
{
    bool set = false;
    QString message;
    long line = 0;
    xmlNodePtr node = nullptr;
};

void keepFirst(void *data, xmlErrorPtr error)
{
    auto *first = static_cast<FirstError *>(data);
    // Warnings are skipped, and only the first error is kept; later ones cannot overwrite it.
    if (first->set || !error || error->level == XML_ERR_WARNING)
        return;
    first->set = true;
    first->message = QString::fromUtf8(error->message ? error->message : "").trimmed();
    first->line = error->line;
    // The node may be null; schemaError then reports error.line and gives no path.
    first->node = static_cast<xmlNodePtr>(error->node);
}

// libxml2 names elements as {namespace}Name; the name alone says enough.
QString withoutNamespaces(QString message)
{
    static const QRegularExpression ns(QStringLiteral("\\{(?:https?|urn):[^}]*\\}"));
    return message.remove(ns);
}

struct ParseState
{
    FirstError error;
    bool doctype = false;
};

void keepFirstParseError(void *ctx, xmlErrorPtr error)
{
    auto *ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    // parseBytes sets _private to its ParseState before parsing, so this handler finds the error
    // record there.
    keepFirst(&static_cast<ParseState *>(ctxt->_private)->error, error);
}

// A document type declaration stops the parser before its internal subset is read.
void refuseDoctype(void *ctx, const xmlChar *, const xmlChar *, const xmlChar *)
{
    auto *ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    // The flag survives the stopped parse, and parseBytes checks it before well-formedness, so the
    // error names the DOCTYPE rather than a broken document.
    static_cast<ParseState *>(ctxt->_private)->doctype = true;
    xmlStopParser(ctxt);
}

struct Schema
{
    xmlSchemaPtr schema = nullptr;
    ~Schema() { xmlSchemaFree(schema); }
};

xmlSchemaPtr schema(Schemat schemat)
{
    // One slot per Schemat, indexed by its value 0 to 2. A schema is compiled on first use and
    // reused afterwards. A failed compile throws and leaves the slot null, so the next call tries
    // again.
    static Schema compiled[3];
    Schema &c = compiled[static_cast<int>(schemat)];
    if (c.schema)
        return c.schema;
    // The loader must be installed before xmlSchemaParse, or the imports would not resolve to the
    // shipped copies.
    installLoader();
    const Glowny g = glowny(schemat);
    const QByteArray main = resource(g.zasob);
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewMemParserCtxt(main.constData(), int(main.size()));
    if (!parser)
        throw Error(QStringLiteral("Nie można wczytać schematu %1.").arg(g.nazwa));
    FirstError error;
    // Compile errors are collected so that the thrown Error can quote the first one.
    xmlSchemaSetParserStructuredErrors(parser, &keepFirst, &error);
    c.schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (!c.schema)
        throw Error(QStringLiteral("Nie można wczytać schematu %1: %2").arg(g.nazwa, error.message));
    return c.schema;
}

QString path(const xmlNode *node)
{
    QStringList names;
    // Walks up while the nodes are elements and stops at the document node, building e.g.
    // "Faktura/Fa/FaWiersz/P_7" from the root down.
    for (const xmlNode *n = node; n && n->type == XML_ELEMENT_NODE; n = n->parent)
        names.prepend(localName(n));
    return names.join(QLatin1Char('/'));
}

} // namespace

namespace {

// own: a document the program has just written, which has no size but the book's it holds.
Document parseBytes(const QByteArray &bytes, bool own)
{
    if (bytes.isEmpty())
        throw Error(QStringLiteral("Plik jest pusty."));
    // Only outside files have the 10 MB cap. The int limit below holds for both kinds, since the
    // libxml2 calls take the size as an int.
    if (!own && bytes.size() > kMaxBytes)
        throw Error(QStringLiteral("Plik jest większy niż 10 MB."));
    if (bytes.size() > std::numeric_limits<int>::max())
        throw Error(QStringLiteral("Plik jest większy niż 2 GB."));
    installLoader();
    xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(bytes.constData(), int(bytes.size()));
    if (!ctxt)
        throw Error(QStringLiteral("Nie można odczytać pliku jako XML."));
    ParseState state;
    // The state lives on this stack frame for the whole parse; the SAX handlers reach it through
    // _private.
    ctxt->_private = &state;
    // No network, no entity substitution, no DTD loading. A file from outside keeps
    // libxml2's default limits of depth and text size (no XML_PARSE_HUGE); our own may be
    // as large as the book it holds.
    xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING
                                | (own ? XML_PARSE_HUGE : 0));
    // Both handlers are placed in the context's SAX table before xmlParseDocument, so the DOCTYPE
    // stop and the error record are active from the first byte.
    ctxt->sax->internalSubset = &refuseDoctype;
    ctxt->sax->serror = &keepFirstParseError;
    xmlParseDocument(ctxt);
    // Ownership of the tree passes to Document, and the context's pointer is cleared so that only
    // Document holds it.
    Document doc(ctxt->myDoc);
    ctxt->myDoc = nullptr;
    // wellFormed is read before the context is freed.
    const bool wellFormed = ctxt->wellFormed != 0;
    xmlFreeParserCtxt(ctxt);
    if (state.doctype)
        throw Error(QStringLiteral("Plik zawiera deklarację typu dokumentu (<!DOCTYPE>), której "
                                   "faktura w strukturze FA(3) nie ma; takich plików program "
                                   "nie czyta."));
    // A document with no root element is also rejected. With no recorded error, the reason is
    // "brak elementu głównego" and the line is 0.
    if (!wellFormed || !doc || !xmlDocGetRootElement(doc.get())) {
        const QString why = state.error.set ? state.error.message : QStringLiteral("brak elementu głównego");
        throw Error(QStringLiteral("Plik nie jest poprawnym dokumentem XML (wiersz %1): %2")
                        .arg(state.error.line)
                        .arg(why));
    }
    return doc;
}

} // namespace

// Outside bytes are capped at kMaxBytes and keep libxml2's default limits.
Document parse(const QByteArray &bytes) { return parseBytes(bytes, false); }

// The program's own output has no size cap and is parsed with XML_PARSE_HUGE.
Document parseOwn(const QByteArray &bytes) { return parseBytes(bytes, true); }

QString schemaErrorOfOwn(const QByteArray &bytes, Schemat schemat)
{
    if (bytes.size() > std::numeric_limits<int>::max())
        throw Error(QStringLiteral("Plik jest większy niż 2 GB."));
    // schema() can throw when the schema fails to compile.
    xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(schema(schemat));
    if (!validator)
        throw Error(QStringLiteral("Nie można sprawdzić dokumentu ze schematem %1.").arg(glowny(schemat).nazwa));
    // The streaming pass only has to decide valid or invalid, so its errors are discarded; the
    // message comes from the tree pass below.
    xmlSchemaSetValidStructuredErrors(validator, [](void *, xmlErrorPtr) {}, nullptr);
    // The bytes are checked as they are read: no tree is built. (A static buffer over the
    // bytes, without their copy, crashes libxml2 2.9 on a document of megabytes.)
    xmlParserInputBufferPtr input = xmlParserInputBufferCreateMem(bytes.constData(), int(bytes.size()),
                                                                     XML_CHAR_ENCODING_NONE);
    // A buffer that cannot be created gives rc -1, which takes the tree path as an invalid
    // document would.
    const int rc = input ? xmlSchemaValidateStream(validator, input, XML_CHAR_ENCODING_NONE, nullptr, nullptr) : -1;
    xmlSchemaFreeValidCtxt(validator);
    if (rc == 0)
        return QString();
    // The tree names the element at fault.
    return schemaError(parseOwn(bytes).get(), schemat);
}

QString schemaError(_xmlDoc *doc, Schemat schemat)
{
    xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(schema(schemat));
    if (!validator)
        throw Error(QStringLiteral("Nie można sprawdzić dokumentu ze schematem %1.").arg(glowny(schemat).nazwa));
    FirstError error;
    xmlSchemaSetValidStructuredErrors(validator, &keepFirst, &error);
    const int rc = xmlSchemaValidateDoc(validator, doc);
    xmlSchemaFreeValidCtxt(validator);
    if (rc == 0)
        return QString();
    // A failure with no recorded error is reported by libxml2's return code.
    if (!error.set)
        return QStringLiteral("dokumentu nie można sprawdzić ze schematem (kod %1).").arg(rc);
    // The node's line is preferred over the one in the error record.
    const long wiersz = error.node ? xmlGetLineNo(error.node) : error.line;
    const QString gdzie = error.node ? path(error.node) + QLatin1Char(' ') : QString();
    // With a node this gives e.g. "Faktura/Fa/P_1 (wiersz 12): Element 'P_1': ..."; without one it
    // gives "(wiersz 12): ...".
    return QStringLiteral("%1(wiersz %2): %3").arg(gdzie).arg(wiersz).arg(withoutNamespaces(error.message));
}

_xmlNode *root(_xmlDoc *doc) { return xmlDocGetRootElement(doc); }

QString localName(const _xmlNode *node)
{
    return node ? QString::fromUtf8(reinterpret_cast<const char *>(node->name)) : QString();
}

QString namespaceOf(const _xmlNode *node)
{
    if (!node || !node->ns || !node->ns->href)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char *>(node->ns->href));
}

namespace {

bool isFa3Element(const xmlNode *n, const char *name)
{
    // Both the namespace href and the name must match byte for byte. Elements with no namespace,
    // or in another one, never match.
    static const QByteArray ns = kNamespace.toUtf8();
    return n->type == XML_ELEMENT_NODE && n->ns && n->ns->href
           && xmlStrEqual(n->ns->href, reinterpret_cast<const xmlChar *>(ns.constData()))
           && xmlStrEqual(n->name, reinterpret_cast<const xmlChar *>(name));
}

} // namespace

_xmlNode *child(const _xmlNode *parent, const char *name)
{
    if (!parent)
        return nullptr;
    for (xmlNode *n = parent->children; n; n = n->next)
        if (isFa3Element(n, name))
            return n;
    return nullptr;
}

_xmlNode *nextSibling(const _xmlNode *node)
{
    if (!node)
        return nullptr;
    // The name is copied and searched only in the FA(3) namespace, so a same-named sibling in
    // another namespace is skipped.
    const QByteArray name(reinterpret_cast<const char *>(node->name));
    for (xmlNode *n = node->next; n; n = n->next)
        if (isFa3Element(n, name.constData()))
            return n;
    return nullptr;
}

namespace {

void przejdzOd(const _xmlNode *node, const QString &sciezka,
               const std::function<bool(const _xmlNode *, const QString &)> &odwiedz)
{
    // Recursion goes as deep as the document does; text, comment and other non-element nodes are
    // passed over.
    for (xmlNode *n = node->children; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        // Paths are relative to the starting node, so its direct children get their bare name,
        // e.g. "Fa".
        const QString tu = (sciezka.isEmpty() ? QString() : sciezka + QLatin1Char('/')) + localName(n);
        if (odwiedz(n, tu))
            przejdzOd(n, tu, odwiedz);
    }
}

} // namespace

void przejdz(const _xmlNode *node, const std::function<bool(const _xmlNode *, const QString &)> &odwiedz)
{
    // A null node gives no calls.
    if (node)
        przejdzOd(node, QString(), odwiedz);
}

_xmlNode *anyChild(const _xmlNode *parent, const char *name)
{
    if (!parent)
        return nullptr;
    for (xmlNode *n = parent->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, reinterpret_cast<const xmlChar *>(name)))
            return n;
    return nullptr;
}

QString text(const _xmlNode *node)
{
    if (!node)
        return QString();
    // xmlNodeGetContent joins the text of all descendants, so an element with children gives their
    // texts run together.
    xmlChar *content = xmlNodeGetContent(node);
    const QString t = QString::fromUtf8(reinterpret_cast<const char *>(content));
    xmlFree(content);
    return t;
}

QString attribute(const _xmlNode *node, const char *name)
{
    if (!node)
        return QString();
    // A missing attribute gives a null value, which becomes an empty QString.
    xmlChar *value = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name));
    const QString t = QString::fromUtf8(reinterpret_cast<const char *>(value));
    xmlFree(value);
    return t;
}

long line(const _xmlNode *node) { return node ? xmlGetLineNo(node) : 0; }

QString zapiszPlik(const QByteArray &bajty, const QString &sciezka)
{
    try {
        // Only Error is turned into text; any other exception propagates to the caller.
        ZapisPliku::zapisz(sciezka, bajty);
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

QString token(const QString &t)
{
    // simplified() trims the text and collapses runs of whitespace, newlines and tabs included,
    // into one space. The removeIf then drops other characters below 0x20, e.g. "  A\n\tB\x01 "
    // becomes "A B".
    QString s = t.simplified();
    s.removeIf([](QChar c) { return c.unicode() < 0x20; });
    return s;
}

QString cyfryNip(const QString &nip)
{
    // Keeps only digits and capital letters after upper-casing, e.g. "pl 123-456-78-90" becomes
    // "PL1234567890" before the prefix step.
    static const QRegularExpression inne(QStringLiteral("[^0-9A-Z]"));
    QString s = nip.toUpper().remove(inne);
    // Only a leading "PL" is dropped, so "PL1234567890" becomes "1234567890", while a prefix such
    // as "DE123" stays as it is.
    if (s.startsWith(QLatin1String("PL")))
        s.remove(0, 2);
    return s;
}

} // namespace KsefXml
