#include "agxml/LibXml2.h"

#include "store/Error.h"

#include <QLibrary>
#include <type_traits>

namespace agxml {
namespace {

LibXml2 load() {
    QLibrary library(QStringLiteral("xml2"), 2); // stays loaded: nothing unloads it
    if (!library.load())
        throw store::Error(QStringLiteral("The XML library libxml2 is not installed (%1)")
                               .arg(library.errorString()));
    LibXml2 api{};
    const auto resolve = [&library](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
        if (!function)
            throw store::Error(
                QStringLiteral("The XML library libxml2 lacks %1").arg(QLatin1String(name)));
    };
    resolve(api.initParser, "xmlInitParser");
    resolve(api.setStructuredErrorFunc, "xmlSetStructuredErrorFunc");
    resolve(api.schemaNewMemParserCtxt, "xmlSchemaNewMemParserCtxt");
    resolve(api.schemaSetParserStructuredErrors, "xmlSchemaSetParserStructuredErrors");
    resolve(api.schemaParse, "xmlSchemaParse");
    resolve(api.schemaFreeParserCtxt, "xmlSchemaFreeParserCtxt");
    resolve(api.schemaFree, "xmlSchemaFree");
    resolve(api.schemaNewValidCtxt, "xmlSchemaNewValidCtxt");
    resolve(api.schemaSetValidStructuredErrors, "xmlSchemaSetValidStructuredErrors");
    resolve(api.schemaFreeValidCtxt, "xmlSchemaFreeValidCtxt");
    resolve(api.readerForMemory, "xmlReaderForMemory");
    resolve(api.readerForIO, "xmlReaderForIO");
    resolve(api.textReaderSchemaValidateCtxt, "xmlTextReaderSchemaValidateCtxt");
    resolve(api.textReaderRead, "xmlTextReaderRead");
    resolve(api.textReaderNodeType, "xmlTextReaderNodeType");
    resolve(api.textReaderGetParserLineNumber, "xmlTextReaderGetParserLineNumber");
    resolve(api.textReaderIsValid, "xmlTextReaderIsValid");
    resolve(api.freeTextReader, "xmlFreeTextReader");
    return api;
}

} // namespace

const LibXml2& libXml2() {
    static const LibXml2 api = load(); // loaded again on the next call when loading threw
    return api;
}

} // namespace agxml
