// Starts the window as the program does, or an empty window for comparison ("--empty"), and
// ends the process as soon as the window has painted once, before anything the window does
// after its first paint. bench/scale.sh times the whole process.
#include "app/Startup.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <memory>

namespace {

// Ends the process once the watched window has finished its first paint.
class QuitAfterFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_quitting) {
            m_quitting = true;
            QTimer::singleShot(0, qApp, [] { std::_Exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_quitting = false;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QStringList arguments = QApplication::arguments();
    QuitAfterFirstPaint quitter;
    if (arguments.removeAll(QStringLiteral("--empty")) > 0) {
        QWidget window;
        window.resize(342, 640);
        window.installEventFilter(&quitter);
        window.show();
        return QApplication::exec();
    }
    WidgetMessageBoxes boxes;
    std::optional<Program> program = startProgram(
        arguments, DataFolders::fromEnvironment(QApplication::applicationDirPath()), boxes);
    if (!program)
        return 1;
    program->window->installEventFilter(&quitter);
    program->window->show();
    const int status = QApplication::exec();
    return finishProgram(*program, boxes) ? status : 1;
}
