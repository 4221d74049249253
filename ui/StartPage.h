#pragma once

#include "rules/ZipSearch.h"
#include "ui/Page.h"

#include <QDate>
#include <optional>

class QComboBox;
class QDateEdit;
class QPushButton;
class FirstStoreForm;
class Switch;

// Where and when the product was shipped: store, customer, date, ZIP code with the county
// and state found from it, fertilizer year and period, shipper ID, reference.
class StartPage : public Page {
    Q_OBJECT
public:
    explicit StartPage(TMainForm& form);

    // Handlers
    void DateChangeTracking();
    void ZipCodeChangeTracking();
    void SpeedButton1Click(); // "Reference": a reference code of this moment
    void SwitchCustomerClick();
    void btnCustomerClick();
    void ReturnToStartClick();
    // The store list: refilled when clicked; the store chosen in it becomes current.
    void StoreComboBoxClick();
    void StoreComboBoxClosePopup();
    void StoreComboBoxExit();

    // Puts the state views, the state lists and the period on the state of the ZIP code shown,
    // after other routines moved them.
    void followPlace();
    // Recomputes the fertilizer year and period of the shipping date for the selected state.
    void showPeriodOfDate();
    // Selects the state's name in the two state lists (state setup and licence panel): says
    // so through stateShown, which the window passes on.
    void selectStateInLists(const QString& stateName);

    // What the other pages read of the Start page.
    QString countyKey() const; // "AL077"
    QString shipperId() const;
    QString reference() const;
    QString zipCode() const;
    // The whole ZIP code whose place is shown; the text typed when it names no place.
    QString settledZipCode() const;
    // The place of the ZIP code shown; nothing while it is incomplete or unknown.
    std::optional<ZipPlace> place() const;
    QDate shipDate() const;
    QString fertYear() const; // of the shipping date, "1516"
    QString reportingPeriod() const;
    QString stateName() const; // of the ZIP code, "Alabama"
    // The store's or licence's values shown after a post in the firm editor.
    void showShipperId(const QString& shipperId);
    void showZipCode(const QString& zipCode);
    // Stops recording sales for the chosen retail customer.
    void stopUsingCustomer();
    // Ready for the next sale: no reference, today's date and its period.
    void resetForNextSale();
    // The focus on the entry's first field, the reference.
    void focusFirstField();
    // The store list shows these store names, the first one chosen; empty when there is none.
    void showStores(const QStringList& storeNames);
    // The form that sets up the first store, for a dealer without one, and the banner that
    // says example data is in place.
    void showFirstTimeSetup(bool visible);
    FirstStoreForm* firstStoreForm() const { return StoreForm; }
    void showExampleDataBanner(bool visible);

signals:
    void stateShown(const QString& stateName);
    // The ZIP code shown names a place, or has stopped naming one.
    void placeChanged();
    // The state's rates and reporting rules are to be shown for editing.
    void stateSetupWanted();
    // A retail customer is to be chosen on the Firms page, and has been.
    void customerWanted();
    void customerChosen();
    // The chosen customer's usual use of fertilizer, an index of the use list.
    void customerUseShown(int use);
    // The ZIP code's search button was pressed, and the setup form's "Set Up Store".
    void zipSearchWanted();
    void firstTimeSetupWanted();

private:
    QLineEdit* Reference;
    QPushButton* SpeedButton1; // "Reference"
    QComboBox* StoreComboBox;
    Switch* SwitchCustomer;
    QPushButton* btnCustomer;
    QLabel* lblRetailName;
    QDateEdit* Date;
    QLineEdit* ZipCode;
    QAction* EditButton1; // the ZIP code's search button
    QLabel* FIPS;
    QLabel* CityLabel;
    QLabel* StateLabel;
    QPushButton* btnStateSetup; // opens the state's rates and rules
    QLabel* CountyLabel;
    QLabel* ZipCodeLabel;
    QLabel* FertYear;
    QLabel* ReportingPeriod;
    QLineEdit* ShipperID;
    FirstStoreForm* StoreForm;
    QPlainTextEdit* ExampleData;

    std::optional<ZipPlace> m_place;
    bool m_zipProblemShown = false; // the status line says what is wrong with the ZIP code

    void showPlace();
    void connectHandlers();
    void connectStoreList();
};
