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

    // Binds the rates, the county switch, the state ID and the reporting rules to the state
    // table's fields.
    void bindControls();
    // The state setup's list of states, showing the one at this index.
    void listStates(const QStringList& stateNames, int shown);

    // Handlers
    void AllStatesTaxClosePopup();
    // The licence panel's state list (on the Firms page) closed on this entry.
    void AllStatesLicenseClosePopup(int index, const QString& stateName);
    void ReportsOptionClick();
    void cbBegMonthChange();
    void SaveStateInformationClick();
    void swSetupStateInfoSwitch(bool on); // tablet: the switch beside the firm editor
    // The state setup's list shows the state of this name.
    void showState(const QString& stateName);

signals:
    // A state was chosen in the state setup's list; the licence panel follows it.
    void stateChosen(const QString& stateName);
    // The state chosen in the licence panel's list is selected: its licence can be typed.
    void licenceStateSelected();

private:
    QComboBox* AllStatesTax;
    QLabel* lblStateID;
    QComboBox* ReportBy;
    QComboBox* cbBegMonth;
    Switch* swByCounty;
    QLineEdit *TonTax, *TonFee, *NTonTax, *PTonTax, *NTax, *LimeFee, *ValueTax;
    Navigator* BindNavigatorStates;
    QPushButton* SaveStateInformation;

    void connectHandlers();
    // Selects the state of the given name in cStates and shows its reporting period; false
    // when there is no such state.
    bool selectStateNamed(const QString& stateName);
};
