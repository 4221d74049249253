// The helps for a new dealer: first-time setup from the Start page and the example data of
// the Firms page, with the Start page's banner that tells example data is in place.
#include "data/ExampleData.h"
#include "data/TuData.h"
#include "ledger/FirstStore.h"
#include "rules/ShipperId.h"
#include "store/Error.h"
#include "ui/FirstStoreForm.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxes.h"
#include "ui/Notices.h"
#include "ui/StartPage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

void TMainForm::btnFirstTimeClick() {
    FirstStoreForm* form = m_start->firstStoreForm();
    const FirstStore store = form->typed();
    // Everything is checked before anything is stored; the problems stand beside the form.
    const QList<FirstStoreProblem> problems = FirstStoreProblems(m_data, store);
    form->showProblems(problems);
    if (!problems.isEmpty())
        return;
    try {
        // The other first-use tables reach the disk before the store does, as the command
        // line's setup writes them.
        m_data.saveDealerChanges();
        const FirstStoreMade made = SetUpFirstStore(m_data, store);
        useFirstStore();
        FillStoreList();
        m_data.Firm.first();
        m_start->showFirstTimeSetup(false);
        showNotice(made.summary());
    } catch (const store::Error& e) {
        m_messages.error(e.message());
    }
}

void TMainForm::CreateExampleDataClick() {
    // With example data in place already, building it again changes nothing and says so.
    if (!m_data.ExampleData && !m_messages.confirmDeletion(createExampleQuestion))
        return;
    try {
        BuildExampleData(m_data);
        m_start->showExampleDataBanner(true);
        // The setup form is for a dealer without a store; the example has two.
        m_start->showFirstTimeSetup(!FillStoreList());
        showNotice(QStringLiteral("Example data is in place; your own data is set aside"));
    } catch (const store::Error& e) {
        // The dealer's files may be parked already; the banner says so whenever they are.
        m_start->showExampleDataBanner(m_data.ExampleData);
        m_messages.error(e.message());
    }
}

void TMainForm::RestoreExampleDataClick() {
    // Without example data in place nothing is deleted, and nothing needs asking.
    if (m_data.ExampleData && !m_messages.confirmDeletion(restoreExampleQuestion))
        return;
    try {
        RestoreFromExampleData(m_data);
        m_start->showExampleDataBanner(false);
        m_start->showFirstTimeSetup(!FillStoreList());
        showNotice(QStringLiteral("Your own data is back in place"));
    } catch (const store::Error& e) {
        // A failed restore leaves the dealer's files parked, and the banner with them.
        m_start->showExampleDataBanner(m_data.ExampleData);
        m_messages.error(e.message());
    }
}
