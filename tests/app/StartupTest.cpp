/*
 * Starts the whole program inside the test process and checks what a user meets at its start, at a
 * switch of layout and at its end. startProgram takes the argument list, the data folders and a
 * recorder of messages, and gives no Program when a reference file is missing. Where it gives one,
 * the test examines the window or the data and ends with finishProgram, which returns false when a
 * table could not be saved. The test functions share one temporary user folder, while the folder
 * of reference files is passed in by each of them.
 */
#include "app/Startup.h"

#include "tests/app/RecordedMessages.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void layoutFollowsTheFirstArgument_data();
    void layoutFollowsTheFirstArgument();
    void missingReferenceFileShowsOneMessageAndNoWindow();
    void unsavedTableIsReportedAtTheEnd();
    void theViewMenuSwitchesTheLayout();

private:
    DataFolders folders(const QString& shared) const {
        return DataFolders::under(shared, m_user.path());
    }
    QTemporaryDir m_user;
};

// The argument list begins with the program name, so the layout is decided at index 1. The match
// is exact: "pad" and a "Pad" at index 2 both leave the phone layout.
void StartupTest::layoutFollowsTheFirstArgument_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("size");
    QTest::newRow("no argument") << QStringList{"tonvale"} << "PhoneForm" << QSize(342, 600);
    QTest::newRow("Pad") << QStringList{"tonvale", "Pad"} << "PadForm" << QSize(1024, 680);
    QTest::newRow("pad in lower case")
        << QStringList{"tonvale", "pad"} << "PhoneForm" << QSize(342, 600);
    QTest::newRow("Pad as second argument")
        << QStringList{"tonvale", "x", "Pad"} << "PhoneForm" << QSize(342, 600);
}

void StartupTest::layoutFollowsTheFirstArgument() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, window);
    QFETCH(QSize, size);
    RecordedMessages messages;
    std::optional<Program> program =
        startProgram(arguments, folders(QStringLiteral(TONVALE_TEST_SHARE_DIR)), messages);
    QVERIFY(program);
    QCOMPARE(program->window->objectName(), window);
    QCOMPARE(program->window->windowTitle(), QStringLiteral("Tonvale Beta 1.7"));
    // The designed size, within the screen's room (less room for a title bar).
    const QSize room = program->window->screen()->availableGeometry().size() - QSize(0, 32);
    // boundedTo takes the smaller width and the smaller height. With 800 x 600 available the room
    // is 800 x 568, so the 1024 x 680 window is expected at 800 x 568 and the 342 x 600 one at 342
    // x 568.
    QCOMPARE(program->window->size(), size.boundedTo(room));
    QVERIFY(finishProgram(*program, messages));
    QVERIFY(messages.shown.isEmpty());
}

void StartupTest::missingReferenceFileShowsOneMessageAndNoWindow() {
    QTemporaryDir shared;
    const QString appPath = shared.path() + QStringLiteral("/Marrowby/TonvaleMobile/");
    QVERIFY(QDir().mkpath(appPath));
    const QDir built(QStringLiteral(TONVALE_TEST_SHARE_DIR "/Marrowby/TonvaleMobile"));
    // Everything but COUNTIES.CDS is copied, so the one message can have no other cause than that
    // file.
    for (const QString& name : built.entryList(QDir::Files)) {
        if (name != QLatin1String("COUNTIES.CDS"))
            QVERIFY(QFile::copy(built.filePath(name), appPath + name));
    }
    RecordedMessages messages;
    std::optional<Program> program =
        startProgram({QStringLiteral("tonvale")}, folders(shared.path()), messages);
    QVERIFY(!program);
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY2(messages.shown.front().contains(appPath + QStringLiteral("COUNTIES.CDS")),
             qPrintable(messages.shown.front()));
}

void StartupTest::unsavedTableIsReportedAtTheEnd() {
    RecordedMessages messages;
    std::optional<Program> program = startProgram(
        {QStringLiteral("tonvale")}, folders(QStringLiteral(TONVALE_TEST_SHARE_DIR)), messages);
    QVERIFY(program);
    TuData& data = *program->data;
    data.Firm.append();
    data.Firm.field(u"FirmName").setText(QStringLiteral("Unsaved"));
    data.Firm.post();
    // The table is pointed at a folder that does not exist after the record is posted, so the
    // failure comes when finishProgram saves.
    data.Firm.setFileName(m_user.filePath(QStringLiteral("no/such/folder/Firm.CDS")));
    QVERIFY(!finishProgram(*program, messages));
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY(messages.shown.front().contains(QStringLiteral("no/such/folder/Firm.CDS")));
}

// View > Tablet Layout shows the same data in the tablet layout, and back; a sale typed and
// not saved is asked about first, and Cancel keeps the window as it is.
void StartupTest::theViewMenuSwitchesTheLayout() {
    RecordedMessages messages;
    std::optional<Program> program = startProgram(
        {QStringLiteral("tonvale")}, folders(QStringLiteral(TONVALE_TEST_SHARE_DIR)), messages);
    QVERIFY(program);
    FollowLayoutChoice(*program, messages);
    program->window->show();
    // The action is looked up in program->window at each call, so the helper works with whichever
    // window the program holds by then. Events queued by the trigger are handled before the checks
    // that follow.
    const auto choose = [&](const char* action) {
        program->window->findChild<QAction*>(QString::fromLatin1(action))->trigger();
        QCoreApplication::processEvents();
    };
    program->window->findChild<QLineEdit*>(QStringLiteral("Quantity"))
        ->setText(QStringLiteral("2"));
    messages.saveChoice = MessageBoxes::SaveChoice::Cancel;
    choose("actionTablet");
    QCOMPARE(program->window->arrangement(), TMainForm::Arrangement::Phone);
    QCOMPARE(messages.asked.size(), 1);
    messages.saveChoice = MessageBoxes::SaveChoice::Discard;
    choose("actionTablet");
    QCOMPARE(program->window->arrangement(), TMainForm::Arrangement::Pad);
    QVERIFY(program->window->isVisible());
    QVERIFY(program->window->findChild<QAction*>(QStringLiteral("actionTablet"))->isChecked());
    choose("actionPhone");
    QCOMPARE(program->window->arrangement(), TMainForm::Arrangement::Phone);
    QVERIFY(finishProgram(*program, messages));
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included here,
// after the class.
QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
