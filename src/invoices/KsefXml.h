// XML of the FA(3) e-invoice files, on libxml2: a document is read from bytes that may come
// from anyone (no DTD, no external entity, no network, libxml2's own limits of depth and
// size) and checked against the shipped schema. The schema and the base type schemas it
// imports are the program's own copies (resources ":/ksef/"); the one address of the
// import is mapped to them and every other external load is refused.
#pragma once

#include <QByteArray>
#include <QString>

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

// The first problem of the document against the FA(3) schema: the element's path from the
// root, its line and libxml2's message (element names without their namespace); empty
// when the document is valid.
QString schemaError(_xmlDoc *doc);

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

} // namespace KsefXml
