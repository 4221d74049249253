#pragma once

#include <QObject>

namespace store {

// What the controls bound to a table hear of it: that the rows of its view or their values
// changed, that its current row moved, that it was opened or closed or began or ended an edit.
// While they are disabled (calls nest) they hear of no change and no move; when the last
// disable is undone they hear of both once, and show the table as it is then.
class BoundControls : public QObject {
    Q_OBJECT
public:
    void disable() { ++m_disabled; }
    void enable();
    bool disabled() const { return m_disabled > 0; }

    void tellViewChanged();
    void tellMoved();
    void tellState() { emit stateChanged(); }

signals:
    void viewChanged();    // rows of the view or their values changed
    void currentChanged(); // the current row moved
    void stateChanged();   // opened, closed, edit or insert state entered or left

private:
    int m_disabled = 0;
};

} // namespace store
