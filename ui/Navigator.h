#pragma once

#include <QWidget>
#include <functional>

class MessageBoxes;
class QToolButton;

namespace store {
class Table;
}

// A record navigator: buttons that move in a table, insert, delete (after a confirmation),
// edit, post and cancel. After doing its own work it reports which button was pressed.
// Its buttons take the focus when clicked, so that an edit being typed in is committed to
// the table before the button acts on it.
class Navigator : public QWidget {
    Q_OBJECT
public:
    enum class Action { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel };

    // The buttons stand in one row, or the first firstRow of them above the others.
    Navigator(store::Table& table, MessageBoxes& messages, QList<Action> actions,
              QWidget* parent = nullptr, int firstRow = 0);
    QToolButton* button(Action action) const;

    // The question asked before a delete, naming the row; without it the navigator asks
    // "Delete record?".
    std::function<QString()> deleteQuestion;

signals:
    // After the delete was confirmed, while the row to be deleted is still the current row.
    void aboutToDelete();
    void clicked(Navigator::Action action);

private:
    void run(Action action);
    store::Table& m_table;
    MessageBoxes& m_messages;
    QList<QPair<Action, QToolButton*>> m_buttons;
};
