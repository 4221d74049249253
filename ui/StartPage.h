#pragma once

#include "ui/Page.h"

class QComboBox;
class QDateEdit;
class QPushButton;
class Switch;

// Where and when the product was shipped: store, customer, date, ZIP code with the county
// and state found from it, fertilizer year and period, shipper ID, reference.
class StartPage : public Page {
    Q_OBJECT
public:
    explicit StartPage(TMainForm& form);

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
    QLabel* CountyLabel;
    QLabel* ZipCodeLabel;
    QLabel* FertYear;
    QLabel* ReportingPeriod;
    QLineEdit* ShipperID;
    QPushButton* btnFirstTime;
    QPlainTextEdit* ExampleData;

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

    // Recomputes the fertilizer year and period of the shipping date for the selected state.
    void showPeriodOfDate();
    // Selects the state's name in the two state lists (state setup and licence panel).
    void selectStateInLists(const QString& stateName);

private:
    void connectHandlers();
    void connectStoreList();
};
