#include "app/Startup.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxes.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The window's caption is the display name too, so the title bar shows it once.
    QApplication::setApplicationDisplayName(windowCaption);
    QApplication::setDesktopFileName(QStringLiteral("com.marrowby.tonvale"));
    WidgetMessageBoxes boxes;
    std::optional<Program> program =
        startProgram(QApplication::arguments(),
                     DataFolders::fromEnvironment(QApplication::applicationDirPath()), boxes);
    if (!program)
        return 1;
    FollowLayoutChoice(*program, boxes);
    program->window->show();
    const int status = QApplication::exec();
    return finishProgram(*program, boxes) ? status : 1;
}
