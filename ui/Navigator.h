#pragma once

#include <QWidget>

class MessageBoxes;
class QToolButton;

namespace store {
class Table;
}

// A record navigator: buttons that move in a table, insert, delete (after a confirmation),
// edit, post and cancel. After doing its own work it reports which button was pressed.
class Navigator : public QWidget {
    Q_OBJECT
public:
    enum class Action { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel };

    Navigator(store::Table& table, MessageBoxes& messages, QList<Action> actions,
              QWidget* parent = nullptr);
    QToolButton* button(Action action) const;

signals:
    void clicked(Navigator::Action action);

private:
    void run(Action action);
    store::Table& m_table;
    MessageBoxes& m_messages;
    QList<QPair<Action, QToolButton*>> m_buttons;
};
