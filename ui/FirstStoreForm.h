#pragma once

#include "ledger/FirstStore.h"
#include "ui/Page.h"

class QPushButton;

// First use: the short form that sets up the dealer's first store with its licence in the
// state of its ZIP code. The city, county and state follow the ZIP code as it is typed.
class FirstStoreForm : public Page {
    Q_OBJECT
public:
    explicit FirstStoreForm(TMainForm& form);

    // The store as typed.
    FirstStore typed() const;
    // Shows each problem beside the form and puts the focus on the first one's field; an
    // empty list clears them. Until then the list follows the fields as the dealer types:
    // a problem mended goes, one still there keeps its line (in its new words).
    void showProblems(const QList<FirstStoreProblem>& problems);
    void focusFirstField();

signals:
    // "Set Up Store" was pressed (or Enter in the form's last field).
    void setUpWanted();

private:
    QLineEdit* StoreName;
    QLineEdit* StoreAddress;
    QLineEdit* StoreZip;
    QLabel* StorePlace; // "Florence, Lauderdale County, AL"
    QLineEdit* StorePhone;
    QLineEdit* StoreEmail;
    QLineEdit* StoreShipperID;
    QLabel* LicenceCaption; // "Licence in Alabama"
    QLineEdit* StoreLicence;
    QLabel* Problems;
    QPushButton* btnFirstTime; // "Set Up Store"

    QList<FirstStorePart> m_shownParts; // the parts of the problems the last press found

    void showPlace();
    void followProblems();
    void display(const QList<FirstStoreProblem>& problems);
    QLineEdit* editOf(FirstStorePart part) const;
};
