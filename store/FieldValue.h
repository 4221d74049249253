#pragma once

#include "store/FieldDef.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <optional>

// Values are kept as canonical UTF-8 text whatever the field type: text as it is, integers in
// decimal, floating numbers in the shortest form that reads back exactly, Booleans as "1" or "0".
// An empty text is a null value. These routines convert between that form and typed values,
// raising store::Error with a plain message when a value does not convert.
namespace store::value {

std::optional<qint64> parseInteger(QStringView text);
std::optional<double> parseNumber(QStringView text); // "." always; the user's locale too
QByteArray formatNumber(double value);               // shortest exact form, "." as point

QByteArray fromText(const FieldDef& field, const QString& text);
QByteArray fromInteger(const FieldDef& field, qint64 value);
QByteArray fromNumber(const FieldDef& field, double value);
QByteArray fromBoolean(const FieldDef& field, bool value);
QByteArray fromVariant(const FieldDef& field, const QVariant& value);

QString toText(const FieldDef& field, QByteArrayView raw);
qint64 toInteger(const FieldDef& field, QByteArrayView raw);
double toNumber(const FieldDef& field, QByteArrayView raw);
bool toBoolean(const FieldDef& field, QByteArrayView raw);
QVariant toVariant(const FieldDef& field, QByteArrayView raw);

// The canonical form of a search value for a field, or nothing when it cannot be one.
std::optional<QByteArray> searchKey(const FieldDef& field, const QString& text);

} // namespace store::value
