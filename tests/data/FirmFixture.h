#pragma once

#include "tests/data/DataFixture.h"

#include <QStringList>

// A data module on the real reference data, with helpers to make and read firm, sales and
// favourite rows.
class FirmFixture : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        data = start();
    }
    void restart() {
        data.reset();
        data = start();
    }
    FirmRoutines& firms() { return data->firms; }

    // One text per row of the table's current view: the given fields joined by "|".
    static QStringList rows(const store::Table& table, const QStringList& fields) {
        QStringList result;
        for (int i = 0; i < table.recordCount(); ++i) {
            QStringList values;
            for (const QString& field : fields)
                values << table.rowAt(i).text(field);
            result << values.join(QLatin1Char('|'));
        }
        return result;
    }
    // Every stored field of every row of the current view.
    static QStringList dump(const store::Table& table) {
        QStringList fields;
        for (const store::FieldDef& field : table.fields())
            fields << field.name;
        return rows(table, fields);
    }

    void addSale(const QString& storeID, const QString& reference) {
        store::Table& sales = data->UFTRS;
        sales.append();
        sales.field(u"StoreID").setText(storeID);
        sales.field(u"STATE").setText(QStringLiteral("AL"));
        sales.field(u"COUNTY").setText(QStringLiteral("077"));
        sales.field(u"REFNUM").setText(reference);
        sales.post();
    }
    void addGrade(const QString& storeID, const QString& item) {
        store::Table& grades = data->Grades;
        grades.append();
        grades.field(u"StoreID").setText(storeID);
        grades.field(u"ITEM").setText(item);
        grades.post();
    }
    // Every row of a table whatever its view, in table order: "StoreID|field".
    static QStringList allRows(store::Table& table, const QString& field) {
        store::Table everything;
        everything.cloneCursor(table);
        return rows(everything, {QStringLiteral("StoreID"), field});
    }

    std::unique_ptr<TuData> data;
};
