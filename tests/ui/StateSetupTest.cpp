// The state setup: the state lists, the reporting rules written only while the state's row is
// edited, the Enter ring of the rates, "Save State Information" and the tablet's panel switch.
#include "data/FirmRoutines.h"
#include "ledger/Ledger.h"
#include "rules/ReportSelection.h"
#include "tests/support/FaultyDisk.h"
#include "tests/ui/WindowFixture.h"
#include "ui/FirmsPage.h"
#include "ui/Navigator.h"
#include "ui/StatePage.h"
#include "ui/Switch.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <optional>

namespace {

// Drives the state setup through its own widgets in the phone and tablet layouts and then checks
// the tables behind it. The helpers fill a fresh data module with a store, a licence and a sale
// before the window opens, then pick states and open the page as a user would. What the page shows
// is compared with the stored state row, which is looked up by state code so that no cursor moves.
// Saving is checked further, through a second data module over the same folders or after a
// restart, so a value that only reached memory would not pass.
const QString alabama = QStringLiteral("Alabama");
const QString georgia = QStringLiteral("Georgia");

// Picks the entry in a state list as the dealer does, closing its drop-down on it.
void chooseIn(QComboBox* list, const QString& stateName) {
    const int index = list->findText(stateName, Qt::MatchExactly);
    // A failed check here returns from this helper only, not from the calling test, which then
    // goes on with the list unmoved. The state name is printed so that the later failures can be
    // traced back to it.
    QVERIFY2(index >= 0, qPrintable(stateName));
    list->setCurrentIndex(index);
    // Setting the index in code does not emit activated, which Qt keeps for a choice by the user.
    // Without this line a handler tied to that signal would not run, and the page would keep the
    // former state.
    emit list->activated(index);
}

// The phone's "State" tab, or the tablet's panel beside the firm editor.
void showStateSetup(TMainForm& window) {
    if (window.arrangement() == TMainForm::Arrangement::Phone) {
        // The phone has six tabs, counted from 0: Start, Product, Orders, Backup, Firms and State,
        // so 5 is the last. A tab added or moved before it changes this number.
        window.tabs()->setCurrentIndex(5);
    } else {
        child<Switch>(window.firms(), "swSetupStateInfo")->setChecked(true);
        window.showFirmsTab();
    }
}

// Every column of the state's stored row, "name=value", read without moving a cursor.
QStringList storedState(TuData& data, const QString& stateID) {
    QStringList values;
    // Taking the column list from the table itself means a test that compares two of these lists
    // covers columns added later too, and a mismatch prints the name of the column that changed.
    for (const store::FieldDef& field : data.cStates.fields())
        values << field.name + QLatin1Char('=') +
                      data.cStates.lookup(QStringLiteral("STATEID"), stateID, field.name);
    return values;
}

QString storedField(TuData& data, const QString& stateID, const QString& field) {
    return data.cStates.lookup(QStringLiteral("STATEID"), stateID, field);
}

// A store in Alabama and, when licenceState is given, its licence there with the licensing
// office's contact data filled in.
const QStringList officeFields{QStringLiteral("FirmName"),  QStringLiteral("FirmAddress"),
                               QStringLiteral("FirmCity"),  QStringLiteral("FirmZipCode"),
                               QStringLiteral("FirmPhone"), QStringLiteral("FirmeMail")};
// The values pair with officeFields by position, both when the licence is filled in and when the
// saved state row is checked. An entry added to one list needs its partner at the same place in
// the other.
const QStringList officeValues{
    QStringLiteral("Fertilizer Section"), QStringLiteral("1445 Federal Drive"),
    QStringLiteral("Montgomery"),         QStringLiteral("36107"),
    QStringLiteral("334-240-7171"),       QStringLiteral("fertilizer@agi.example")};

// Leaves the firm table filtered to licences, and licenceState selected, when a licence is added.
// With an empty licenceState it stops after the store, with Alabama selected. Call it before the
// window opens, as the tests here do, so that the window starts on these rows.
void addStoreWithLicence(TuData& data, const QString& licenceState) {
    FirmRoutines& firms = data.firms;
    firms.SelectState(QStringLiteral("AL"));
    firms.AddStore(QStringLiteral("35630"));
    if (licenceState.isEmpty())
        return;
    firms.SelectState(licenceState);
    firms.AddLicenseFirm(QStringLiteral("009126"));
    firms.FilterFirms(LicenseFirm);
    // A licence row carries its state's code as its FirmID, so the code finds the row just added.
    // The row must be current before edit(), because the loop writes into whichever row the cursor
    // is on.
    QVERIFY(data.Firm.locate(QStringLiteral("FirmID"), licenceState));
    data.Firm.edit();
    for (int i = 0; i < officeFields.size(); ++i)
        data.Firm.field(officeFields.at(i)).setText(officeValues.at(i));
    data.Firm.post();
}

// A sale of 2.5 t in Florence, Alabama, on 10 July 2015, as the ledger records it.
void recordJulySale(TuData& data) {
    SaleInput sale;
    // The sale belongs to the current store, so addStoreWithLicence has to run first. The state's
    // reporting rule at this moment also decides the sale's period: under the rule the tests start
    // from, it lands in July 1 to July 31.
    sale.storeId = data.firms.CurrentStoreID;
    sale.date = QDate(2015, 7, 10);
    sale.zip = QStringLiteral("35630");
    sale.n = sale.p = sale.k = QStringLiteral("10");
    sale.tons = QStringLiteral("2.5");
    QVERIFY(Ledger(data).recordSale(sale).sale);
}

} // namespace

// Qt Test runs each slot once for every row of its _data partner, and each test builds its own
// WindowFixture. No test therefore sees the states, sales or messages of another, and their order
// does not matter.
class StateSetupTest : public QObject {
    Q_OBJECT
private slots:
    void stateListMovesTheSelectedState_data() { addLayoutRows(); }
    void stateListMovesTheSelectedState();
    void licenceListSelectsTheStateInTheOtherLists_data() { addLayoutRows(); }
    void licenceListSelectsTheStateInTheOtherLists();
    void reportingRulesAreWrittenOnlyWhileEditing_data();
    void reportingRulesAreWrittenOnlyWhileEditing();
    void enterMovesAlongTheRates_data() { addLayoutRows(); }
    void enterMovesAlongTheRates();
    void saveStateInformation_data();
    void saveStateInformation();
    void saveRefusesARateThatIsNotANumber_data() { addLayoutRows(); }
    void saveRefusesARateThatIsNotANumber();
    void tabletPanelFollowsTheSwitch();
    void aNewFrequencyAsksToMoveTheSalesItPlacesOtherwise_data();
    void aNewFrequencyAsksToMoveTheSalesItPlacesOtherwise();
    void aMoveThatFailsLeavesTheRuleAsItWas_data();
    void aMoveThatFailsLeavesTheRuleAsItWas();
};

void StateSetupTest::stateListMovesTheSelectedState() {
    QFETCH(bool, pad);
    WindowFixture f;
    addStoreWithLicence(*f.data, QStringLiteral("GA"));
    // A second licence gives the firm table another row to stand on. With Georgia's alone, the
    // later check that the cursor came to GA would hold even if choosing a state moved nothing.
    f.data->firms.SelectState(QStringLiteral("FL"));
    f.data->firms.AddLicenseFirm(QStringLiteral("000777"));
    f.openWindow(pad);
    StatePage* page = f.window->statePage();
    f.data->firms.FilterFirms(LicenseFirm);
    f.data->Firm.last();
    QCOMPARE(f.data->Firm.text(u"FirmID"), QStringLiteral("FL"));
    showStateSetup(*f.window);

    chooseIn(child<QComboBox>(page, "AllStatesTax"), georgia);
    QCOMPARE(f.data->cStates.text(u"STATEID"), QStringLiteral("GA"));
    QCOMPARE(child<QLabel>(page, "lblStateID")->text(), QStringLiteral("GA"));
    QCOMPARE(child<QComboBox>(page, "ReportBy")->currentIndex(),
             storedField(*f.data, "GA", "ReportBy").toInt());
    QCOMPARE(child<QLineEdit>(page, "TonFee")->text(), storedField(*f.data, "GA", "TONFEE"));
    // One choice has to reach four places: the state table's cursor, the page's own controls, the
    // licence list on the firms page and the firm table's cursor. The ZIP code's state is held in
    // a separate table and must stay where it was.
    QCOMPARE(child<QComboBox>(f.window->firms(), "AllStatesLicense")->currentText(), georgia);
    QCOMPARE(f.data->Firm.text(u"FirmID"), QStringLiteral("GA"));    // the licence in the state
    QCOMPARE(f.data->States.text(u"STATEID"), QStringLiteral("AL")); // still the ZIP's state

    // No licence in Alabama: the firm table stays on the Georgia licence.
    chooseIn(child<QComboBox>(page, "AllStatesTax"), alabama);
    QCOMPARE(f.data->cStates.text(u"STATEID"), QStringLiteral("AL"));
    QCOMPARE(child<QLabel>(page, "lblStateID")->text(), QStringLiteral("AL"));
    QCOMPARE(f.data->Firm.text(u"FirmID"), QStringLiteral("GA"));
    QVERIFY(f.messages.shown.isEmpty());
}

void StateSetupTest::licenceListSelectsTheStateInTheOtherLists() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.openWindow(pad);
    // Qt gives keyboard focus only inside the active window. Without this wait, the check that the
    // licence number edit has the focus could run before any widget has it.
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    FirmsPage* firms = f.window->firms();
    f.window->showFirmsTab();
    // As an insert in the licence view shows it.
    child<QWidget>(firms, "LicenseLayout")->setVisible(true);

    chooseIn(child<QComboBox>(firms, "AllStatesLicense"), georgia);
    StatePage* page = f.window->statePage();
    QCOMPARE(child<QComboBox>(page, "AllStatesTax")->currentText(), georgia);
    QCOMPARE(f.data->cStates.text(u"STATEID"), QStringLiteral("GA"));
    QCOMPARE(child<QLabel>(page, "lblStateID")->text(), QStringLiteral("GA"));
    QCOMPARE(child<QComboBox>(page, "ReportBy")->currentIndex(),
             storedField(*f.data, "GA", "ReportBy").toInt());
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(firms, "EditLicense"));
    QVERIFY(f.messages.shown.isEmpty());
}

// Each row names a control, the column it writes, the choice to make and the text expected in the
// table. The lists store their zero-based index, so March, the third month, is choice 2 and is
// stored as "2", while the switch stores the word "True".
void StateSetupTest::reportingRulesAreWrittenOnlyWhileEditing_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("stored");
    for (const bool pad : {false, true}) {
        const char* layout = pad ? "tablet" : "phone";
        QTest::addRow("%s: Quarterly", layout) << pad << "ReportBy"
                                               << "ReportBy" << 1 << "1";
        QTest::addRow("%s: beginning in March", layout) << pad << "cbBegMonth"
                                                        << "BegMonth" << 2 << "2";
        QTest::addRow("%s: by county", layout) << pad << "swByCounty"
                                               << "ByCounty" << 1 << "True";
    }
}

void StateSetupTest::reportingRulesAreWrittenOnlyWhileEditing() {
    QFETCH(bool, pad);
    QFETCH(QString, control);
    QFETCH(QString, field);
    QFETCH(int, choice);
    QFETCH(QString, stored);
    WindowFixture f;
    f.openWindow(pad);
    showStateSetup(*f.window);
    StatePage* page = f.window->statePage();
    chooseIn(child<QComboBox>(page, "AllStatesTax"), alabama);
    const QString before = storedField(*f.data, "AL", field);
    // The choice has to differ from what the row holds already. Otherwise the check that nothing
    // was written and the check that it was written would both pass without the page doing
    // anything.
    QVERIFY(before != stored);

    // The same name is looked up as both types, and the lookup of the wrong type gives null, so
    // one pointer tells which kind of control the row tests. The two lambdas hold these pointers
    // by reference, and therefore follow them when they are set again after the restart.
    auto* combo = page->findChild<QComboBox*>(control);
    auto* toggle = page->findChild<Switch*>(control);
    QVERIFY(combo || toggle);
    const auto shown = [&] { return combo ? combo->currentIndex() : int(toggle->isChecked()); };
    const auto choose = [&] {
        if (combo)
            combo->setCurrentIndex(choice);
        else
            toggle->setChecked(choice != 0);
    };

    // The first choice is made while the row is not being edited. It must neither put the table in
    // edit state nor change the stored value.
    choose();
    QVERIFY(!f.data->cStates.editing());
    QCOMPARE(storedField(*f.data, "AL", field), before);

    child<Navigator>(page, "BindNavigatorStates")->button(Navigator::Action::Edit)->click();
    QVERIFY(f.data->cStates.editing());
    QVERIFY(shown() != choice); // the page shows the row again, not the refused choice
    choose();
    child<Navigator>(page, "BindNavigatorStates")->button(Navigator::Action::Post)->click();
    QVERIFY(!f.data->cStates.editing());
    QCOMPARE(storedField(*f.data, "AL", field), stored);

    f.restart(pad);
    QCOMPARE(storedField(*f.data, "AL", field), stored);
    // The restart destroyed the former window with all its controls, so the page and both control
    // pointers have to be fetched again before use.
    page = f.window->statePage();
    // Going to Georgia and back makes the page load Alabama's row anew, so the value shown comes
    // from the stored row and not from how the window happened to open.
    chooseIn(child<QComboBox>(page, "AllStatesTax"), georgia);
    chooseIn(child<QComboBox>(page, "AllStatesTax"), alabama);
    combo = page->findChild<QComboBox*>(control);
    toggle = page->findChild<Switch*>(control);
    QCOMPARE(shown(), choice);
    QVERIFY(f.messages.shown.isEmpty());
}

void StateSetupTest::enterMovesAlongTheRates() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.openWindow(pad);
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    showStateSetup(*f.window);
    StatePage* page = f.window->statePage();
    // The first five steps close a ring: TonTax, TonFee, NTonTax, PTonTax, LimeFee and back to
    // TonTax. NTax lies outside it and leads in at LimeFee, and ValueTax keeps the focus.
    const struct {
        QLineEdit* from;
        QLineEdit* to;
    } steps[] = {{child<QLineEdit>(page, "TonTax"), child<QLineEdit>(page, "TonFee")},
                 {child<QLineEdit>(page, "TonFee"), child<QLineEdit>(page, "NTonTax")},
                 {child<QLineEdit>(page, "NTonTax"), child<QLineEdit>(page, "PTonTax")},
                 {child<QLineEdit>(page, "PTonTax"), child<QLineEdit>(page, "LimeFee")},
                 {child<QLineEdit>(page, "LimeFee"), child<QLineEdit>(page, "TonTax")},
                 {child<QLineEdit>(page, "NTax"), child<QLineEdit>(page, "LimeFee")},
                 {child<QLineEdit>(page, "ValueTax"), child<QLineEdit>(page, "ValueTax")}};
    for (const auto& step : steps) {
        step.from->setFocus();
        QCOMPARE(QApplication::focusWidget(), step.from);
        // Only the release of the key is sent, so the move has to hang on the release. A handler
        // changed to act on the press would fail here at the first step.
        QTest::keyRelease(step.from, Qt::Key_Return);
        QVERIFY2(QApplication::focusWidget() == step.to,
                 qPrintable(step.from->objectName() + " -> " +
                            QApplication::focusWidget()->objectName()));
    }
}

void StateSetupTest::saveStateInformation_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QString>("licenceState");
    QTest::addColumn<QString>("message"); // empty when the state is saved
    const QString noLicence = QStringLiteral("You must setup AL first!");
    for (const bool pad : {false, true}) {
        const char* layout = pad ? "tablet" : "phone";
        QTest::addRow("%s: no licence", layout) << pad << "" << noLicence;
        // A licence in Georgia must not count for Alabama. This row gives the same message as
        // having no licence at all, which shows that the check looks for the chosen state's own
        // licence.
        QTest::addRow("%s: licence in another state", layout) << pad << "GA" << noLicence;
        QTest::addRow("%s: saved", layout) << pad << "AL"
                                           << "";
    }
}

void StateSetupTest::saveStateInformation() {
    QFETCH(bool, pad);
    QFETCH(QString, licenceState);
    QFETCH(QString, message);
    WindowFixture f;
    addStoreWithLicence(*f.data, licenceState);
    f.openWindow(pad);
    showStateSetup(*f.window);
    StatePage* page = f.window->statePage();
    chooseIn(child<QComboBox>(page, "AllStatesTax"), alabama);
    // The whole row is kept, not just the columns typed below, so that a refused save which
    // touched any column of the state is noticed.
    const QStringList before = storedState(*f.data, "AL");

    const struct {
        QLineEdit* edit;
        const char* field;
        const char* text;
    } rates[] = {{child<QLineEdit>(page, "TonTax"), "TONTAX", "3.5"},
                 {child<QLineEdit>(page, "TonFee"), "TONFEE", "1.25"},
                 {child<QLineEdit>(page, "NTonTax"), "NTONTAX", "0.5"},
                 {child<QLineEdit>(page, "PTonTax"), "PTONTAX", "0.75"},
                 {child<QLineEdit>(page, "LimeFee"), "LIMEFEE", "0.1"}};
    for (const auto& r : rates)
        r.edit->setText(QString::fromLatin1(r.text));
    // The rules as shown are saved too, though the row was not put in edit state for them.
    child<QComboBox>(page, "ReportBy")->setCurrentIndex(1);
    child<QComboBox>(page, "cbBegMonth")->setCurrentIndex(0);
    child<QPushButton>(page, "SaveStateInformation")->click();

    QVERIFY(!f.data->cStates.editing());
    // Checked before the outcomes part, because the firm table is left on the licences whether the
    // state was saved or refused.
    QCOMPARE(f.data->firms.CurrentFirmType, int(LicenseFirm));
    if (!message.isEmpty()) {
        QCOMPARE(f.messages.shown, QStringList{message});
        QCOMPARE(storedState(*f.data, "AL"), before);
        return;
    }
    QVERIFY(f.messages.shown.isEmpty());
    QCOMPARE(f.window->notice(),
             QStringLiteral("Saved the rates, reporting rules and licence office of Alabama."));
    // The rates, rules and licensing office are in the user's states file at once: another
    // program reads them while the window is open, and they are there after a restart.
    for (int run = 0; run < 2; ++run) {
        // A data module of its own reads the files afresh and shares no memory with the window's.
        // In the first round the window is still open; the second comes after the restart and
        // shows that closing and reopening did not undo the save.
        TuData other(DataFolders{f.data->AppPath, f.data->UsrPath});
        for (const auto& r : rates)
            QCOMPARE(storedField(other, "AL", r.field), QString::fromLatin1(r.text));
        QCOMPARE(storedField(other, "AL", "ReportBy"), QStringLiteral("1"));
        QCOMPARE(storedField(other, "AL", "BegMonth"), QStringLiteral("0"));
        for (int i = 0; i < officeFields.size(); ++i)
            QCOMPARE(storedField(other, "AL", officeFields.at(i)), officeValues.at(i));
        if (run == 0)
            f.restart(pad);
    }
}

void StateSetupTest::saveRefusesARateThatIsNotANumber() {
    QFETCH(bool, pad);
    WindowFixture f;
    // The licence is present, so the single message below cannot be the one about a missing
    // licence and must come from the rate.
    addStoreWithLicence(*f.data, QStringLiteral("AL"));
    f.openWindow(pad);
    StatePage* page = f.window->statePage();
    chooseIn(child<QComboBox>(page, "AllStatesTax"), alabama);
    const QStringList before = storedState(*f.data, "AL");

    // A good rate is typed beside the bad one. The save takes all rates or none: 1.5 must not
    // reach the row when "a lot" is refused, which the comparison of the whole row shows.
    child<QLineEdit>(page, "TonTax")->setText(QStringLiteral("1.5"));
    child<QLineEdit>(page, "LimeFee")->setText(QStringLiteral("a lot"));
    child<QPushButton>(page, "SaveStateInformation")->click();
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY(!f.data->cStates.editing());
    QCOMPARE(storedState(*f.data, "AL"), before);
}

void StateSetupTest::tabletPanelFollowsTheSwitch() {
    WindowFixture f;
    f.openWindow(true);
    f.window->showFirmsTab();
    StatePage* page = f.window->statePage();
    Switch* setup = child<Switch>(f.window->firms(), "swSetupStateInfo");
    QVERIFY(setup->isVisible());
    QVERIFY(!page->isVisible());
    // The panel starts hidden, so the round on, off, on covers showing it, hiding it and showing
    // it a second time.
    for (const bool on : {true, false, true}) {
        setup->setChecked(on);
        QCOMPARE(page->isVisible(), on);
    }
}

QTEST_MAIN(StateSetupTest)
void StateSetupTest::aNewFrequencyAsksToMoveTheSalesItPlacesOtherwise_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<bool>("move");
    QTest::newRow("phone, moved") << false << true;
    QTest::newRow("tablet, kept") << true << false;
}

void StateSetupTest::aNewFrequencyAsksToMoveTheSalesItPlacesOtherwise() {
    QFETCH(bool, pad);
    QFETCH(bool, move);
    WindowFixture f;
    addStoreWithLicence(*f.data, QStringLiteral("AL"));
    recordJulySale(*f.data);
    f.openWindow(pad);
    showStateSetup(*f.window);
    StatePage* page = f.window->statePage();
    chooseIn(child<QComboBox>(page, "AllStatesTax"), alabama);
    // The recorder gives this answer to the question that the save asks, so it has to be set
    // before the click.
    f.messages.answer = move;
    child<QComboBox>(page, "ReportBy")->setCurrentIndex(1); // quarterly
    child<QPushButton>(page, "SaveStateInformation")->click();

    QVERIFY(!f.messages.shown.isEmpty());
    QCOMPARE(f.messages.shown.first(),
             QStringLiteral("1 sale of AL is stored in 1 period whose months the new rule names "
                            "otherwise:\n"
                            "  0S1001 in AL  Jul 1, 2015 - Jul 31, 2015: 1 sale\n"
                            "Move the 1 sale with a date, in periods not reported, into the new "
                            "rule's periods? No keeps every sale in the period it was recorded "
                            "in."));
    // Both answers keep the new rule. The answer decides only where the sale recorded earlier ends
    // up: the quarter July to September after Yes, July alone after No.
    QCOMPARE(storedField(*f.data, "AL", QStringLiteral("ReportBy")), QStringLiteral("1"));
    const QString july = QStringLiteral("0S1001 in AL  Jul 1, 2015 - Jul 31, 2015");
    const QString quarter = QStringLiteral("0S1001 in AL  Jul 1, 2015 - Sep 30, 2015");
    // Gives -1 when the text names no period, so a period that cannot be found is not mistaken for
    // one that is found and holds 0 sales.
    const auto salesOf = [&](const QString& text) {
        const std::optional<Period> period = PeriodOfText(*f.data, text);
        return period ? Ledger(*f.data).sales(*period).table().recordCount() : -1;
    };
    if (move) {
        // value(1) gives an empty text when there is no second message, so a missing report fails
        // the comparison instead of reading past the end of the list.
        QCOMPARE(f.messages.shown.value(1),
                 QStringLiteral("Moved 1 sale into the new rule's periods:\n  ") + quarter +
                     QStringLiteral(": 1 sale"));
        QCOMPARE(salesOf(quarter), 1);
        QCOMPARE(salesOf(july), 0);
    } else {
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(salesOf(july), 1);
        QCOMPARE(salesOf(quarter), 0);
    }
}

void StateSetupTest::aMoveThatFailsLeavesTheRuleAsItWas_data() {
    QTest::addColumn<bool>("conflict");
    QTest::newRow("a full disk") << false;
    QTest::newRow("a sale changed by another program") << true;
}

// Yes to the question, and the move cannot be written: the new rule is not kept either.
void StateSetupTest::aMoveThatFailsLeavesTheRuleAsItWas() {
    QFETCH(bool, conflict);
    WindowFixture f;
    addStoreWithLicence(*f.data, QStringLiteral("AL"));
    recordJulySale(*f.data);
    f.openWindow(false);
    // The window must have read the sales before the other program changes them. Read afterwards,
    // they would already hold the change and there would be no conflict to refuse.
    f.data->UFTRS.readRows();
    showStateSetup(*f.window);
    StatePage* page = f.window->statePage();
    chooseIn(child<QComboBox>(page, "AllStatesTax"), alabama);
    f.messages.answer = true;
    child<QComboBox>(page, "ReportBy")->setCurrentIndex(1); // quarterly

    // Held outside the branch so that the fault lasts through the click, and dropped right after
    // it, before the files are read again. It stays empty in the conflict row.
    std::optional<testing_tables::FaultyDisk> disk;
    if (conflict) {
        TuData other(DataFolders::under(f.sharedParent(), f.userParent()));
        QVERIFY(other.UFTRS.locate(QStringLiteral("SALEDATE"), QStringLiteral("20150710")));
        other.UFTRS.edit();
        other.UFTRS.field(u"QUANTITY").setText(QStringLiteral("000003000"));
        other.UFTRS.post();
        other.UFTRS.saveToFile();
    } else {
        disk.emplace();
        // Only the sales file fails, at its first write, while the states file could still be
        // written. The later check that no STATES.CDS exists therefore shows that the rule was
        // held back because the move failed.
        disk->onlyFiles("UFTRS.CDS");
        disk->failAfterWrites(0);
    }
    child<QPushButton>(page, "SaveStateInformation")->click();
    disk.reset();

    QCOMPARE(f.messages.shown.size(), 2); // the question, then why nothing was saved
    QVERIFY2(f.messages.shown.last().startsWith(
                 QStringLiteral("The sales of AL were not moved, and its rule stays as it was: ")),
             qPrintable(f.messages.shown.last()));
    QVERIFY(f.messages.shown.last().endsWith(QStringLiteral("Nothing was saved.")));
    // The old rule is checked in three places: the open table, the list on the page, and the files
    // as a fresh data module reads them. The new rule left in any one would disagree with the
    // period that still holds the sale.
    QCOMPARE(storedField(*f.data, "AL", QStringLiteral("ReportBy")), QStringLiteral("0"));
    QCOMPARE(child<QComboBox>(page, "ReportBy")->currentIndex(), 0);
    QVERIFY(!QFileInfo::exists(f.data->UsrPath + QStringLiteral("STATES.CDS")));
    TuData after(DataFolders::under(f.sharedParent(), f.userParent()));
    QCOMPARE(storedField(after, "AL", QStringLiteral("ReportBy")), QStringLiteral("0"));
    const std::optional<Period> july =
        PeriodOfText(after, QStringLiteral("0S1001 in AL  Jul 1, 2015 - Jul 31, 2015"));
    QVERIFY(july);
    QCOMPARE(Ledger(after).sales(*july).table().recordCount(), 1);
}

#include "StateSetupTest.moc"
