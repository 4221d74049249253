#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <source_location>

// Finding a window's controls by their object names, as a test or a tool that drives the
// window sees them: the pages keep their controls to themselves.

// Throws std::runtime_error naming the control, its type, the parent and the caller's line
// (and logs the same text), for a lookup that found `count` controls instead of one.
[[noreturn]] void FailChildLookup(const QObject* parent, const QString& name, const char* typeName,
                                  qsizetype count, const std::source_location& where);

// The one descendant of `parent` of type T named `name`. Throws (see above) when there is
// none or more than one, so that a renamed or missing control fails loudly at the lookup
// rather than as a null pointer later.
template <typename T>
T* child(const QObject* parent, const QString& name,
         const std::source_location& where = std::source_location::current()) {
    const QList<T*> found = parent ? parent->findChildren<T*>(name) : QList<T*>();
    if (found.size() != 1)
        FailChildLookup(parent, name, T::staticMetaObject.className(), found.size(), where);
    return found.first();
}

template <typename T>
T* child(const QObject* parent, const char* name,
         const std::source_location& where = std::source_location::current()) {
    return child<T>(parent, QString::fromLatin1(name), where);
}
