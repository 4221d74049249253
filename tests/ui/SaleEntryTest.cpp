// The sale entry in both layouts: ZIP search, Save of the kinds of sale, the messages of the
// entry and the favourite grades.
#include "data/FirmRoutines.h"
#include "tests/support/FaultyDisk.h"
#include "tests/ui/WindowFixture.h"
#include "ui/CataloguePanel.h"
#include "ui/FirmsPage.h"
#include "ui/ProductPage.h"
#include "ui/StartPage.h"
#include "ui/Switch.h"
#include "ui/WindowState.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

class SaleEntryTest : public QObject {
    Q_OBJECT
private slots:
    void zipSearchFollowsEveryKeystroke_data() { addLayoutRows(); }
    void zipSearchFollowsEveryKeystroke();
    void customMixIsStoredFieldByField_data() { addLayoutRows(); }
    void customMixIsStoredFieldByField();
    void wholesaleTaxPayerIsStoredWithTheSale_data() { addLayoutRows(); }
    void wholesaleTaxPayerIsStoredWithTheSale();
    void saleWithoutTaxPayerIsStoredWithMessage();
    void unconvertibleTextRefusesTheSave_data();
    void unconvertibleTextRefusesTheSave();
    void quantityDecidesWhetherSaveIsEnabled_data();
    void quantityDecidesWhetherSaveIsEnabled();
    void aNutrientThatIsNoNumberIsNamedInPlainWords();
    void noWholesaleCustomersKeepsTheSaleTaxable();
    void noRetailCustomersIsShownOnTheLabel();
    void retailCustomerFillsTheStartPage();
    void minorsPanelDoneFollowsItsEdits();
    void enterKeyMovesAlongTheChain();
    void favouriteGradesCycle_data() { addLayoutRows(); }
    void favouriteGradesCycle();
    void zeroGradeIsNotSavedAsFavourite();
    void saveOnAFullDiskStoresNothingAndARetryStoresOnce_data() { addLayoutRows(); }
    void saveOnAFullDiskStoresNothingAndARetryStoresOnce();
    void salesSavedByAnotherProgramAppearInTheWindow();
    void referenceButtonFillsAReferenceCode_data() { addLayoutRows(); }
    void referenceButtonFillsAReferenceCode();
    void firmsZipLookUpLeavesTheSaleEntry_data() { addLayoutRows(); }
    void firmsZipLookUpLeavesTheSaleEntry();
    void unknownZipCodeRefusesTheSave_data() { addLayoutRows(); }
    void unknownZipCodeRefusesTheSave();
    void saveWithoutAStoreIsRefused();
};

namespace {

void typeZip(StartPage* start, const QString& zip) {
    start->ZipCode->clear();
    QTest::keyClicks(start->ZipCode, zip);
}

void leaveQuantity(ProductPage* product, const QString& tons) {
    product->Quantity->setText(tons);
    product->QuantityExit();
}

QString stored(TuData& data, const char16_t* field) {
    return data.UFTRS.text(field);
}

} // namespace

void SaleEntryTest::zipSearchFollowsEveryKeystroke() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.openWindow(pad);
    StartPage* start = f.window->start();
    start->Date->setDate(QDate(2015, 7, 15));
    start->ZipCode->clear();
    QString typed;
    for (const QChar digit : QStringLiteral("35630")) {
        QTest::keyClick(start->ZipCode, digit.toLatin1());
        typed += digit;
        QVERIFY2(start->ZipCodeLabel->text().startsWith(typed),
                 qPrintable(start->ZipCodeLabel->text() + " after " + typed));
        // The county and state views follow the ZIP code found.
        QCOMPARE(start->FIPS->text().left(2), f.data->ZipCodes.text(u"ST"));
        QCOMPARE(start->FIPS->text(), f.data->ZipCodes.text(u"CountyKey"));
    }
    QCOMPARE(start->ZipCodeLabel->text(), QStringLiteral("35630"));
    QCOMPARE(start->CityLabel->text(), f.data->ZipCodes.text(u"CITY"));
    QCOMPARE(start->FIPS->text(), QStringLiteral("AL077"));
    QCOMPARE(start->CountyLabel->text(), QStringLiteral("Lauderdale"));
    QCOMPARE(start->FertYear->text(), QStringLiteral("1516"));
    QCOMPARE(start->ReportingPeriod->text(), QStringLiteral("01")); // Alabama: monthly

    typeZip(start, QStringLiteral("30301"));
    QCOMPARE(start->CityLabel->text(), QStringLiteral("Atlanta"));
    QCOMPARE(start->StateLabel->text(), QStringLiteral("Georgia"));
    QCOMPARE(start->FIPS->text(), QStringLiteral("GA121"));
    QCOMPARE(start->ReportingPeriod->text(), QStringLiteral("13")); // Georgia: quarterly
    QCOMPARE(f.data->cStates.text(u"STATEID"), QStringLiteral("GA"));

    // A ZIP code that is not there leaves everything on the last one found.
    typeZip(start, QStringLiteral("30301"));
    QTest::keyClicks(start->ZipCode, QStringLiteral("9"));
    QCOMPARE(start->ZipCodeLabel->text(), QStringLiteral("30301"));
    QVERIFY(f.messages.shown.isEmpty());
}

void SaleEntryTest::customMixIsStoredFieldByField() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.addStore();
    f.openWindow(pad);
    StartPage* start = f.window->start();
    ProductPage* product = f.window->product();
    typeZip(start, QStringLiteral("35630"));
    start->ShipperID->setText(QStringLiteral("654321"));
    start->Reference->setText(QStringLiteral("INV-7"));
    product->N->setText(QStringLiteral("10.5"));
    product->P->setText(QStringLiteral("0"));
    product->K->setText(QStringLiteral("0"));
    product->BagBlkLiq->setCurrentIndex(2);
    product->Use->setCurrentIndex(3);
    product->Pesticide->setChecked(true);
    product->SecMicro->setChecked(true);
    product->MinorsLayout->Ca->setText(QStringLiteral("2"));
    product->MinorsLayout->B->setText(QStringLiteral("0.05"));
    product->MinorsLayout->Mo->setText(QStringLiteral("0.005"));
    product->DoneSecMicBtnClick();
    leaveQuantity(product, QStringLiteral("2.5"));
    QVERIFY(product->Submit->isEnabled());
    const int before = f.data->UFTRS.recordCount();
    product->Submit->click();
    QCOMPARE(f.data->UFTRS.recordCount(), before + 1);
    QVERIFY(f.messages.shown.isEmpty());
    // The status line says what was saved, and where it was sold.
    QCOMPARE(f.window->notice(),
             QStringLiteral("Saved 2.5 tons of 10-0-0 sold in Lauderdale County, AL."));

    const struct {
        const char16_t* field;
        const char* value;
    } expected[] = {{u"GRADE", "10-0-0"},
                    {u"REFNUM", "INV-7"},
                    {u"SHIPPERID", "654321"},
                    {u"STATE", "AL"},
                    {u"COUNTY", "077"},
                    {u"FERTCODE", "000"},
                    {u"UNITS", "1"},
                    {u"N", "105"},
                    {u"P", "000"},
                    {u"K", "000"},
                    {u"QUANTITY", "000002500"},
                    {u"CONTAINER", "3"},
                    {u"USE", "2"},
                    {u"PESTICIDE", "2"},
                    {u"TAXCODE", "1"},
                    {u"CUSTOMMIX", "2"},
                    {u"SECONDARY", "2"},
                    {u"CA", "020"},
                    {u"MG", "000"},
                    {u"B", "0005"},
                    {u"CU", "0000"},
                    {u"MO", "0005"},
                    {u"FIRMNAME", ""},
                    {u"ZIP", ""}};
    for (const auto& e : expected)
        QCOMPARE(stored(*f.data, e.field), QString::fromLatin1(e.value));

    // The file on disk holds the sale.
    store::Table onDisk;
    onDisk.setFileName(f.userFile(QStringLiteral("UFTRS.CDS")));
    onDisk.open();
    QCOMPARE(onDisk.recordCount(), before + 1);
    QVERIFY(onDisk.locate(QStringLiteral("GRADE"), QStringLiteral("10-0-0")));
    QCOMPARE(onDisk.text(u"QUANTITY"), QStringLiteral("000002500"));
    onDisk.close();

    // The entry is cleared; where the sale was shipped and the container stay.
    QCOMPARE(start->ZipCode->text(), QStringLiteral("35630"));
    QCOMPARE(start->ShipperID->text(), QStringLiteral("654321"));
    QCOMPARE(start->FIPS->text(), QStringLiteral("AL077"));
    QCOMPARE(product->BagBlkLiq->currentIndex(), 2);
    for (QLineEdit* edit : {product->N, product->P, product->K, product->Quantity,
                            product->MinorsLayout->Ca, start->Reference})
        QCOMPARE(edit->text(), QString());
    QCOMPARE(product->Use->currentText(), QStringLiteral("Farm"));
    QVERIFY(product->Taxable->isChecked());
    QVERIFY(!product->SecMicro->isChecked());
    QVERIFY(!product->Submit->isEnabled());
}

void SaleEntryTest::wholesaleTaxPayerIsStoredWithTheSale() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.data->firms.SelectState(QStringLiteral("AL"));
    f.data->firms.AddStore(QStringLiteral("35630"));
    f.data->firms.AddWholesaleFirm(3);
    f.openWindow(pad);
    ProductPage* product = f.window->product();
    product->N->setText(QStringLiteral("10"));
    product->P->setText(QStringLiteral("10"));
    product->K->setText(QStringLiteral("10"));
    leaveQuantity(product, QStringLiteral("1"));

    product->Taxable->setChecked(false);
    QCOMPARE(f.window->tabs()->currentIndex(), pad ? 3 : 4);
    QVERIFY(f.window->firms()->ReturnToProduct->isVisibleTo(f.window.get()));
    QCOMPARE(product->Amount->text(), QStringLiteral("$0.00"));
    const store::RowRef payer = f.data->Firm.current();
    const QString payerName = payer.text(u"FirmName");
    const QString payerZip = payer.text(u"FirmZipCode");
    const QString payerCity = payer.text(u"FirmCity");
    f.window->firms()->ReturnToProduct->click();
    QCOMPARE(f.window->tabs()->currentIndex(), pad ? 0 : 1);
    QCOMPARE(product->TaxPayerName->text(), payerName);
    QVERIFY(product->TaxPayerName->isVisibleTo(f.window.get()));
    QVERIFY(!f.window->state().TaxPayer.isEmpty());

    product->Submit->click();
    QCOMPARE(f.messages.shown, QStringList());
    QVERIFY(f.data->UFTRS.locate(QStringLiteral("GRADE"), QStringLiteral("10-10-10")));
    QCOMPARE(stored(*f.data, u"TAXCODE"), QStringLiteral("2"));
    QCOMPARE(stored(*f.data, u"FIRMNAME"), payerName);
    QCOMPARE(stored(*f.data, u"FIRMCITY"), payerCity);
    QCOMPARE(stored(*f.data, u"FIRMSTATE"), QStringLiteral("AL"));
    QCOMPARE(stored(*f.data, u"FIRMZIPCODE"), payerZip);
    QCOMPARE(stored(*f.data, u"StoreID"), f.data->firms.CurrentStoreID);
    QVERIFY(f.window->state().TaxPayer.isEmpty());
    QVERIFY(product->Taxable->isChecked());
}

void SaleEntryTest::saleWithoutTaxPayerIsStoredWithMessage() {
    WindowFixture f;
    f.data->firms.SelectState(QStringLiteral("AL"));
    f.data->firms.AddStore(QStringLiteral("35630"));
    f.data->firms.AddWholesaleFirm(0);
    f.openWindow(false);
    ProductPage* product = f.window->product();
    product->N->setText(QStringLiteral("5"));
    leaveQuantity(product, QStringLiteral("1"));
    product->Taxable->setChecked(false); // the tax payer is never chosen
    product->Submit->click();
    QCOMPARE(f.messages.shown,
             QStringList{QStringLiteral("You must choose a TaxPayer on the Extra Tab")});
    QVERIFY(f.data->UFTRS.locate(QStringLiteral("GRADE"), QStringLiteral("5-0-0")));
    QCOMPARE(stored(*f.data, u"TAXCODE"), QStringLiteral("2"));
    QCOMPARE(stored(*f.data, u"FIRMNAME"), QString());
}

void SaleEntryTest::unconvertibleTextRefusesTheSave_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field");
    QTest::newRow("N") << "N"
                       << "1a.5"
                       << "N";
    QTest::newRow("quantity") << "Quantity"
                              << "1a.5"
                              << "Tons";
    QTest::newRow("boron") << "B"
                           << "1a.5"
                           << "Boron (B)";
    QTest::newRow("N beyond its column") << "N"
                                         << "100"
                                         << "N";
    QTest::newRow("tons beyond the column") << "Quantity"
                                            << "1234567"
                                            << "Tons";
    QTest::newRow("tons with a comma") << "Quantity"
                                       << "2,5"
                                       << "Tons";
    QTest::newRow("shipper with a dash") << "ShipperID"
                                         << "12-345"
                                         << "Shipper ID";
    QTest::newRow("shipper of seven digits") << "ShipperID"
                                             << "1234567"
                                             << "Shipper ID";
}

void SaleEntryTest::unconvertibleTextRefusesTheSave() {
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    WindowFixture f;
    f.addStore();
    f.openWindow(false);
    ProductPage* product = f.window->product();
    leaveQuantity(product, QStringLiteral("1"));
    product->window()->findChild<QLineEdit*>(edit)->setText(typed);
    const int before = f.data->UFTRS.recordCount();
    product->Submit->click();
    QCOMPARE(f.data->UFTRS.recordCount(), before);
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY2(f.messages.shown.first().startsWith(field + QLatin1Char(':')),
             qPrintable(f.messages.shown.first()));
    QCOMPARE(product->Quantity->text(), edit == "Quantity" ? typed : "1"); // entry kept
}

void SaleEntryTest::quantityDecidesWhetherSaveIsEnabled_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("messages");
    const QStringList mustEnter{QStringLiteral("Must enter Quantity")};
    QTest::newRow("empty") << ""
                           << "0" << false << mustEnter;
    QTest::newRow("blanks") << "   "
                            << "0" << false << mustEnter;
    QTest::newRow("zero") << "0"
                          << "0" << false << mustEnter;
    QTest::newRow("negative") << "-1"
                              << "-1" << false << mustEnter;
    QTest::newRow("tons") << "2.5"
                          << "2.5" << true << QStringList();
    QTest::newRow("not a number") << "abc"
                                  << "abc" << false
                                  << QStringList{
                                         QStringLiteral("Tons must be a number, like 12.5")};
}

void SaleEntryTest::aNutrientThatIsNoNumberIsNamedInPlainWords() {
    WindowFixture f;
    f.addStore();
    f.openWindow(false);
    ProductPage* product = f.window->product();
    product->Mixed->setChecked(false);
    product->P->setText(QStringLiteral("ten"));
    QTest::keyRelease(product->P, Qt::Key_Return);
    QCOMPARE(f.messages.shown, QStringList{QStringLiteral("P must be a number, like 10")});
}

void SaleEntryTest::quantityDecidesWhetherSaveIsEnabled() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, enabled);
    QFETCH(QStringList, messages);
    WindowFixture f;
    f.openWindow(false);
    ProductPage* product = f.window->product();
    leaveQuantity(product, typed);
    QCOMPARE(product->Quantity->text(), shown);
    QCOMPARE(product->Submit->isEnabled(), enabled);
    QCOMPARE(f.messages.shown, messages);
}

void SaleEntryTest::noWholesaleCustomersKeepsTheSaleTaxable() {
    WindowFixture f;
    f.data->firms.SelectState(QStringLiteral("AL"));
    f.data->firms.AddStore(QStringLiteral("35630"));
    f.openWindow(false);
    ProductPage* product = f.window->product();
    product->Taxable->setChecked(false);
    QCOMPARE(f.messages.shown,
             QStringList{QStringLiteral("No Wholesale Customers have been setup for Store !") +
                         f.data->firms.CurrentStoreID});
    QVERIFY(product->Taxable->isChecked());
    QVERIFY(!product->TaxPayerName->isVisibleTo(f.window.get()));
    QCOMPARE(product->Amount->text(), QStringLiteral("$0.00")); // Alabama charges nothing
    QCOMPARE(f.window->tabs()->currentIndex(), 0);
}

void SaleEntryTest::noRetailCustomersIsShownOnTheLabel() {
    WindowFixture f;
    f.openWindow(false);
    StartPage* start = f.window->start();
    start->SwitchCustomer->setChecked(true);
    QVERIFY(start->btnCustomer->isVisibleTo(f.window.get()));
    start->btnCustomer->click();
    QCOMPARE(start->lblRetailName->text(), QStringLiteral("No Retail Customers setup"));
    QCOMPARE(f.window->tabs()->currentIndex(), 0);
}

void SaleEntryTest::retailCustomerFillsTheStartPage() {
    WindowFixture f;
    f.data->firms.SelectState(QStringLiteral("GA"));
    f.data->firms.AddStore(QStringLiteral("30301"));
    f.data->firms.SelectState(QStringLiteral("AL"));
    f.data->firms.AddRetailFirm(5);
    f.openWindow(false);
    StartPage* start = f.window->start();
    FirmsPage* firms = f.window->firms();
    start->SwitchCustomer->setChecked(true);
    start->btnCustomer->click();
    QCOMPARE(f.window->tabs()->currentIndex(), 4);
    QVERIFY(firms->C2->isChecked());
    QVERIFY(firms->ComboBoxType->isHidden());
    QVERIFY(!firms->ReturnToStart->isHidden());
    const store::RowRef customer = f.data->Firm.current();
    const QString name = customer.text(u"FirmName");
    const QString zip = customer.text(u"FirmZipCode");
    const QString county = customer.text(u"FirmCounty");
    QVERIFY(!zip.isEmpty());

    firms->ReturnToStart->click();
    QCOMPARE(f.window->tabs()->currentIndex(), 0);
    QVERIFY(!firms->ComboBoxType->isHidden());
    QVERIFY(firms->ReturnToStart->isHidden());
    QCOMPARE(start->lblRetailName->text(), name);
    QCOMPARE(start->ZipCode->text(), zip);
    QCOMPARE(start->StateLabel->text(), QStringLiteral("Alabama"));
    QCOMPARE(start->FIPS->text(),
             QStringLiteral("AL") + county.left(3).rightJustified(3, QLatin1Char('0')));
}

void SaleEntryTest::minorsPanelDoneFollowsItsEdits() {
    WindowFixture f;
    f.openWindow(false);
    ProductPage* product = f.window->product();
    product->SecMicro->setChecked(true);
    QCOMPARE(product->panels->currentWidget(), product->MinorsLayout);
    product->DoneSecMicBtnClick();
    QVERIFY(!product->SecMicro->isChecked()); // all ten empty
    QCOMPARE(product->panels->currentWidget(), product->ScaledLayout2);
    product->SecMicro->setChecked(true);
    product->MinorsLayout->Zn->setText(QStringLiteral("1"));
    product->DoneSecMicBtnClick();
    QVERIFY(product->SecMicro->isChecked());
    product->ClearSecMicBtnClick();
    QVERIFY(!product->SecMicro->isChecked());
    QCOMPARE(product->MinorsLayout->Zn->text(), QString());
}

void SaleEntryTest::enterKeyMovesAlongTheChain() {
    WindowFixture f;
    f.openWindow(false);
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    f.window->showProductTab();
    ProductPage* product = f.window->product();
    const QList<QWidget*> chain{product->N,         product->P,   product->K,
                                product->BagBlkLiq, product->Use, product->Quantity};
    product->N->setFocus();
    for (int i = 0; i + 1 < chain.size(); ++i) {
        QTest::keyRelease(chain.at(i), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), chain.at(i + 1));
    }
    QCOMPARE(product->N->text(), QStringLiteral("0")); // an empty grade becomes 0

    // Leaving the quantity for another field checks it.
    product->Quantity->setText(QStringLiteral("2"));
    product->N->setFocus();
    QVERIFY(product->Submit->isEnabled());

    product->SecMicro->setChecked(true);
    QCOMPARE(QApplication::focusWidget(), product->MinorsLayout->Ca);
    QTest::keyRelease(product->MinorsLayout->Zn, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), product->MinorsLayout->Ca); // the panel is a ring
    QTest::keyRelease(product->MinorsLayout->Ca, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), product->MinorsLayout->Mg);
    QVERIFY(f.messages.shown.isEmpty());
}

void SaleEntryTest::favouriteGradesCycle() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.openWindow(pad);
    ProductPage* product = f.window->product();
    const auto enter = [product](const char* n, const char* p, const char* k) {
        product->N->setText(QString::fromLatin1(n));
        product->P->setText(QString::fromLatin1(p));
        product->K->setText(QString::fromLatin1(k));
    };
    enter("10", "10", "10");
    product->MinorsLayout->B->setText(QStringLiteral("0.05"));
    product->MinorsLayout->Mg->setText(QStringLiteral("2"));
    product->BagBlkLiq->setCurrentIndex(0);
    product->btnFavorite->click();
    product->btnFavorite->click();
    enter("5.5", "0", "0");
    product->btnFavorite->click();
    QVERIFY(f.messages.shown.isEmpty());
    QVERIFY(QFile::exists(f.userFile(QStringLiteral("GRADES.CDS"))));
    QVERIFY(f.data->Grades.locate(QStringLiteral("ITEM"), QStringLiteral("05000000")));
    QCOMPARE(f.data->Grades.text(u"GRADE"), QStringLiteral("5-0-0"));

    product->btnGrades->click();
    QStringList listed;
    for (int i = 0; i < product->cbFavorites->count(); ++i)
        listed << product->cbFavorites->itemText(i);
    QCOMPARE(listed, (QStringList{"05-00-00-00", "10-10-10-00", "10-10-10-01"}));

    product->ResetEntry();
    product->BagBlkLiq->setCurrentIndex(1);
    product->cbFavorites->setCurrentIndex(2);
    emit product->cbFavorites->activated(2);
    QCOMPARE(product->N->text(), QStringLiteral("10.0"));
    QCOMPARE(product->MinorsLayout->B->text(), QStringLiteral("0.05"));
    QCOMPARE(product->MinorsLayout->Mg->text(), QStringLiteral("2.0"));
    QCOMPARE(product->MinorsLayout->Mo->text(), QStringLiteral("0"));
    QCOMPARE(product->BagBlkLiq->currentIndex(), 0);
    product->cbFavorites->setCurrentIndex(0);
    emit product->cbFavorites->activated(0);
    QCOMPARE(product->N->text(), QStringLiteral("5.5"));

    for (int left = 2; left >= 0; --left) {
        product->cbFavorites->setCurrentIndex(0);
        product->sbDeleteItem->click();
        QCOMPARE(product->cbFavorites->count(), left);
        QCOMPARE(product->N->text(), QString()); // the entry is reset
    }
    product->btnGrades->click();
    QCOMPARE(product->cbFavorites->currentText(), QStringLiteral("No Items"));
    emit product->cbFavorites->activated(0); // "No Items" recalls nothing
    QCOMPARE(product->N->text(), QString());
}

void SaleEntryTest::zeroGradeIsNotSavedAsFavourite() {
    WindowFixture f;
    f.openWindow(false);
    ProductPage* product = f.window->product();
    product->btnFavorite->click();
    QCOMPARE(f.messages.shown, QStringList{QStringLiteral("Can not Save Zero Grades")});
    QCOMPARE(f.data->Grades.recordCount(), 0);
    product->MinorsLayout->Ca->setText(QStringLiteral("2"));
    product->btnFavorite->click();
    QCOMPARE(f.data->Grades.recordCount(), 1);
    QCOMPARE(f.data->Grades.text(u"ITEM"), QStringLiteral("00000000"));
}

void SaleEntryTest::referenceButtonFillsAReferenceCode() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.openWindow(pad);
    StartPage* start = f.window->start();
    start->SpeedButton1->click();
    static const QRegularExpression code(QStringLiteral("^[0-9A-F]{8}$"));
    QVERIFY2(code.match(start->Reference->text()).hasMatch(), qPrintable(start->Reference->text()));
}

void SaleEntryTest::firmsZipLookUpLeavesTheSaleEntry() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.addStore();
    f.openWindow(pad);
    StartPage* start = f.window->start();
    ProductPage* product = f.window->product();
    FirmsPage* firms = f.window->firms();
    f.data->firms.AddRetailFirm(1);
    typeZip(start, QStringLiteral("35630"));
    const QString period = start->ReportingPeriod->text();
    // A customer in Georgia: its ZIP code is looked up on the Firms page.
    firms->FirmZipCode->setText(QStringLiteral("30002"));
    firms->FirmZipSearchClick();
    QCOMPARE(firms->FirmState->text(), QStringLiteral("GA"));
    QCOMPARE(start->ZipCodeLabel->text(), QStringLiteral("35630"));
    QCOMPARE(start->FIPS->text(), QStringLiteral("AL077"));
    QCOMPARE(start->ReportingPeriod->text(), period);
    leaveQuantity(product, QStringLiteral("1"));
    product->Submit->click();
    QCOMPARE(stored(*f.data, u"STATE"), QStringLiteral("AL"));
    QCOMPARE(stored(*f.data, u"COUNTY"), QStringLiteral("077"));
}

void SaleEntryTest::unknownZipCodeRefusesTheSave() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.addStore();
    f.openWindow(pad);
    StartPage* start = f.window->start();
    ProductPage* product = f.window->product();
    typeZip(start, QStringLiteral("35630"));
    f.messages.shown.clear();
    typeZip(start, QStringLiteral("99999"));
    QCOMPARE(f.messages.shown, QStringList{QStringLiteral("ZIP code 99999 was not found")});
    QVERIFY(start->ZipCodeLabel->text() != QStringLiteral("99999"));
    leaveQuantity(product, QStringLiteral("1"));
    const int before = f.data->UFTRS.recordCount();
    product->Submit->click();
    QCOMPARE(f.data->UFTRS.recordCount(), before);
    QCOMPARE(f.messages.shown.last(), QStringLiteral("ZIP code 99999 was not found"));
    typeZip(start, QStringLiteral("35630"));
    product->Submit->click();
    QCOMPARE(f.data->UFTRS.recordCount(), before + 1);
}

void SaleEntryTest::saveWithoutAStoreIsRefused() {
    WindowFixture f;
    f.openWindow(false);
    ProductPage* product = f.window->product();
    typeZip(f.window->start(), QStringLiteral("35630"));
    leaveQuantity(product, QStringLiteral("1"));
    product->Submit->click();
    QCOMPARE(f.data->UFTRS.recordCount(), 0);
    QVERIFY2(f.messages.shown.value(0).contains(QStringLiteral("set up the first store")),
             qPrintable(f.messages.shown.join(u'|')));
}

QTEST_MAIN(SaleEntryTest)
void SaleEntryTest::saveOnAFullDiskStoresNothingAndARetryStoresOnce() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.addStore();
    f.openWindow(pad);
    StartPage* start = f.window->start();
    ProductPage* product = f.window->product();
    typeZip(start, QStringLiteral("35630"));
    for (QLineEdit* edit : {product->N, product->P, product->K})
        edit->setText(QStringLiteral("10"));
    leaveQuantity(product, QStringLiteral("2.5"));
    const int before = f.data->UFTRS.recordCount();
    {
        testing_tables::FaultyDisk disk;
        disk.failAfterWrites(0);
        product->Submit->click();
        QVERIFY(disk.failures() > 0);
    }
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY2(f.messages.shown.first().contains(QStringLiteral("Nothing was saved")),
             qPrintable(f.messages.shown.first()));
    QCOMPARE(f.data->UFTRS.recordCount(), before);
    QVERIFY2(product->Submit->isEnabled(), "the refused sale stays typed for another try");
    product->Submit->click();
    QCOMPARE(f.data->UFTRS.recordCount(), before + 1);
    f.restart(pad);
    QCOMPARE(f.data->UFTRS.recordCount(), before + 1);
}

void SaleEntryTest::salesSavedByAnotherProgramAppearInTheWindow() {
    WindowFixture f;
    f.openWindow(false);
    const int before = f.data->UFTRS.recordCount();
    {
        TuData other(DataFolders{f.data->AppPath, f.data->UsrPath});
        other.UFTRS.append();
        other.UFTRS.field(u"STATE").setText(QStringLiteral("AL"));
        other.UFTRS.post();
        other.UFTRS.saveToFile();
    }
    QTRY_COMPARE(f.data->UFTRS.recordCount(), before + 1);
}

#include "SaleEntryTest.moc"
