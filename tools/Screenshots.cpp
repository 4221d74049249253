// Writes a picture of every page of the window, in both layouts, into a folder:
//   tonvale-screenshots OUTPUT_DIR
// Runs on any Qt platform, the offscreen one included; the user folder is a fresh
// temporary one unless TONVALE_USER_DOCUMENTS is set.
#include "app/Startup.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

class SilentMessages : public MessageBoxes {
public:
    void inform(const QString& text) override { QTextStream(stderr) << text << '\n'; }
    void error(const QString& text) override { QTextStream(stderr) << text << '\n'; }
    bool confirm(const QString&) override { return false; }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: tonvale-screenshots OUTPUT_DIR\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.absolutePath());
    QTemporaryDir user;
    if (qEnvironmentVariableIsEmpty("TONVALE_USER_DOCUMENTS"))
        qputenv("TONVALE_USER_DOCUMENTS", user.path().toLocal8Bit());
    SilentMessages messages;
    for (const QString& layout : {QStringLiteral("phone"), QStringLiteral("pad")}) {
        const QStringList args{QStringLiteral("tonvale"),
                               layout == QLatin1String("pad") ? QStringLiteral("Pad") : QString()};
        std::optional<Program> program = startProgram(
            args, DataFolders::fromEnvironment(QApplication::applicationDirPath()), messages);
        if (!program)
            return 1;
        program->window->show();
        QTabWidget* tabs = program->window->tabs();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            const QString name =
                QStringLiteral("%1-%2.png").arg(layout, tabs->tabText(i).toLower());
            program->window->grab().save(out.filePath(name));
        }
        finishProgram(*program, messages);
    }
    return 0;
}
