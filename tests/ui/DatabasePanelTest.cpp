// The Backup page's "Database" group: moving the dealer's tables between the user folder and
// a database from the window, what it refuses, and the status line that names the database,
// in both layouts.
#include "data/TuData.h"
#include "store/DatabaseSetting.h"
#include "store/TableBackend.h"
#include "tests/support/TestDatabase.h"
#include "tests/ui/WindowFixture.h"
#include "ui/BackupPage.h"
#include "ui/Notices.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kUnreachable = QStringLiteral("postgresql://clerk@127.0.0.1:1/tonvale");

// The window over a user folder with a store, TONVALE_DATABASE unset.
class DatabaseWindow {
public:
    explicit DatabaseWindow(bool pad) {
        f.addStore();
        f.openWindow(pad);
    }
    QWidget* page() const { return f.window->backup(); }
    QLineEdit* uriField() const { return child<QLineEdit>(page(), "DatabaseUri"); }
    QLabel* shown() const { return child<QLabel>(page(), "lblDatabase"); }
    QLabel* statusLabel() const { return child<QLabel>(f.window.get(), "DatabaseName"); }
    void useDatabase(const QString& uri) const {
        uriField()->setText(uri);
        child<QPushButton>(page(), "btnUseDatabase")->click();
    }
    void useFiles() const { child<QPushButton>(page(), "btnUseFiles")->click(); }
    QString kept() const { return store::folderDatabaseSetting(f.data->UsrPath); }
    bool settingsFileExists() const {
        return QFile::exists(store::folderSettingsPath(f.data->UsrPath));
    }
    int stores() const { return child<QComboBox>(f.window.get(), "StoreComboBox")->count(); }

    testsupport::DatabaseSetting noEnvironment{{}};
    WindowFixture f;
};

} // namespace

class DatabasePanelTest : public QObject {
    Q_OBJECT
private slots:
    void refusesWhatItCannotUseAndSavesNothing_data() { addLayoutRows(); }
    void refusesWhatItCannotUseAndSavesNothing();
    void movesTheTablesIntoADatabaseAndBack_data() { addLayoutRows(); }
    void movesTheTablesIntoADatabaseAndBack();
    void asksForUnsavedWorkFirst_data() { addLayoutRows(); }
    void asksForUnsavedWorkFirst();
    void leavesTheChoiceToTheEnvironmentWhenSet_data() { addLayoutRows(); }
    void leavesTheChoiceToTheEnvironmentWhenSet();
};

void DatabasePanelTest::refusesWhatItCannotUseAndSavesNothing() {
    QFETCH(bool, pad);
    DatabaseWindow w(pad);
    QVERIFY(w.statusLabel()->isHidden());
    QVERIFY(w.shown()->text().contains(userFolderFiles));
    QVERIFY(!child<QPushButton>(w.page(), "btnUseFiles")->isEnabled());

    const struct {
        QString uri;
        QString said;      // part of the message
        QString leftShown; // what the field shows afterwards
    } cases[] = {
        {QStringLiteral("postgresql://clerk:s3cret@dbhost/tonvale"), QStringLiteral("~/.pgpass"),
         QString()},
        {QStringLiteral("the office server"), QStringLiteral("PostgreSQL connection URI"),
         QStringLiteral("the office server")},
        {kUnreachable, QStringLiteral("127.0.0.1"), kUnreachable},
    };
    for (const auto& c : cases) {
        w.f.messages.shown.clear();
        w.useDatabase(c.uri);
        QCOMPARE(w.f.messages.shown.size(), 1);
        const QString message = w.f.messages.shown.first();
        QVERIFY2(message.contains(c.said), qPrintable(message));
        QVERIFY2(!message.contains(QStringLiteral("s3cret")), qPrintable(message));
        QCOMPARE(w.uriField()->text(), c.leftShown);
        QVERIFY(!w.settingsFileExists());
        QVERIFY(!w.f.data->Firm.inDatabase());
        QVERIFY(w.statusLabel()->isHidden());
    }
    QCOMPARE(w.stores(), 1);
}

void DatabasePanelTest::movesTheTablesIntoADatabaseAndBack() {
    QFETCH(bool, pad);
    TONVALE_NEED_TEST_DATABASE_QT();
    const testsupport::TestSchema schema;
    DatabaseWindow w(pad);
    const QString name = store::databaseName(schema.uri());

    w.f.messages.answer = true; // copy the folder's tables in
    w.useDatabase(schema.uri());
    QCOMPARE(w.f.messages.shown, QStringList{CopyTablesQuestion(name, userFolderFiles)});
    QCOMPARE(w.kept(), schema.uri());
    QVERIFY(w.f.data->Firm.inDatabase());
    QVERIFY(w.f.data->UFTRS.inDatabase());
    QVERIFY(schema.value(QStringLiteral("SELECT count(*) FROM firm")).toInt() > 0);
    QCOMPARE(w.stores(), 1);
    QVERIFY(!w.statusLabel()->isHidden());
    QCOMPARE(w.statusLabel()->text(), QStringLiteral("Database: ") + name);
    QCOMPARE(w.f.window->notice(), TablesMovedNotice(name));
    QVERIFY(w.shown()->text().contains(name));
    QCOMPARE(w.uriField()->text(), schema.uri());

    // The same database again changes nothing and says so.
    w.f.messages.shown.clear();
    w.useDatabase(schema.uri());
    QCOMPARE(w.f.messages.shown, QStringList{TablesAlreadyThereNotice(name)});

    // The next start works on the database too.
    w.f.restart(pad);
    QVERIFY(w.f.data->Firm.inDatabase());
    QCOMPARE(w.statusLabel()->text(), QStringLiteral("Database: ") + name);
    QCOMPARE(w.stores(), 1);

    // Back to the files, which are still there: nothing to copy, nothing asked.
    w.f.messages.shown.clear();
    w.useFiles();
    QCOMPARE(w.f.messages.shown, QStringList());
    QVERIFY(w.kept().isEmpty());
    QVERIFY(!w.f.data->Firm.inDatabase());
    QVERIFY(w.statusLabel()->isHidden());
    QVERIFY(w.shown()->text().contains(userFolderFiles));
    QCOMPARE(w.uriField()->text(), QString());
    QCOMPARE(w.stores(), 1);
}

void DatabasePanelTest::asksForUnsavedWorkFirst() {
    QFETCH(bool, pad);
    TONVALE_NEED_TEST_DATABASE_QT();
    const testsupport::TestSchema schema;
    DatabaseWindow w(pad);
    w.f.data->Firm.edit();
    w.f.messages.saveChoice = MessageBoxes::SaveChoice::Cancel;
    w.useDatabase(schema.uri());
    QCOMPARE(w.f.messages.asked.size(), 1);
    QVERIFY2(w.f.messages.asked.first().endsWith(QStringLiteral("before the tables move?")),
             qPrintable(w.f.messages.asked.first()));
    QVERIFY(w.f.data->Firm.editing());
    QVERIFY(!w.f.data->Firm.inDatabase());
    QVERIFY(w.kept().isEmpty());
    QCOMPARE(w.uriField()->text(), schema.uri()); // kept to try again

    w.f.messages.saveChoice = MessageBoxes::SaveChoice::Discard;
    w.f.messages.answer = false; // the database starts empty
    w.useDatabase(schema.uri());
    QVERIFY(w.f.data->Firm.inDatabase());
    QVERIFY(w.f.data->FirstTime);
    QCOMPARE(w.stores(), 0);
    QVERIFY(!child<QWidget>(w.f.window.get(), "FirstStoreForm")->isHidden());
}

void DatabasePanelTest::leavesTheChoiceToTheEnvironmentWhenSet() {
    QFETCH(bool, pad);
    TONVALE_NEED_TEST_DATABASE_QT();
    const testsupport::TestSchema schema;
    const testsupport::DatabaseSetting environment(schema.uri());
    WindowFixture f;
    f.openWindow(pad);
    QWidget* page = f.window->backup();
    QVERIFY(
        child<QLabel>(page, "lblDatabase")->text().contains(QStringLiteral("TONVALE_DATABASE")));
    for (const char* control : {"DatabaseUri", "btnUseDatabase", "btnUseFiles"})
        QVERIFY2(!child<QWidget>(page, control)->isEnabled(), control);
    QCOMPARE(child<QLabel>(f.window.get(), "DatabaseName")->text(),
             QStringLiteral("Database: ") + store::databaseName(schema.uri()));
    QVERIFY(!f.window->useDatabase({}));
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY(f.messages.shown.first().contains(QStringLiteral("TONVALE_DATABASE")));
    QVERIFY(f.data->Firm.inDatabase());
}

QTEST_MAIN(DatabasePanelTest)
#include "DatabasePanelTest.moc"
