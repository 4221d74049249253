// What the state setup does: the state lists, the reporting rules written only while the
// state's row is being edited, the Enter ring of the rate edits and "Save State Information".
#include "data/StateSetup.h"
#include "data/TuData.h"
#include "filing/RuleChange.h"
#include "rules/Period.h"
#include "store/Error.h"
#include "ui/Bindings.h"
#include "ui/EventHooks.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxes.h"
#include "ui/StatePage.h"
#include "ui/Switch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The state list reports only the user's choices (activated), while the two rule lists also report
// changes made by code. Their handlers therefore test whether the row is being edited before they
// write.
void StatePage::connectHandlers() {
    connect(AllStatesTax, &QComboBox::activated, this, &StatePage::AllStatesTaxClosePopup);
    connect(ReportBy, &QComboBox::currentIndexChanged, this, &StatePage::ReportsOptionClick);
    connect(cbBegMonth, &QComboBox::currentIndexChanged, this, &StatePage::cbBegMonthChange);
    connect(SaveStateInformation, &QPushButton::clicked, this,
            &StatePage::SaveStateInformationClick);

    // Enter moves along the rates; "Value Tax" keeps the focus.
    const struct {
        QLineEdit* from;
        QLineEdit* to;
    } ring[] = {{TonTax, TonFee},   {TonFee, NTonTax}, {NTonTax, PTonTax},
                {PTonTax, LimeFee}, {NTax, LimeFee},   {LimeFee, TonTax}};
    for (const auto& step : ring) {
        // Copied so that the lambda holds the target edit itself and not a reference to the loop
        // variable, which is gone when Enter is pressed.
        QLineEdit* next = step.to;
        hook::onEnterReleased(step.from, [next] { next->setFocus(); });
    }
}

bool StatePage::selectStateNamed(const QString& stateName) {
    store::Table& states = data().cStates;
    if (!states.locate(QStringLiteral("STATENAME"), stateName))
        return false;
    bool ok = false;
    const int reportBy = states.text(u"ReportBy").toInt(&ok);
    // An empty, non-numeric or out-of-range value shows no entry: "2" selects Semi-Annual, "7"
    // gives -1. The change also reaches ReportsOptionClick, which skips -1 and rows not being
    // edited.
    ReportBy->setCurrentIndex(ok && reportBy >= 0 && reportBy < ReportBy->count() ? reportBy : -1);
    return true;
}

// A name missing from cStates ends the handler early, leaving the label as it was and sending no
// signal.
void StatePage::AllStatesTaxClosePopup() {
    const int index = AllStatesTax->currentIndex();
    if (index < 0)
        return;
    try {
        TuData& d = data();
        const QString stateName = AllStatesTax->currentText();
        if (!selectStateNamed(stateName))
            return;
        // Succeeds only for the state of the current ZIP code.
        d.States.locate(QStringLiteral("STATENAME"), stateName);
        const QString stateID = d.cStates.text(u"STATEID");
        if (d.Firm.active())
            d.Firm.locate(QStringLiteral("FirmID"), stateID);
        lblStateID->setText(stateID);
        // Sent last, when cStates already stands on the chosen state, so that a receiver finds the
        // new row.
        emit stateChosen(stateName);
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
}

void StatePage::AllStatesLicenseClosePopup(int index, const QString& stateName) {
    if (index < 0)
        return;
    // Setting the index by code does not raise activated, so AllStatesTaxClosePopup does not run
    // and no stateChosen goes back to the licence panel. The index comes from that panel's list,
    // so both lists need the same order.
    AllStatesTax->setCurrentIndex(index);
    try {
        if (!selectStateNamed(stateName))
            return;
    } catch (const store::Error& e) {
        messages().error(e.message());
        return;
    }
    emit licenceStateSelected();
}

// A name not in the list gives index -1 and leaves the list without a selection.
void StatePage::showState(const QString& stateName) {
    AllStatesTax->setCurrentIndex(AllStatesTax->findText(stateName, Qt::MatchExactly));
}

void StatePage::listStates(const QStringList& stateNames, int shown) {
    AllStatesTax->addItems(stateNames);
    AllStatesTax->setCurrentIndex(shown);
}

// Pairs each rate edit with its field, and failures of the rate edits go to the message box.
// ReportsOptionClick and cbBegMonthChange write the two rule lists to the row.
void StatePage::bindControls() {
    store::Table& states = data().cStates;
    const struct {
        QLineEdit* edit;
        const char* field;
    } rates[] = {{TonTax, "TONTAX"},   {TonFee, "TONFEE"},   {NTonTax, "NTONTAX"},
                 {PTonTax, "PTONTAX"}, {LimeFee, "LIMEFEE"}, {ValueTax, "VALTAX"},
                 {NTax, "NTAX"}};
    for (const auto& r : rates)
        bind::editText(r.edit, states, QString::fromLatin1(r.field),
                       [this](QWidget*, const QString& message) { messages().error(message); });
    bind::editChecked(swByCounty, states, QStringLiteral("ByCounty"));
    bind::showText(lblStateID, states, QStringLiteral("STATEID"));
    bind::showIndex(ReportBy, states, QStringLiteral("ReportBy"));
    bind::showIndex(cbBegMonth, states, QStringLiteral("BegMonth"));
}

// Writes the choice only while the row is being edited, so browsing from state to state changes no
// rule; -1, no entry, is never stored.
void StatePage::ReportsOptionClick() {
    store::Table& states = data().cStates;
    if (states.editing() && ReportBy->currentIndex() >= 0)
        states.field(u"ReportBy").setInt(ReportBy->currentIndex());
}

void StatePage::cbBegMonthChange() {
    store::Table& states = data().cStates;
    if (states.editing() && cbBegMonth->currentIndex() >= 0)
        states.field(u"BegMonth").setInt(cbBegMonth->currentIndex());
}

// Gathers the form, finds out which stored sales a changed rule would affect, asks about moving
// them, then saves. Declining the move still saves the new rule.
void StatePage::SaveStateInformationClick() {
    const QString stateID = lblStateID->text();
    StateInformation shown;
    shown.tonTax = TonTax->text();
    shown.tonFee = TonFee->text();
    shown.nTonTax = NTonTax->text();
    shown.pTonTax = PTonTax->text();
    shown.limeFee = LimeFee->text();
    shown.reportBy = ReportBy->currentIndex();
    shown.begMonth = cbBegMonth->currentIndex();
    shown.byCounty = swByCounty->isChecked();
    try {
        // Sales stored in periods a new frequency or first month names otherwise stay there
        // unless the dealer moves them.
        const std::optional<ReportingRules> before = RulesOfState(data(), stateID);
        const ReportingRules after{shown.reportBy, shown.begMonth};
        RuleChangeEffect effect;
        // Only a real change of frequency or first month is examined: going from Monthly (0) to
        // Quarterly (1) is, a changed rate alone is not. Without earlier rules the effect stays
        // empty and no question is asked.
        if (before && (before->reportBy != after.reportBy || before->begMonth != after.begMonth))
            effect = EffectOfRuleChange(data(), stateID, after);
        bool move = false;
        if (!effect.periods.empty()) {
            QStringList question = RuleChangeLines(stateID, effect);
            // A question is put only if some sale can move; otherwise the dealer is just informed
            // and move stays false.
            if (effect.movable() > 0) {
                question << MoveSalesQuestion(effect);
                move = messages().confirm(question.join(u'\n'));
            } else {
                question << QStringLiteral("They stay in the periods recorded: none of them has a "
                                           "date in a period not reported.");
                messages().inform(question.join(u'\n'));
            }
        }
        // The rule and the move are saved together, or neither of them.
        StateSaveOutcome outcome = StateSaveOutcome::Saved;
        MovedSales moved;
        if (move)
            moved = SaveRuleMovingSales(data(), stateID, after, effect, [&] {
                // The outcome is kept outside the lambda because the caller gets only true or
                // false from it, while the switch below has to tell a missing licence from
                // success.
                outcome = StageSelectedState(data(), stateID, shown);
                return outcome == StateSaveOutcome::Saved;
            });
        else
            outcome = SaveSelectedState(data(), stateID, shown);
        switch (outcome) {
        case StateSaveOutcome::Saved:
            emit told(StateSavedNotice(data().cStates.text(u"STATENAME")));
            // The counts in moved are filled only on the moving path, so they are reported only
            // there.
            if (move)
                messages().inform(MovedSalesLines(effect, moved).join(u'\n'));
            break;
        case StateSaveOutcome::NoLicense:
            messages().inform(StateWithoutLicenceNotice(stateID));
            break;
        }
    } catch (const store::Error& e) {
        // An error thrown while saving skips the switch, so no notice of success appears.
        messages().error(e.message());
    }
}

void StatePage::swSetupStateInfoSwitch(bool on) {
    form().showStateSetup(on);
}
