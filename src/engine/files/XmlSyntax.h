// The XML 1.0 syntax of our property lists, checked byte by byte before the XML parser reads a
// document: the parser (pugixml) is forgiving where the standard is not (a malformed XML
// declaration, "--" in a comment, "]]>" in text, attributes twice or without quotes), and a file
// that a strict reader would refuse must not read here either.
//
// Beyond the standard, on purpose: names of elements, attributes and processing instructions
// are ASCII, a DOCTYPE declares nothing (entities are never expanded, let alone fetched), the only
// references are character references and the five predefined entities, and the encoding is
// UTF-8 (checked apart, by firstNonXmlText).
#pragma once

#include <cstddef>
#include <string>

namespace engine {

struct XmlSyntaxError {
    size_t offset = 0;  // of the offending markup, from the start of the document
    std::string message;
};

/// Checks a whole document (after any byte order mark); false with where and what when it is
/// not well-formed.
bool checkXmlSyntax(const char* data, size_t size, XmlSyntaxError* error);

/// The length of the well-formed XML declaration ("<?xml version=... ?>") at `p`, or 0.
size_t xmlDeclarationLength(const char* p, const char* end);
/// The length of the well-formed DOCTYPE without declarations at `p`, or 0.
size_t doctypeLength(const char* p, const char* end);
/// The length of the character reference or predefined entity ("&amp;", "&#x5B8B;") at `p`, or
/// 0 when it is none or names a character XML does not allow.
size_t referenceLength(const char* p, const char* end);

}  // namespace engine
