#pragma once

#include <QString>
#include <functional>

class QWidget;

// Runs work on a thread of its own and waits for it with the window still painting: after a
// moment a busy indicator over the window says what is being done. Input to the window waits
// until the work ends, so nothing the work reads changes under it. What work throws is thrown
// here again, on the calling thread.
void RunInBackground(QWidget* window, const QString& what, const std::function<void()>& work);
