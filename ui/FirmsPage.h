#pragma once

#include "ui/Page.h"

class Navigator;
class QComboBox;
class QPushButton;
class QRadioButton;
class QToolButton;
class Switch;

// The firm editor: stores, state licences, retail and wholesale customers.
class FirmsPage : public Page {
    Q_OBJECT
public:
    explicit FirmsPage(TMainForm& form);

    QRadioButton *C1, *C2, *C3, *C4, *C5;
    QLineEdit* FirmID;
    QComboBox* ComboBoxType;
    QPushButton* ReturnToStart;
    QPushButton* ReturnToProduct;
    QLineEdit *FirmName, *FirmAddress, *FirmCity, *FirmState;
    QPushButton* SetStore;
    QLineEdit* FirmZipCode;
    QAction* FirmZipSearch;
    QLineEdit *FirmPhone, *FirmeMail;
    QLineEdit* FirmType; // phone only
    QComboBox* cbFirmUse;
    QLineEdit *FirmShipperID, *StoreID;
    QLineEdit* FirmCounty;
    QLineEdit* FirmCountyName;
    Navigator* BindNavigator1;
    QWidget* LicenseLayout;
    QComboBox* AllStatesLicense;
    QLineEdit* EditLicense;
    QPushButton* CreateExampleData;
    QPushButton* RestoreExampleData;
    Switch* swSetupStateInfo; // tablet only

    // Rows of the editor whose visibility follows the firm view.
    QList<QWidget*> useRow, shipperRow, countyRow;
};
