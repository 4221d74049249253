// The catalogue panel: its filters, find by code, Done and Clear, the grade range check and a
// sale of a catalogue product.
#include "tests/ui/WindowFixture.h"
#include "ui/CataloguePanel.h"
#include "ui/ProductPage.h"
#include "ui/StartPage.h"
#include "ui/Switch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

// Drives the application window through its named child widgets and checks what comes out in
// widget texts, recorded messages and table rows. Each test builds its own CatalogueWindow, so no
// filter, message or saved row carries over from one to the next. A code typed into the catalogue
// fills the product entry, Done or Clear closes the panel, and Submit writes the sale to UFTRS. Qt
// Test pairs a slot with the one of the same name ending in _data and runs it once per row.
class CatalogueTest : public QObject {
    Q_OBJECT
private slots:
    void codeMatchesWithOrWithoutLeadingZeros();
    void filtersFollowTheRadioButtons_data();
    void filtersFollowTheRadioButtons();
    void agGatewaySwitchResetsTheFilters();
    // The rows must supply a bool column called pad, because the test fetches it by that name and
    // passes it to the window.
    void findCodeFillsTheEntry_data() { addLayoutRows(); }
    void findCodeFillsTheEntry();
    void unknownCodeIsReported();
    void catalogueProductIsSaved_data() { addLayoutRows(); }
    void catalogueProductIsSaved();
    void doneWithoutCodeGoesBackToCustomMix();
    void clearGoesBackToCustomMix();
    void gradeRangeCheck_data();
    void gradeRangeCheck();
};

namespace {

// One row for FertDef. In form, 2 is what DryFilter selects and 3 what LiquidFilter selects; lowN
// and highN bound the N grade a user may enter for the material.
struct Material {
    int code;
    const char* name;
    double n, p, k;
    int form;
    double lowN, highN;
};

// The filter tests expect these names in this order, after a MIXED FERTILIZER entry that is not
// added here. The grades make the nutrient filters differ: N keeps three rows, P only 10-34-0 and
// K only 0-0-60. Changing a row means changing the expected lists too.
const Material materials[] = {
    {5, "UREA 46-0-0", 46, 0, 0, 2, 45, 46},
    {12, "AMMONIUM POLYPHOSPHATE 10-34-0", 10, 34, 0, 3, 9, 11},
    {30, "MURIATE OF POTASH 0-0-60", 0, 0, 60, 2, 0, 0},
    {40, "UAN SOLUTION 28-0-0", 28, 0, 0, 3, 27, 32},
};

void addMaterials(TuData& data) {
    for (const Material& m : materials) {
        data.FertDef().append();
        data.FertDef().field(u"FERTCODE").setInt(m.code);
        data.FertDef().field(u"FERTNAME").setText(QString::fromLatin1(m.name));
        data.FertDef().field(u"FERT_N").setDouble(m.n);
        data.FertDef().field(u"FERT_P").setDouble(m.p);
        data.FertDef().field(u"FERT_K").setDouble(m.k);
        data.FertDef().field(u"FORM").setInt(m.form);
        data.FertDef().field(u"LowN").setDouble(m.lowN);
        data.FertDef().field(u"HighN").setDouble(m.highN);
        for (const char16_t* f : {u"LowP", u"LowK"})
            data.FertDef().field(f).setDouble(0);
        for (const char16_t* f : {u"HighP", u"HighK"})
            data.FertDef().field(f).setDouble(100);
        data.FertDef().post();
    }
    data.AgProduct().append();
    data.AgProduct().field(u"FERTCODE").setInt(5);
    data.AgProduct().field(u"FERTNAME").setText(QStringLiteral("Brand Urea 46"));
    data.AgProduct().field(u"FERT_N").setDouble(46);
    data.AgProduct().field(u"FORM").setInt(2);
    data.AgProduct().post();
}

// Returns the item texts in list order, so one comparison checks both content and order. An empty
// combo gives an empty list.
QStringList listed(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// A window with the extra materials, its product switched to the catalogue.
struct CatalogueWindow : WindowFixture {
    // The rows go in before the window opens, and the page pointers are fetched only once it is
    // open. Turning Mixed off comes last and brings up the catalogue panel.
    explicit CatalogueWindow(bool pad = false) {
        addMaterials(*data);
        addStore();
        openWindow(pad);
        product = window->product();
        catalogue = window->catalogue();
        child<Switch>(product, "Mixed")->setChecked(false);
    }
    // Only the key release is sent. QLineEdit emits returnPressed on the press, so the search
    // exercised here has to react to the release itself.
    void findCode(const QString& code) {
        child<QLineEdit>(catalogue, "FindCode")->setText(code);
        QTest::keyRelease(child<QLineEdit>(catalogue, "FindCode"), Qt::Key_Return);
    }
    // Both pointers are borrowed from the window and are valid only as long as it lives.
    ProductPage* product;
    CataloguePanel* catalogue;
};

} // namespace

// The column clicked holds radio button names in click order, which matters because the filter
// text depends on it.
void CatalogueTest::filtersFollowTheRadioButtons_data() {
    QTest::addColumn<QStringList>("clicked");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("names");
    const QStringList everything{"MIXED FERTILIZER", "UREA 46-0-0",
                                 "AMMONIUM POLYPHOSPHATE 10-34-0", "MURIATE OF POTASH 0-0-60",
                                 "UAN SOLUTION 28-0-0"};
    QTest::newRow("nothing") << QStringList{} << "" << everything;
    // This row and the next click the same pair in opposite orders. The terms follow the order of
    // the clicks, while the resulting list is the same.
    QTest::newRow("dry then N") << QStringList{"DryFilter", "NFilter"}
                                << "[FORM] = 2 and [FERT_N] > 0" << QStringList{"UREA 46-0-0"};
    QTest::newRow("N then dry") << QStringList{"NFilter", "DryFilter"}
                                << "[FERT_N] > 0 and [FORM] = 2" << QStringList{"UREA 46-0-0"};
    // P replaces N because the nutrient buttons exclude each other, but the form term stays in
    // front. FORM 3 leaves two materials, and FERT_P above 0 leaves only 10-34-0.
    QTest::newRow("liquid, N, then P")
        << QStringList{"LiquidFilter", "NFilter", "PFilter"} << "[FORM] = 3 and [FERT_P] > 0"
        << QStringList{"AMMONIUM POLYPHOSPHATE 10-34-0"};
    QTest::newRow("K") << QStringList{"KFilter"} << "[FERT_K] > 0"
                       << QStringList{"MURIATE OF POTASH 0-0-60"};
    // Going back to all forms drops just the form term. The N term remains and keeps the grades
    // 46, 10 and 28.
    QTest::newRow("liquid then all forms")
        << QStringList{"LiquidFilter", "NFilter", "AllFormFilter"} << "[FERT_N] > 0"
        << QStringList{"UREA 46-0-0", "AMMONIUM POLYPHOSPHATE 10-34-0", "UAN SOLUTION 28-0-0"};
    // With both groups back at all, the filter must be an empty string again, with no leftover
    // "and".
    QTest::newRow("back to all in both")
        << QStringList{"DryFilter", "NFilter", "ALLFilter", "AllFormFilter"} << "" << everything;
}

void CatalogueTest::filtersFollowTheRadioButtons() {
    QFETCH(QStringList, clicked);
    QFETCH(QString, filter);
    QFETCH(QStringList, names);
    CatalogueWindow w;
    for (const QString& name : clicked)
        w.catalogue->findChild<QRadioButton*>(name)->setChecked(true);
    QCOMPARE(w.data->FertDef().filter(), filter);
    QCOMPARE(listed(child<QComboBox>(w.catalogue, "FertDefCombo")), names);
    QCOMPARE(child<QComboBox>(w.catalogue, "FertDefCombo")->currentIndex(), 0);
    QVERIFY(w.messages.shown.isEmpty());
}

void CatalogueTest::agGatewaySwitchResetsTheFilters() {
    CatalogueWindow w;
    child<QRadioButton>(w.catalogue, "DryFilter")->setChecked(true);
    child<QRadioButton>(w.catalogue, "NFilter")->setChecked(true);
    child<QLineEdit>(w.catalogue, "FindCode")->setText(QStringLiteral("5"));
    child<QLineEdit>(w.catalogue, "FertCode")->setText(QStringLiteral("5"));
    child<Switch>(w.catalogue, "SwAgGateway")->setChecked(true);
    QVERIFY(child<QRadioButton>(w.catalogue, "ALLFilter")->isChecked());
    QVERIFY(child<QRadioButton>(w.catalogue, "AllFormFilter")->isChecked());
    QCOMPARE(child<QLineEdit>(w.catalogue, "FindCode")->text(), QString());
    QCOMPARE(child<QLineEdit>(w.catalogue, "FertCode")->text(), QString());
    QCOMPARE(w.data->FertDef().filter(), QString());
    QCOMPARE(listed(child<QComboBox>(w.catalogue, "FertDefCombo")), QStringList{"Brand Urea 46"});

    // Find by code searches the materials and leaves the product list without a choice.
    w.findCode(QStringLiteral("12"));
    QCOMPARE(child<QLineEdit>(w.product, "P")->text(), QStringLiteral("34"));
    QCOMPARE(child<QComboBox>(w.catalogue, "FertDefCombo")->currentIndex(), -1);

    // With the custom mix the list holds one item.
    child<Switch>(w.product, "Mixed")->setChecked(true);
    w.catalogue->fillList();
    QCOMPARE(listed(child<QComboBox>(w.catalogue, "FertDefCombo")),
             QStringList{"MIXED FERTILIZER"});
}

void CatalogueTest::findCodeFillsTheEntry() {
    QFETCH(bool, pad);
    CatalogueWindow w(pad);
    QVERIFY(!w.catalogue->isHidden());
    // Urea has form 2, so the liquid filter hides it. Finding code 5 must therefore return the
    // form filter to all before urea can be selected in the list.
    child<QRadioButton>(w.catalogue, "LiquidFilter")->setChecked(true);
    w.findCode(QStringLiteral("5"));
    QVERIFY(child<QRadioButton>(w.catalogue, "AllFormFilter")->isChecked());
    QCOMPARE(child<QLineEdit>(w.product, "N")->text(), QStringLiteral("46"));
    QCOMPARE(child<QLineEdit>(w.product, "P")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLineEdit>(w.catalogue, "FertCode")->text(), QStringLiteral("5"));
    // The container choice follows the form: 2 gives Bulk here, and 3 gives Liquid for the UAN
    // solution further down.
    QCOMPARE(child<QComboBox>(w.product, "BagBlkLiq")->currentText(), QStringLiteral("Bulk"));
    QCOMPARE(child<QComboBox>(w.catalogue, "FertDefCombo")->currentText(),
             QStringLiteral("UREA 46-0-0"));

    child<QComboBox>(w.catalogue, "FertDefCombo")
        ->setCurrentIndex(child<QComboBox>(w.catalogue, "FertDefCombo")
                              ->findText(QStringLiteral("UAN SOLUTION 28-0-0")));
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the signal is sent by hand to stand for a click.
    emit child<QComboBox>(w.catalogue, "FertDefCombo")
        ->activated(child<QComboBox>(w.catalogue, "FertDefCombo")->currentIndex());
    QCOMPARE(child<QLineEdit>(w.product, "N")->text(), QStringLiteral("28"));
    QCOMPARE(child<QLineEdit>(w.catalogue, "FertCode")->text(), QStringLiteral("40"));
    QCOMPARE(child<QComboBox>(w.product, "BagBlkLiq")->currentText(), QStringLiteral("Liquid"));
    QVERIFY(w.messages.shown.isEmpty());
}

void CatalogueTest::unknownCodeIsReported() {
    CatalogueWindow w;
    w.findCode(QStringLiteral("999"));
    QCOMPARE(w.messages.shown, QStringList{QStringLiteral("Material not found for Code = 999")});
    // A failed search also empties the field, so the code has to be typed again before the next
    // attempt.
    QCOMPARE(child<QLineEdit>(w.catalogue, "FindCode")->text(), QString());
    w.messages.shown.clear();
    child<QLineEdit>(w.catalogue, "FindCode")->setText(QStringLiteral("998"));
    // The action inside the field is a second way to search, and it reports an unknown code just
    // as Enter does.
    child<QAction>(w.catalogue, "SearchEditButton2")->trigger();
    QCOMPARE(w.messages.shown, QStringList{QStringLiteral("Material not found for Code = 998")});
    w.messages.shown.clear();
    child<QLineEdit>(w.catalogue, "FindCode")->setText(QStringLiteral("5"));
    child<QAction>(w.catalogue, "SearchEditButton2")->trigger();
    QCOMPARE(w.messages.shown, QStringList());
    QCOMPARE(child<QLineEdit>(w.product, "N")->text(),
             QString()); // only Enter or the list fills the entry
}

void CatalogueTest::codeMatchesWithOrWithoutLeadingZeros() {
    for (const char* typed : {"005", "5"}) {
        CatalogueWindow w;
        child<QLineEdit>(w.catalogue, "FindCode")->setText(QString::fromLatin1(typed));
        // The action and Enter are both tried with the same text, so each has to accept the padded
        // and the plain form.
        child<QAction>(w.catalogue, "SearchEditButton2")->trigger();
        w.findCode(QString::fromLatin1(typed));
        QCOMPARE(w.messages.shown, QStringList());
        // The field shows the material's own code, not the typed text: 005 also ends up as 5.
        QCOMPARE(child<QLineEdit>(w.catalogue, "FertCode")->text(), QStringLiteral("5"));
    }
    CatalogueWindow w;
    // No material added here has code 0, yet 000 must not be reported as missing, unlike 999.
    child<QLineEdit>(w.catalogue, "FindCode")->setText(QStringLiteral("000"));
    child<QAction>(w.catalogue, "SearchEditButton2")->trigger();
    QCOMPARE(w.messages.shown, QStringList());
}

void CatalogueTest::catalogueProductIsSaved() {
    QFETCH(bool, pad);
    CatalogueWindow w(pad);
    w.findCode(QStringLiteral("5"));
    // Done with a code found keeps the catalogue product: its code and name go to the labels and
    // Mixed stays off.
    child<QPushButton>(w.catalogue, "DoneCodeButton")->click();
    QVERIFY(w.catalogue->isHidden());
    QCOMPARE(child<QLabel>(w.product, "lblTheCode")->text(), QStringLiteral("5"));
    QCOMPARE(child<QLabel>(w.product, "lblProduct")->text(), QStringLiteral("UREA 46-0-0"));
    QVERIFY(!child<Switch>(w.product, "Mixed")->isChecked());
    QVERIFY(child<QPushButton>(w.product, "btnFavorite")->isHidden());
    child<QLineEdit>(w.product, "Quantity")->setText(QStringLiteral("3"));
    // setText does not emit editingFinished, so the step that normally follows leaving the field
    // is called directly before Submit.
    w.product->QuantityExit();
    child<QPushButton>(w.product, "Submit")->click();
    QCOMPARE(w.messages.shown, QStringList());
    // locate also moves to the row it finds, and the reads below depend on that position.
    QVERIFY(w.data->UFTRS.locate(QStringLiteral("GRADE"), QStringLiteral("46-0-0")));
    // The saved code is padded to three digits, although the label showed plain 5.
    QCOMPARE(w.data->UFTRS.text(u"FERTCODE"), QStringLiteral("005"));
    QCOMPARE(w.data->UFTRS.text(u"CUSTOMMIX"), QStringLiteral("1"));
    QCOMPARE(w.data->UFTRS.text(u"CONTAINER"), QStringLiteral("2"));
    // N is stored as ten times the grade: 46 becomes 460.
    QCOMPARE(w.data->UFTRS.text(u"N"), QStringLiteral("460"));
    // The sale resets the entry to a custom mix.
    QVERIFY(child<Switch>(w.product, "Mixed")->isChecked());
    QCOMPARE(child<QLabel>(w.product, "lblTheCode")->text(), QStringLiteral("000"));
}

void CatalogueTest::doneWithoutCodeGoesBackToCustomMix() {
    CatalogueWindow w;
    child<QPushButton>(w.catalogue, "DoneCodeButton")->click();
    QVERIFY(child<Switch>(w.product, "Mixed")->isChecked());
    // Done without a code leaves a single 0 here, while Clear and a completed sale leave 000.
    QCOMPARE(child<QLabel>(w.product, "lblTheCode")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLabel>(w.product, "lblProduct")->text(), QStringLiteral("Mixed Fertilizer"));
    QVERIFY(w.catalogue->isHidden());
}

void CatalogueTest::clearGoesBackToCustomMix() {
    CatalogueWindow w;
    // A material is loaded first, so the empty N further down shows that Clear removed the 46.
    w.findCode(QStringLiteral("5"));
    child<QPushButton>(w.catalogue, "ClearCodeButton")->click();
    QVERIFY(child<Switch>(w.product, "Mixed")->isChecked());
    QCOMPARE(child<QLabel>(w.product, "lblTheCode")->text(), QStringLiteral("000"));
    QCOMPARE(child<QLineEdit>(w.product, "N")->text(), QString());
    QVERIFY(w.catalogue->isHidden());
}

// The limits are those of urea, 45 to 46. A value outside is replaced by the nearer limit and
// reported: 40 becomes 45, and 47 becomes 46.
void CatalogueTest::gradeRangeCheck_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("below") << "40"
                           << "45" << QStringList{"N < 45"};
    QTest::newRow("above") << "47"
                           << "46" << QStringList{"N > 46"};
    // The limits themselves are allowed, so neither 45 nor 46 gives a message.
    QTest::newRow("low limit") << "45"
                               << "45" << QStringList{};
    QTest::newRow("high limit") << "46"
                                << "46" << QStringList{};
    // An empty field counts as 0, which is below 45, so it is filled with 45 and reported like any
    // low value.
    QTest::newRow("empty is zero") << ""
                                   << "45" << QStringList{"N < 45"};
}

void CatalogueTest::gradeRangeCheck() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QStringList, messages);
    CatalogueWindow w;
    w.findCode(QStringLiteral("5"));
    child<QPushButton>(w.catalogue, "DoneCodeButton")->click();
    child<QLineEdit>(w.product, "N")->setText(typed);
    // The check runs on the release of Enter; setText alone only places the value in the field.
    QTest::keyRelease(child<QLineEdit>(w.product, "N"), Qt::Key_Return);
    QCOMPARE(child<QLineEdit>(w.product, "N")->text(), kept);
    QCOMPARE(w.messages.shown, messages);

    // A custom mix is not checked.
    w.messages.shown.clear();
    child<Switch>(w.product, "Mixed")->setChecked(true);
    // For urea 99 would be cut to 46, so its survival shows that the limits no longer apply.
    child<QLineEdit>(w.product, "N")->setText(QStringLiteral("99"));
    QTest::keyRelease(child<QLineEdit>(w.product, "N"), Qt::Key_Return);
    QCOMPARE(child<QLineEdit>(w.product, "N")->text(), QStringLiteral("99"));
    QCOMPARE(w.messages.shown, QStringList());
}

// QTEST_MAIN creates the application object that widgets need and then runs the slots. The moc
// include below is required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(CatalogueTest)
#include "CatalogueTest.moc"
