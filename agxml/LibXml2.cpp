/*
 * Fills a table of libxml2 function pointers at run time instead of having the program linked
 * against the library. The first call of libXml2 runs load, which looks up each function by its
 * exported name; later calls return the same table.
 */
#include "agxml/LibXml2.h"

#include "store/LoadedLibrary.h"

namespace agxml {
namespace {

LibXml2 load() {
    store::LoadedLibrary library(QStringLiteral("xml2"), 2,
                                 QStringLiteral("The XML library libxml2"));
    // The pointers start as null. A function added to the struct needs its own resolve line here
    // with the exact exported name, because the compiler cannot tell whether a name belongs to the
    // pointer it is given for.
    LibXml2 api{};
    library.resolve(api.initParser, "xmlInitParser");
    library.resolve(api.setStructuredErrorFunc, "xmlSetStructuredErrorFunc");
    library.resolve(api.schemaNewMemParserCtxt, "xmlSchemaNewMemParserCtxt");
    library.resolve(api.schemaSetParserStructuredErrors, "xmlSchemaSetParserStructuredErrors");
    library.resolve(api.schemaParse, "xmlSchemaParse");
    library.resolve(api.schemaFreeParserCtxt, "xmlSchemaFreeParserCtxt");
    library.resolve(api.schemaFree, "xmlSchemaFree");
    library.resolve(api.schemaNewValidCtxt, "xmlSchemaNewValidCtxt");
    library.resolve(api.schemaSetValidStructuredErrors, "xmlSchemaSetValidStructuredErrors");
    library.resolve(api.schemaFreeValidCtxt, "xmlSchemaFreeValidCtxt");
    library.resolve(api.readerForMemory, "xmlReaderForMemory");
    library.resolve(api.readerForIO, "xmlReaderForIO");
    library.resolve(api.textReaderSchemaValidateCtxt, "xmlTextReaderSchemaValidateCtxt");
    library.resolve(api.textReaderRead, "xmlTextReaderRead");
    library.resolve(api.textReaderNodeType, "xmlTextReaderNodeType");
    library.resolve(api.textReaderGetParserLineNumber, "xmlTextReaderGetParserLineNumber");
    library.resolve(api.textReaderIsValid, "xmlTextReaderIsValid");
    library.resolve(api.freeTextReader, "xmlFreeTextReader");
    return api;
}

} // namespace

const LibXml2& libXml2() {
    static const LibXml2 api = load(); // loaded again on the next call when loading threw
    return api;
}

} // namespace agxml
