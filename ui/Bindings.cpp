/*
 * Connects controls to a field of a store::Table. The table's signals make follow refresh a
 * control from the current row, while editText and editChecked also carry the user's input back
 * into the field. Reading goes through fieldText, which gives empty text for a closed table, an
 * unknown field or a failed read. The handlers keep a reference to the table, so it must outlive
 * the controls.
 */
#include "ui/Bindings.h"

#include "store/Error.h"
#include "store/Table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace bind {
namespace {

QString fieldText(store::Table& table, const QString& field) {
    if (!table.active() || table.fieldIndex(field) < 0)
        return {};
    try {
        return table.text(field);
    } catch (const store::Error&) {
        return {};
    }
}

// Calls refresh now and whenever the table's current row or its rows change, for as long
// as the control lives.
template <typename Control, typename Refresh>
void follow(Control* control, store::Table& table, Refresh refresh) {
    refresh();
    // The control is the context object of these connections, so Qt removes them with it and
    // refresh never runs on a deleted control.
    QObject::connect(&table.controls(), &store::BoundControls::currentChanged, control, refresh);
    QObject::connect(&table.controls(), &store::BoundControls::viewChanged, control, refresh);
    QObject::connect(&table.controls(), &store::BoundControls::stateChanged, control, refresh);
}

} // namespace

void showText(QLabel* label, store::Table& table, const QString& field) {
    follow(label, table, [label, &table, field] { label->setText(fieldText(table, field)); });
}

void showText(QLineEdit* edit, store::Table& table, const QString& field) {
    follow(edit, table, [edit, &table, field] {
        // While the user types into a table in edit state, a refresh must not overwrite the
        // unfinished text.
        if (!edit->hasFocus() || !table.editing())
            edit->setText(fieldText(table, field));
    });
}

void editText(QLineEdit* edit, store::Table& table, const QString& field, ErrorHandler onError,
              Conversion convert) {
    showText(edit, table, field);
    QObject::connect(edit, &QLineEdit::editingFinished, edit,
                     [edit, &table, field, onError, convert] {
                         if (!table.active() || table.fieldIndex(field) < 0)
                             return;
                         // Taken first: entering edit state refreshes the edits that no longer have
                         // the focus.
                         const QString text = edit->text();
                         // Leaving the control without a change must not put the table into edit
                         // state. It also ends the second signal, when Enter is followed by loss
                         // of focus.
                         if (text == fieldText(table, field))
                             return;
                         try {
                             // Converted before edit(), so a refused text does not open an edit on
                             // the row.
                             const QString stored = convert ? convert(text) : text;
                             table.edit();
                             table.field(field).setText(stored);
                             // The field may give the value back in another form than typed; the
                             // control then shows the field's form.
                             if (edit->text() != fieldText(table, field))
                                 edit->setText(fieldText(table, field));
                         } catch (const store::Error& e) {
                             if (onError)
                                 onError(edit, e.message());
                             edit->setText(fieldText(table, field));
                         }
                     });
}

void showIndex(QComboBox* combo, store::Table& table, const QString& field) {
    follow(combo, table, [combo, &table, field] {
        const QString text = fieldText(table, field);
        bool ok = false;
        const int index = text.toInt(&ok);
        // Text that is no number, or a number outside the list, selects nothing: with three
        // entries "2" selects the last and "3" gives -1.
        combo->setCurrentIndex(ok && index >= 0 && index < combo->count() ? index : -1);
    });
}

void editChecked(QCheckBox* box, store::Table& table, const QString& field) {
    follow(box, table, [box, &table, field] {
        // Without the blocker, showing a row would fire toggled, and the handler below would write
        // the value back into the field.
        const QSignalBlocker quiet(box);
        box->setChecked(fieldText(table, field) == QLatin1String("True"));
    });
    QObject::connect(box, &QCheckBox::toggled, box, [&table, field](bool on) {
        if (table.active() && table.editing() && table.fieldIndex(field) >= 0)
            table.field(field).setBool(on);
    });
}

} // namespace bind
