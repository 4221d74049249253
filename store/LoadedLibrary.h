#pragma once

#include <QLibrary>
#include <QString>

namespace store {

// A shared library loaded at its first use rather than at every start, and its functions found
// by name. It stays loaded: nothing unloads it.
class LoadedLibrary {
public:
    // Loads lib<name>.so.<version>; throws store::Error, "<what> is not installed (...)", when it
    // cannot. `what` names the library to the dealer: "The XML library libxml2".
    LoadedLibrary(const QString& name, int version, const QString& what);

    // Sets function to the library's symbol; throws store::Error, "<what> lacks <symbol>", when
    // the library has none.
    template <typename Function> void resolve(Function& function, const char* symbol) {
        function = reinterpret_cast<Function>(address(symbol));
    }

private:
    QFunctionPointer address(const char* symbol);

    QLibrary m_library;
    QString m_what;
};

} // namespace store
