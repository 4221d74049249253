#pragma once

#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace store {
class Table;
}

// Bindings of controls to a table's field. Each lives as long as its control.
// Shown: the control shows the field of the current row whenever the row changes.
// Edit: also, when the user commits the edit (leaves the control or presses Enter), the text
// goes into the field; the table enters edit state and the change is posted when the row is
// left or posted. A conversion error is reported through onError and the row is unchanged.
namespace bind {

using ErrorHandler = std::function<void(QWidget* control, const QString& message)>;
// The text to store for a typed one; throws store::Error to refuse it.
using Conversion = std::function<QString(const QString& typed)>;

void showText(QLabel* label, store::Table& table, const QString& field);
void editText(QLineEdit* edit, store::Table& table, const QString& field,
              ErrorHandler onError = nullptr, Conversion convert = nullptr);
void showText(QLineEdit* edit, store::Table& table, const QString& field);
void showIndex(QComboBox* combo, store::Table& table, const QString& field);
// The switch writes its state into the field at every change, but only while the table is
// in edit state.
void editChecked(QCheckBox* box, store::Table& table, const QString& field);

} // namespace bind
