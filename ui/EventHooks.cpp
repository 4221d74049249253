/*
 * Calls a plain function when a widget receives a certain event. Each public function pairs the
 * widget with a test for its event in an EventHook, which filters the widget's events and so sees
 * them before the widget does. The widget is the hook's parent and deletes it, so nobody keeps a
 * pointer to it. A second hook on the same widget adds to the first and does not replace it.
 */
#include "ui/EventHooks.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace hook {
namespace {

class EventHook : public QObject {
public:
    using Test = bool (*)(QEvent*);
    EventHook(QWidget* widget, Test test, std::function<void()> handler)
        : QObject(widget), m_test(test), m_handler(std::move(handler)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (m_test(event))
            m_handler();
        // False passes the event on, so a combo box still opens its pop-up after the handler has
        // run.
        return false;
    }

private:
    Test m_test;
    std::function<void()> m_handler;
};

} // namespace

void onEnterReleased(QWidget* widget, std::function<void()> handler) {
    new EventHook(
        widget,
        [](QEvent* e) {
            if (e->type() != QEvent::KeyRelease)
                return false;
            const auto* key = static_cast<QKeyEvent*>(e);
            // A key held down sends repeated releases; only the real one counts.
            return !key->isAutoRepeat() &&
                   (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
        },
        std::move(handler));
}

void onFocusEntered(QWidget* widget, std::function<void()> handler) {
    new EventHook(
        widget, [](QEvent* e) { return e->type() == QEvent::FocusIn; }, std::move(handler));
}

void onFocusLeft(QWidget* widget, std::function<void()> handler) {
    new EventHook(
        widget,
        [](QEvent* e) {
            if (e->type() != QEvent::FocusOut)
                return false;
            // A message box or a pop-up taking the focus for a moment is not leaving the
            // field; reacting to it would open the next message box from the first.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        },
        std::move(handler));
}

void onMousePressed(QWidget* widget, std::function<void()> handler) {
    new EventHook(
        widget, [](QEvent* e) { return e->type() == QEvent::MouseButtonPress; },
        std::move(handler));
}

} // namespace hook
