/*
 * Opens a shared library as the object is made, and turns a failed load or a missing symbol into
 * store::Error, so that resolve() never hands out a null function.
 */
#include "store/LoadedLibrary.h"

#include "store/Error.h"

namespace store {

LoadedLibrary::LoadedLibrary(const QString& name, int version, const QString& what)
    : m_library(name, version), m_what(what) {
    if (!m_library.load())
        throw Error(
            QStringLiteral("%1 is not installed (%2)").arg(m_what, m_library.errorString()));
}

QFunctionPointer LoadedLibrary::address(const char* symbol) {
    const QFunctionPointer found = m_library.resolve(symbol);
    if (!found)
        throw Error(QStringLiteral("%1 lacks %2").arg(m_what, QLatin1String(symbol)));
    return found;
}

} // namespace store
