#pragma once

#include "ui/Navigator.h"
#include "ui/Page.h"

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

    // The store ID the firm editor shows.
    QString shownStoreId() const;
    // Binds the editor's controls to the firm table's fields.
    void bindControls();
    // The state lists of the licence panel.
    void listStates(const QStringList& stateNames);
    // Checks the view button of this firm type, without changing the view.
    void markView(int firmType);
    // Tablet: turns on the switch that shows the state setup beside the editor.
    void showStateSetupSwitchOn();

    // Handlers
    void FirmViewClick(int firmType); // C1Click to C5Click
    void ComboBoxTypeChange();
    void BindNavigator1Click(Navigator::Action action);
    void EditLicenseKeyUp();
    void FirmIDKeyUp();
    void FirmZipCodeKeyUp();
    void FirmZipSearchClick();
    void cbFirmUseExit();
    void showCountyName();
    void SetStoreClick();

    // The "Done" button that takes the dealer back after choosing a firm for another page.
    enum class ReturnTo { Nowhere, Start, Product };
    void offerReturn(ReturnTo page);
    // The licence panel's state list shows the state of this name.
    void showLicenceState(const QString& stateName);
    void focusLicence();

signals:
    // A state was chosen in the licence panel's list (its index and name).
    void licenceStateChosen(int index, const QString& stateName);
    // What the other pages follow: a wholesale or retail customer deleted, a licence or a
    // store posted (tablet).
    void wholesaleCustomerDeleted();
    void retailCustomerDeleted();
    void licencePosted(const QString& shipperId);
    void storePosted(const QString& zipCode);
    // "Done" pressed after choosing a firm for the Start or the Product page.
    void returnedToStart();
    void returnedToProduct();
    // The example data buttons were pressed.
    void createExampleDataWanted();
    void restoreExampleDataWanted();
    // Tablet: the state setup beside the editor is to be shown or hidden.
    void stateSetupSwitched(bool on);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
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

    void connectHandlers();
    // The view buttons, each with the firm type it shows.
    QList<QPair<QRadioButton*, int>> viewButtons() const;
    void placeLicensePanel();
    void showLicensePanel();
    void hideLicensePanel();
    // Fills the city, state and county edits from the ZIP code in the ZIP code edit and
    // commits them to the firm record through their bindings.
    void fillPlaceFromZipCode();
    // Sets the city, state and county of the record whose ID is in the ID edit, and posts it.
    void postPlaceFromZipCode();

    // The row the navigator is about to delete.
    struct DeletedFirm {
        QString storeID;
        int firmType = -1;
    } m_deleting;
};
