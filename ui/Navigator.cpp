/*
 * Builds a row of buttons for a table and carries out the one that is pressed. Each button is
 * connected to run() with its action; run() works on the table and, if that went through, reports
 * the action with clicked. The table and the message boxes are held by reference and must outlive
 * the navigator. Errors from the table are shown to the user and go no further.
 */
#include "ui/Navigator.h"

#include "store/Error.h"
#include "store/Table.h"
#include "ui/MessageBoxes.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct Look {
    const char* text;
    const char* tip;
};

Look lookOf(Navigator::Action action) {
    switch (action) {
    case Navigator::Action::First:
        return {"|<", "First record"};
    case Navigator::Action::Prior:
        return {"<", "Prior record"};
    case Navigator::Action::Next:
        return {">", "Next record"};
    case Navigator::Action::Last:
        return {">|", "Last record"};
    case Navigator::Action::Insert:
        return {"+", "Insert record"};
    case Navigator::Action::Delete:
        return {"-", "Delete record"};
    case Navigator::Action::Edit:
        return {"Edit", "Edit record"};
    case Navigator::Action::Post:
        return {"Post", "Post edit"};
    case Navigator::Action::Cancel:
        return {"Cancel", "Cancel edit"};
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can warn when a new action lacks a look.
    return {"", ""};
}

} // namespace

Navigator::Navigator(store::Table& table, MessageBoxes& messages, QList<Action> actions,
                     QWidget* parent, int firstRow)
    : QWidget(parent), m_table(table), m_messages(messages) {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    QHBoxLayout* layout = nullptr;
    for (Action action : actions) {
        // Starts a row for the first button and another once firstRow buttons stand. With firstRow
        // 4 and nine actions the rows hold 4 and 5. With 0 there is a single row, because the
        // count is already 1 when the second button is tested.
        if (!layout || m_buttons.size() == firstRow) {
            // The stretch takes up the spare width, so the buttons of the finished row stay
            // together at the left.
            if (layout)
                layout->addStretch();
            layout = new QHBoxLayout;
            layout->setSpacing(2);
            rows->addLayout(layout);
        }
        const Look look = lookOf(action);
        auto* b = new QToolButton(this);
        b->setText(QString::fromLatin1(look.text));
        b->setToolTip(QString::fromLatin1(look.tip));
        b->setAutoRaise(false);
        b->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(b);
        m_buttons.append({action, b});
        connect(b, &QToolButton::clicked, this, [this, action] { run(action); });
    }
    if (layout)
        layout->addStretch();
}

// Returns null for an action that was not in the constructor's list, so callers must allow for
// that.
QToolButton* Navigator::button(Action action) const {
    for (const auto& [a, b] : m_buttons) {
        if (a == action)
            return b;
    }
    return nullptr;
}

// Does the work first and emits clicked last. An inactive table, a delete on an empty table, a
// declined question and a store error all return early, so whoever listens to clicked can take the
// action as done.
void Navigator::run(Action action) {
    try {
        if (!m_table.active())
            return;
        switch (action) {
        case Action::First:
            m_table.first();
            break;
        case Action::Prior:
            m_table.prior();
            break;
        case Action::Next:
            m_table.next();
            break;
        case Action::Last:
            m_table.last();
            break;
        case Action::Insert:
            m_table.append();
            break;
        case Action::Delete:
            if (m_table.isEmpty())
                return;
            // With a question of its own the delete uses the box whose default is No; without one
            // it uses the plain question.
            if (deleteQuestion ? !m_messages.confirmDeletion(deleteQuestion())
                               : !m_messages.confirm(QStringLiteral("Delete record?")))
                return;
            // Must come before remove(), while listeners can still read the row that is about to
            // go.
            emit aboutToDelete();
            m_table.remove();
            break;
        case Action::Edit:
            m_table.edit();
            break;
        case Action::Post:
            m_table.post();
            break;
        case Action::Cancel:
            m_table.cancel();
            break;
        }
    } catch (const store::Error& e) {
        m_messages.error(e.message());
        return;
    }
    emit clicked(action);
}
