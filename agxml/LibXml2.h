#pragma once

#include <libxml/parser.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlschemas.h>

// libxml2, loaded at the first check of a document against the schema rather than at every
// start: a sale or a report from the command line never needs it.
namespace agxml {

struct LibXml2 {
    decltype(&::xmlInitParser) initParser;
    decltype(&::xmlSetStructuredErrorFunc) setStructuredErrorFunc;
    decltype(&::xmlSchemaNewMemParserCtxt) schemaNewMemParserCtxt;
    decltype(&::xmlSchemaSetParserStructuredErrors) schemaSetParserStructuredErrors;
    decltype(&::xmlSchemaParse) schemaParse;
    decltype(&::xmlSchemaFreeParserCtxt) schemaFreeParserCtxt;
    decltype(&::xmlSchemaFree) schemaFree;
    decltype(&::xmlSchemaNewValidCtxt) schemaNewValidCtxt;
    decltype(&::xmlSchemaSetValidStructuredErrors) schemaSetValidStructuredErrors;
    decltype(&::xmlSchemaFreeValidCtxt) schemaFreeValidCtxt;
    decltype(&::xmlReaderForMemory) readerForMemory;
    decltype(&::xmlReaderForIO) readerForIO;
    decltype(&::xmlTextReaderSchemaValidateCtxt) textReaderSchemaValidateCtxt;
    decltype(&::xmlTextReaderRead) textReaderRead;
    decltype(&::xmlTextReaderNodeType) textReaderNodeType;
    decltype(&::xmlTextReaderGetParserLineNumber) textReaderGetParserLineNumber;
    decltype(&::xmlTextReaderIsValid) textReaderIsValid;
    decltype(&::xmlFreeTextReader) freeTextReader;
};

// The library's functions; throws store::Error when it is not installed.
const LibXml2& libXml2();

} // namespace agxml
