#include "store/FieldValue.h"

#include "store/Error.h"
#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using store::FieldDef;
using store::FieldType;

const FieldDef int16Field{QStringLiteral("Form"), FieldType::Int16, 0};
const FieldDef floatField{QStringLiteral("Rate"), FieldType::Float, 0};
const FieldDef textField{QStringLiteral("Name"), FieldType::Text, 3};

TEST(FieldValue, TextWrittenToNumberFieldsIsParsedOrRefused) {
    EXPECT_EQ(store::value::fromText(int16Field, QStringLiteral(" 007 ")), "7");
    EXPECT_EQ(store::value::fromText(int16Field, QString()), "");
    EXPECT_EQ(store::value::fromText(floatField, QStringLiteral("0.25")), "0.25");
    EXPECT_EQ(store::value::fromText(floatField, QStringLiteral("1e3")), "1000");
    EXPECT_EQ(store::value::fromText(textField, QStringLiteral("ABC")), "ABC");
    EXPECT_THROW(store::value::fromText(textField, QStringLiteral("ABCD")), store::Error)
        << "a text longer than its field is refused, not cut";
    try {
        store::value::fromText(int16Field, QStringLiteral("12a"));
        FAIL();
    } catch (const store::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'12a' is not a valid integer value"));
    }
    EXPECT_THROW(store::value::fromText(int16Field, QStringLiteral("40000")), store::Error);
    EXPECT_THROW(store::value::fromText(floatField, QStringLiteral("nan")), store::Error);
    EXPECT_THROW(store::value::fromText(floatField, QStringLiteral("1.2.3")), store::Error);
}

TEST(FieldValue, NumbersReadBackExactly) {
    for (double v : {0.1, 1.0 / 3.0, 123456.789, 1e-7, 0.0}) {
        const QByteArray raw = store::value::fromNumber(floatField, v);
        EXPECT_EQ(store::value::toNumber(floatField, raw), v) << raw.constData();
    }
    EXPECT_EQ(store::value::toInteger(textField, "000001500"), 1500);
    EXPECT_EQ(store::value::toNumber(textField, "000001500"), 1500.0);
    EXPECT_THROW(store::value::toInteger(textField, "1,5"), store::Error);
}

TEST(FieldValue, SearchKeysMatchStoredNumbersWhateverTheirLeadingZeros) {
    EXPECT_EQ(store::value::searchKey(int16Field, QStringLiteral("005")), QByteArray("5"));
    EXPECT_EQ(store::value::searchKey(int16Field, QStringLiteral("five")), std::nullopt);
    EXPECT_EQ(store::value::searchKey(textField, QStringLiteral("005")), QByteArray("005"));
}

} // namespace
