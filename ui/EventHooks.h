#pragma once

#include <functional>

class QWidget;

// Handlers for the events that widgets do not offer as signals. Each hook lives as long as
// its widget.
namespace hook {

// The Enter or Return key released in the widget.
void onEnterReleased(QWidget* widget, std::function<void()> handler);
// The keyboard focus came to the widget.
void onFocusEntered(QWidget* widget, std::function<void()> handler);
// The keyboard focus moved from the widget to another control of the window (not to a
// message box or a pop-up).
void onFocusLeft(QWidget* widget, std::function<void()> handler);
// A mouse button pressed on the widget, before the widget itself reacts.
void onMousePressed(QWidget* widget, std::function<void()> handler);

} // namespace hook
