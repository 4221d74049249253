#include "ui/BackgroundWork.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QProgressDialog>
#include <QTimer>
#include <exception>
#include <thread>

namespace {

// How long work may take before the busy indicator shows.
constexpr int quietMilliseconds = 250;

} // namespace

void RunInBackground(QWidget* window, const QString& what, const std::function<void()>& work) {
    QEventLoop waiting;
    std::exception_ptr failure;
    QProgressDialog busy(what, QString(), 0, 0, window);
    busy.setObjectName(QStringLiteral("BackgroundWork"));
    busy.setWindowModality(Qt::WindowModal);
    busy.setMinimumDuration(0);
    busy.setAutoClose(false);
    busy.setAutoReset(false);
    busy.hide();
    QTimer::singleShot(quietMilliseconds, &busy, [&busy] { busy.show(); });
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Paint and timer events go on; the dealer's clicks and keys wait for the work to end.
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}
