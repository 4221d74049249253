// What the Product page does: product kind, nutrients, quantity and tax, Save and Cancel.
#include "data/DealerLocale.h"
#include "data/FirmRoutines.h"
#include "data/SalesLayout.h"
#include "data/TuData.h"
#include "ledger/Ledger.h"
#include "rules/NumberText.h"
#include "rules/Period.h"
#include "rules/SaleEntry.h"
#include "rules/Taxes.h"
#include "rules/ZipSearch.h"
#include "store/ControlsDisabled.h"
#include "store/Error.h"
#include "store/RowRef.h"
#include "ui/EventHooks.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxes.h"
#include "ui/Notices.h"
#include "ui/ProductPage.h"
#include "ui/StartPage.h"
#include "ui/Switch.h"
#include "ui/WindowState.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// The quantity in tons as typed, read in the dealer's number format.
double tonsOf(const QString& text) {
    QLocale locale = dealerLocale();
    // Digit grouping is refused: where the comma groups digits, "1,200" fails here and becomes an
    // error instead of being read as 1200.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double tons = locale.toDouble(text.trimmed(), &ok);
    if (!ok)
        throw store::Error(tonsMustBeANumber);
    return tons;
}

} // namespace

// The switches emit toggled only on a real change, but also when code makes that change, so
// setCustomMix, setTaxable and ResetEntry run these handlers too.
void ProductPage::connectHandlers() {
    connect(Mixed, &QCheckBox::toggled, this, &ProductPage::MixedClick);
    connect(SecMicro, &QCheckBox::toggled, this, &ProductPage::SecMicroSwitch);
    connect(Taxable, &QCheckBox::toggled, this, &ProductPage::TaxableSwitch);
    connect(MinorsLayout, &MinorsPanel::donePressed, this, &ProductPage::DoneSecMicBtnClick);
    connect(MinorsLayout, &MinorsPanel::clearPressed, this, &ProductPage::ClearSecMicBtnClick);
    connect(Submit, &QPushButton::clicked, this, &ProductPage::SubmitClick);
    connect(Button3, &QPushButton::clicked, this, &ProductPage::Button3Click);
    hook::onFocusEntered(Quantity, [this] { m_quantityEntered = true; });
    // Leaving the field counts only after it was entered since the last ResetEntry; otherwise a
    // freshly cleared entry would be told at once that its quantity is missing.
    hook::onFocusLeft(Quantity, [this] {
        if (m_quantityEntered)
            QuantityExit();
    });
    // Typing can only hide the problem label. Showing it is left to QuantityExit, so a half-typed
    // number raises no complaint, while Save follows every change of the text.
    connect(Quantity, &QLineEdit::textChanged, this, [this] {
        // Typing mends the problem shown: it goes as soon as the quantity is good.
        if (quantityProblem().isEmpty())
            QuantityProblem->setVisible(false);
        updateSaveEnabled();
    });
    // Enter in the last field of the entry saves, as Enter on Save does.
    hook::onEnterReleased(Quantity, [this] {
        // QuantityExit comes first because it refreshes the problem, the amount and the state of
        // Save, which the next line relies on.
        QuantityExit();
        if (Submit->isEnabled())
            SubmitClick();
    });
    hook::onEnterReleased(N, [this] { NKeyUp(); });
    hook::onEnterReleased(P, [this] { PKeyUp(); });
    hook::onEnterReleased(K, [this] { KKeyUp(); });
    hook::onEnterReleased(BagBlkLiq, [this] { Use->setFocus(); });
    hook::onEnterReleased(Use, [this] { Quantity->setFocus(); });
}

double ProductPage::EntryTax() {
    // At the rates of the state of the ZIP code shown, wherever other routines left the views.
    TaxRates rates;
    // Without a place, or without a row for its state, the rates stay as TaxRates constructs them.
    if (const std::optional<ZipPlace> place = form().start()->place())
        if (const std::optional<store::Record> row = StateRowOf(data(), place->state))
            rates = TaxRatesOf(store::RowRef(&data().cStates, &*row));
    // A blank quantity is taken as 0 tons, so an empty entry gives an amount and no error. The
    // leading :: is needed because this method hides the free function of the same name.
    return ::EntryTax(IsBlankText(Quantity->text()) ? QStringLiteral("0") : Quantity->text(),
                      N->text(), P->text(), K->text(), rates);
}

void ProductPage::showEntryTax() {
    try {
        // EntryTax throws before setText is reached, so after an error Amount still shows its
        // former text.
        Amount->setText(MoneyText(EntryTax()));
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
}

// Switching to a custom mix starts the grade afresh under code 000; switching away leaves the
// fields alone and asks for a catalogue product, whose values arrive through showGrade,
// showMaterialCode and showProductName.
void ProductPage::MixedClick() {
    const bool mixed = Mixed->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{cbFavorites, btnGrades, sbDeleteItem, btnFavorite})
        w->setVisible(mixed);
    if (mixed) {
        form().showCataloguePanel(false);
        N->clear();
        P->clear();
        K->clear();
        lblTheCode->setText(QStringLiteral("000"));
        lblProduct->setText(QStringLiteral("Mixed Fertilizer"));
        N->setFocus();
        return;
    }
    emit catalogueWanted();
}

bool ProductPage::isCustomMix() const {
    return Mixed->isChecked();
}

void ProductPage::setCustomMix(bool on) {
    // Setting the value it already has emits nothing: a second setCustomMix(true) does not clear a
    // grade being typed.
    Mixed->setChecked(on);
}

void ProductPage::showGrade(const QString& n, const QString& p, const QString& k) {
    N->setText(n);
    P->setText(p);
    K->setText(k);
}

void ProductPage::clearGrade() {
    for (QLineEdit* edit : {N, P, K})
        edit->clear();
}

void ProductPage::showMaterialCode(const QString& code) {
    lblTheCode->setText(code);
}

void ProductPage::showProductName(const QString& name) {
    lblProduct->setText(name);
}

void ProductPage::setContainer(int index) {
    // An index outside the list would leave nothing chosen, and SubmitClick would then pass -1 as
    // the container.
    if (index >= 0 && index < BagBlkLiq->count())
        BagBlkLiq->setCurrentIndex(index);
}

void ProductPage::setUse(int index) {
    if (index >= 0 && index < Use->count())
        Use->setCurrentIndex(index);
}

void ProductPage::setTaxable(bool on) {
    Taxable->setChecked(on);
}

void ProductPage::addCataloguePanel(QWidget* catalogue) {
    panels->addWidget(catalogue);
    m_catalogue = catalogue;
}

void ProductPage::showCataloguePanel(bool visible) {
    // With no catalogue added to this page, even a request to show it brings up the product panel.
    panels->setCurrentWidget(visible && m_catalogue ? m_catalogue : ScaledLayout2);
}

void ProductPage::focusGrade() {
    N->setFocus();
}

bool ProductPage::SecMicroEmpty() const {
    return MinorsLayout->isEmpty();
}

void ProductPage::SecMicroSwitch() {
    if (SecMicro->isChecked()) {
        panels->setCurrentWidget(MinorsLayout);
        MinorsLayout->focusFirst();
    } else {
        // Switching off only puts the product panel back; the minors typed stay in their edits
        // until ClearSecMicBtnClick or ResetEntry empties them.
        panels->setCurrentWidget(ScaledLayout2);
    }
}

void ProductPage::DoneSecMicBtnClick() {
    panels->setCurrentWidget(ScaledLayout2);
    // The switch is on while the panel is open, so with minors typed nothing changes and no
    // handler runs. With none typed it goes off, and SecMicroSwitch merely selects the product
    // panel again.
    SecMicro->setChecked(!SecMicroEmpty());
}

void ProductPage::ClearSecMicBtnClick() {
    MinorsLayout->clear();
    panels->setCurrentWidget(ScaledLayout2);
    SecMicro->setChecked(false);
}

// An empty result means the quantity can be saved. Blank, "0" and "-2" all give "Must enter
// Quantity", while "abc" gives the message thrown by tonsOf.
QString ProductPage::quantityProblem() const {
    try {
        return tonsOf(Quantity->text()) > 0 ? QString() : QStringLiteral("Must enter Quantity");
    } catch (const store::Error& e) {
        return IsBlankText(Quantity->text()) ? QStringLiteral("Must enter Quantity") : e.message();
    }
}

void ProductPage::QuantityExit() {
    // The problem is shown once, under the field, and the focus goes on where it was going.
    const QString problem = quantityProblem();
    QuantityProblem->setText(problem);
    QuantityProblem->setVisible(!problem.isEmpty());
    updateSaveEnabled();
    // Blank or "0" goes on to the amount although a problem is shown. Text such as "abc" must stop
    // here, since EntryTax would throw and showEntryTax would open a message box on top of the
    // label.
    if (!problem.isEmpty() && !IsBlankText(Quantity->text()))
        return; // not a number: the amount keeps what it showed
    if (Taxable->isChecked())
        showEntryTax();
    else
        Amount->setText(notTaxableMoneyText);
}

// The result depends on two pages, so a change of either the quantity or the ZIP code's place has
// to be followed by a call to this method.
void ProductPage::updateSaveEnabled() {
    Submit->setEnabled(quantityProblem().isEmpty() && form().start()->place().has_value());
}

bool ProductPage::saleTyped() const {
    if (Submit->isEnabled())
        return true;
    try {
        // Reached when Save is disabled: 5 tons without a known ZIP code still count as typed, "0"
        // does not.
        return tonsOf(Quantity->text()) > 0;
    } catch (const store::Error&) {
        return !IsBlankText(Quantity->text()); // typed, though not yet a number
    }
}

void ProductPage::TaxableSwitch() {
    if (Taxable->isChecked()) {
        state().TaxPayer.clear();
        showEntryTax();
    } else {
        data().firms.FilterFirms(WholesaleFirm);
        // Firm now lists the wholesale customers only, so an empty table means there is nobody to
        // pass the tax to.
        if (data().Firm.isEmpty()) {
            messages().inform(QStringLiteral("No Wholesale Customers have been setup for Store !") +
                              data().firms.CurrentStoreID);
            Taxable->setChecked(true); // its handler empties the tax payer and shows the tax
        } else {
            Amount->setText(notTaxableMoneyText);
            emit taxPayerWanted();
            form().showFirmsTab();
        }
    }
    // The switch is read again here because the nested call above may have turned it back on; a
    // value kept from the start of the method would show the tax payer labels wrongly.
    lblTaxPayer->setVisible(!Taxable->isChecked());
    TaxPayerName->setVisible(!Taxable->isChecked());
}

void ProductPage::ReturnToProductClick() {
    emit taxPayerChosen();
    form().showProductTab();
    // Firm is read after the signal and the change of tab, so the chosen customer must still be
    // its current row at this point.
    state().TaxPayer = data().Firm.text(u"FirmID");
    TaxPayerName->setText(data().Firm.text(u"FirmName"));
}

// Gathers the entry from both pages and the minors panel and hands it to the ledger. A refused or
// failed sale leaves the fields as typed for correction; only a recorded one clears them.
void ProductPage::SubmitClick() {
    const StartPage* start = form().start();
    SaleInput input;
    input.storeId = data().firms.CurrentStoreID;
    input.date = start->shipDate();
    input.zip = start->settledZipCode();
    input.reference = start->reference();
    if (!start->shipperId().isEmpty())
        input.shipperId = start->shipperId();
    input.code = lblTheCode->text();
    input.n = N->text();
    input.p = P->text();
    input.k = K->text();
    input.tons = Quantity->text();
    input.container = BagBlkLiq->currentIndex();
    input.use = Use->currentIndex();
    input.pesticide = Pesticide->isChecked();
    input.taxable = Taxable->isChecked();
    input.secondary = SecMicro->isChecked();
    using F = SalesField;
    // The loop copies each pair, so the pairs carry pointers; assigning through them writes into
    // input itself.
    for (auto [value, field] :
         {std::pair{&input.ca, F::CA}, std::pair{&input.mg, F::MG}, std::pair{&input.s, F::S},
          std::pair{&input.cl, F::CL}, std::pair{&input.b, F::B}, std::pair{&input.cu, F::CU},
          std::pair{&input.fe, F::FE}, std::pair{&input.mn, F::MN}, std::pair{&input.zn, F::ZN},
          std::pair{&input.mo, F::MO}})
        *value = MinorsLayout->text(field);
    if (!input.taxable) {
        if (state().TaxPayer.isEmpty())
            messages().inform(QStringLiteral("You must choose a TaxPayer on the Extra Tab"));
        input.taxPayer = state().TaxPayer;
    }

    store::Table& sales = data().UFTRS;
    try {
        if (!sales.active())
            sales.open();
        std::optional<RecordedSale> sale;
        {
            // The guard covers both the append and the reset, and SalesTableModel::reset does
            // nothing while controls are disabled. Its block ends before the notice and the move
            // to the next sale.
            const store::ControlsDisabled quiet(sales);
            SaleOutcome outcome = Ledger(data()).recordSale(input);
            if (!outcome.sale) {
                messages().error(outcome.messages().join(u'\n'));
                return;
            }
            // The sale is moved out because outcome ends with this block, and the notice below
            // needs its texts after ResetEntry has emptied the fields.
            sale = std::move(outcome.sale);
            emit saleAppended();
            ResetEntry();
        }
        emit told(SaleSavedNotice(sale->tonsText(), sale->gradeText(), sale->placeText()));
        emit nextSaleWanted();
    } catch (const store::Error& e) {
        // An error can come while a row is still being edited; cancelling drops that edit so the
        // table is not left in it. The active check comes first because opening the table may be
        // what failed.
        if (sales.active() && sales.editing())
            sales.cancel();
        messages().error(e.message());
    }
}

void ProductPage::Button3Click() {
    // Clears at once, without the question EscapeClick asks and without emitting nextSaleWanted.
    ResetEntry();
}

void ProductPage::ResetEntry() {
    // When the switch was off, this runs MixedClick, which resets code and product name. When it
    // was on already nothing runs, hence the explicit clearing of the grade below.
    Mixed->setChecked(true);
    for (QLineEdit* edit : {N, P, K, Quantity, Amount})
        edit->clear();
    MinorsLayout->clear();
    state().TaxPayer.clear();
    Use->setCurrentIndex(0);
    // Turning this on may run TaxableSwitch, which computes the tax. Quantity has to be empty by
    // then, or leftover text such as "abc" would open an error box.
    Taxable->setChecked(true);
    SecMicro->setChecked(false);
    Pesticide->setChecked(false);
    // Clearing Quantity does not hide the label, because a blank quantity is itself a problem to
    // the textChanged handler.
    QuantityProblem->setVisible(false);
    m_quantityEntered = false;
    form().start()->resetForNextSale();
    // Comes last so that Save is judged on the state both pages have after the reset.
    updateSaveEnabled();
}

void ProductPage::EscapeClick() {
    if (saleTyped()) {
        switch (messages().askToSave(UnsavedSaleBeforeClearingQuestion())) {
        case MessageBoxes::SaveChoice::Save:
            // SubmitClick emits nextSaleWanted itself when the sale is recorded; when it is not,
            // the entry must stay, so ResetEntry is not reached.
            SubmitClick();
            return;
        case MessageBoxes::SaveChoice::Discard:
            break;
        case MessageBoxes::SaveChoice::Cancel:
            return;
        }
    }
    ResetEntry();
    emit nextSaleWanted();
}
