#pragma once

#include "ui/Page.h"

class Navigator;
class QComboBox;
class QPushButton;
class Switch;

// "State Reporting and Tax Information": the selected state's rates, reporting period,
// beginning month and county switch.
class StatePage : public Page {
    Q_OBJECT
public:
    explicit StatePage(TMainForm& form);

    QComboBox* AllStatesTax;
    QLabel* lblStateID;
    QComboBox* ReportBy;
    QComboBox* cbBegMonth;
    Switch* swByCounty;
    QLineEdit *TonTax, *TonFee, *NTonTax, *PTonTax, *NTax, *LimeFee, *ValueTax;
    Navigator* BindNavigatorStates;
    QPushButton* SaveStateInformation;

    // Handlers
    void AllStatesTaxClosePopup();
    void AllStatesLicenseClosePopup(); // the licence panel's state list
    void ReportsOptionClick();
    void cbBegMonthChange();
    void SaveStateInformationClick();
    void swSetupStateInfoSwitch(); // tablet: the switch beside the firm editor

private:
    void connectHandlers();
    // Selects the state of the given name in cStates and shows its reporting period; false
    // when there is no such state.
    bool selectStateNamed(const QString& stateName);
};
