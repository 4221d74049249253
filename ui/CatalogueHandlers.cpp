// What the catalogue panel does: the product list, its filters, find by code, Done and
// Clear.
#include "data/DealerLocale.h"
#include "data/TuData.h"
#include "store/Error.h"
#include "ui/CataloguePanel.h"
#include "ui/EventHooks.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxes.h"
#include "ui/ProductPage.h"
#include "ui/Switch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString nCondition = QStringLiteral("[FERT_N] > 0");
const QString pCondition = QStringLiteral("[FERT_P] > 0");
const QString kCondition = QStringLiteral("[FERT_K] > 0");
const QString dryCondition = QStringLiteral("[FORM] = 2");
const QString liquidCondition = QStringLiteral("[FORM] = 3");
// Stands between a nutrient and a form condition, in whichever order they were chosen.
const QLatin1String joined(" and ");

} // namespace

void CataloguePanel::connectHandlers() {
    connect(SwAgGateway, &QCheckBox::toggled, this, &CataloguePanel::SwAgGatewaySwitch);
    // activated comes only from a choice the user makes, so refilling the list from code copies no
    // material.
    connect(FertDefCombo, &QComboBox::activated, this, &CataloguePanel::FertDefComboClosePopup);
    hook::onMousePressed(FertDefCombo, [this] { FertDefComboClick(); });
    // A radio's toggled comes when it goes off as well as on, so the handlers look at isChecked to
    // tell which.
    connect(NFilter, &QRadioButton::toggled, this, &CataloguePanel::NFilterChange);
    connect(PFilter, &QRadioButton::toggled, this, &CataloguePanel::PFilterChange);
    connect(KFilter, &QRadioButton::toggled, this, &CataloguePanel::KFilterChange);
    connect(ALLFilter, &QRadioButton::toggled, this, &CataloguePanel::ALLFilterChange);
    connect(DryFilter, &QRadioButton::toggled, this, &CataloguePanel::DryFilterChange);
    connect(LiquidFilter, &QRadioButton::toggled, this, &CataloguePanel::LiquidFilterChange);
    connect(AllFormFilter, &QRadioButton::toggled, this, &CataloguePanel::AllFormFilterChange);
    hook::onEnterReleased(FindCode, [this] { FindCodeKeyUp(); });
    connect(SearchEditButton2, &QAction::triggered, this, &CataloguePanel::SearchEditButton2Click);
    // Leaving the field only checks the code; Enter also copies the material it finds.
    hook::onFocusLeft(FindCode, [this] { SearchEditButton2Click(); });
    connect(DoneCodeButton, &QPushButton::clicked, this, &CataloguePanel::DoneCodeButtonClick);
    connect(ClearCodeButton, &QPushButton::clicked, this, &CataloguePanel::ClearCodeButtonClick);
}

store::Table& CataloguePanel::chosenCatalogue() const {
    return SwAgGateway->isChecked() ? data().AgProduct() : data().FertDef();
}

// Empties the list first, so a catalogue that is not active leaves it with no entries. For a
// custom mix one fixed entry takes the place of the catalogue, whose rows are not read.
void CataloguePanel::fillFrom(store::Table& catalogue) {
    FertDefCombo->clear();
    if (form().product()->isCustomMix()) {
        FertDefCombo->addItem(QStringLiteral("MIXED FERTILIZER"));
        FertDefCombo->setCurrentIndex(0);
        return;
    }
    if (!catalogue.active())
        return;
    catalogue.first();
    const bool hasRows = !catalogue.eof();
    QStringList names;
    for (int row = 0; row < catalogue.recordCount(); ++row)
        names << catalogue.rowAt(row).text(u"FERTNAME");
    FertDefCombo->addItems(names);
    FertDefCombo->setCurrentIndex(hasRows ? 0 : -1);
}

void CataloguePanel::FillFertDefList() {
    fillFrom(data().FertDef());
}

void CataloguePanel::FillAgProductList() {
    fillFrom(data().AgProduct());
}

void CataloguePanel::fillList() {
    if (SwAgGateway->isChecked())
        FillAgProductList();
    else
        FillFertDefList();
}

// An empty expression switches filtering off as well as clearing the text.
void CataloguePanel::setCatalogueFilter(const QString& expression) {
    store::Table& catalogue = chosenCatalogue();
    catalogue.setFilter(expression);
    catalogue.setFiltered(!expression.isEmpty());
}

void CataloguePanel::ResetCatalogueFilters() {
    // Both catalogues are cleared here, since the radio handlers reach only the one the switch
    // chooses and the other would keep its filter.
    for (store::Table* catalogue : {&data().FertDef(), &data().AgProduct()}) {
        catalogue->setFilter({});
        catalogue->setFiltered(false);
    }
    // A radio that changes here runs its handler, which refills the list; one already checked
    // stays silent, so callers that need a fresh list call fillList themselves.
    ALLFilter->setChecked(true);
    AllFormFilter->setChecked(true);
    FindCode->clear();
    FertCode->clear();
}

void CataloguePanel::SwAgGatewaySwitch() {
    ResetCatalogueFilters();
    fillList();
}

// Runs before the combo box reacts to the press, so the pop-up opens on a list filled anew, with
// its first entry current.
void CataloguePanel::FertDefComboClick() {
    fillList();
}

QString CataloguePanel::materialCode() const {
    return FertCode->text();
}

QString CataloguePanel::checkedNutrientCondition() const {
    if (NFilter->isChecked())
        return nCondition;
    if (PFilter->isChecked())
        return pCondition;
    if (KFilter->isChecked())
        return kCondition;
    return {};
}

QString CataloguePanel::checkedFormCondition() const {
    if (DryFilter->isChecked())
        return dryCondition;
    if (LiquidFilter->isChecked())
        return liquidCondition;
    return {};
}

// Rebuilds the chosen catalogue's filter when a nutrient radio goes on or off. Going on, it joins
// its condition to the form condition in force; going off, it leaves just the form condition. With
// Dry checked, a move from N to P has N's handler leave "[FORM] = 2" and then P's make "[FORM] = 2
// and [FERT_P] > 0". This needs the old radio's signal to come first, as Qt sends it; the other
// way round P's condition would be lost.
void CataloguePanel::nutrientChanged(QRadioButton* radio, const QString& condition) {
    const QString present = chosenCatalogue().filter();
    if (radio->isChecked())
        setCatalogueFilter(AllFormFilter->isChecked() ? condition : present + joined + condition);
    else
        setCatalogueFilter(AllFormFilter->isChecked() ? QString() : checkedFormCondition());
    fillList();
}

// Mirrors nutrientChanged with the two groups swapped: with N checked, Dry gives "[FERT_N] > 0 and
// [FORM] = 2", and turning Dry off leaves "[FERT_N] > 0".
void CataloguePanel::formChanged(QRadioButton* radio, const QString& condition) {
    const QString present = chosenCatalogue().filter();
    if (radio->isChecked())
        setCatalogueFilter(ALLFilter->isChecked() ? condition : present + joined + condition);
    else
        setCatalogueFilter(ALLFilter->isChecked() ? QString() : checkedNutrientCondition());
    fillList();
}

void CataloguePanel::NFilterChange() {
    nutrientChanged(NFilter, nCondition);
}
void CataloguePanel::PFilterChange() {
    nutrientChanged(PFilter, pCondition);
}
void CataloguePanel::KFilterChange() {
    nutrientChanged(KFilter, kCondition);
}
void CataloguePanel::DryFilterChange() {
    formChanged(DryFilter, dryCondition);
}
void CataloguePanel::LiquidFilterChange() {
    formChanged(LiquidFilter, liquidCondition);
}

// Serves both All radios, going on or off. With both checked the filter is dropped; otherwise the
// text left by the other radios' handlers stays, and filtering is on only if there is some. Moving
// from N to All with Dry checked thus keeps "[FORM] = 2".
void CataloguePanel::ALLFilterChange() {
    store::Table& catalogue = chosenCatalogue();
    const bool on = !(ALLFilter->isChecked() && AllFormFilter->isChecked());
    if (!on)
        catalogue.setFilter({});
    catalogue.setFiltered(on && !catalogue.filter().isEmpty());
    fillList();
}

void CataloguePanel::prepareSearch() {
    ResetCatalogueFilters();
    fillList();
}

void CataloguePanel::focusSearch() {
    FindCode->setFocus();
}

void CataloguePanel::AllFormFilterChange() {
    ALLFilterChange();
}

void CataloguePanel::copyMaterial(const store::RowRef& row) {
    ProductPage* product = form().product();
    product->showGrade(generalNumberText(row.toDouble(u"FERT_N")),
                       generalNumberText(row.toDouble(u"FERT_P")),
                       generalNumberText(row.toDouble(u"FERT_K")));
    FertCode->setText(row.text(u"FERTCODE"));
    // FORM is one higher than the container: the dry filter's FORM 2 becomes container 1, the
    // liquid filter's 3 becomes 2.
    product->setContainer(row.toInt(u"FORM") - 1);
}

void CataloguePanel::FertDefComboClosePopup() {
    if (FertDefCombo->currentIndex() < 0)
        return;
    store::Table& catalogue = chosenCatalogue();
    if (catalogue.active() &&
        catalogue.locate(QStringLiteral("FERTNAME"), FertDefCombo->currentText()))
        copyMaterial(catalogue.current());
}

void CataloguePanel::FindCodeKeyUp() {
    // The nutrient and form filters come off first, so that they cannot hide the material or its
    // name in the list.
    AllFormFilter->setChecked(true);
    ALLFilter->setChecked(true);
    const QString code = FindCode->text();
    if (code.isEmpty())
        return;
    store::Table& materials = data().FertDef();
    if (materials.locate(QStringLiteral("FERTCODE"), code)) {
        copyMaterial(materials.current());
        FertDefCombo->setCurrentIndex(
            FertDefCombo->findText(materials.text(u"FERTNAME"), Qt::MatchExactly));
        form().product()->focusGrade();
        return;
    }
    messages().inform(QStringLiteral("Material not found for Code = ") + code);
    // Cleared before the focus moves on: the hook for leaving the field then finds no code and
    // gives no second message.
    FindCode->clear();
    FertDefCombo->setFocus();
}

// Runs from the search action and on leaving the field. It copies nothing, and speaks up only when
// the lookup comes back empty.
void CataloguePanel::SearchEditButton2Click() {
    AllFormFilter->setChecked(true);
    ALLFilter->setChecked(true);
    const QString code = FindCode->text();
    // A numeric code matches with or without its leading zeros: "005" finds code 5.
    if (code.isEmpty() || !data()
                               .FertDef()
                               .lookup(QStringLiteral("FERTCODE"), code, QStringLiteral("FERTCODE"))
                               .isEmpty())
        return;
    messages().inform(QStringLiteral("Material not found for Code = ") + code);
    FindCode->clear();
}

void CataloguePanel::DoneCodeButtonClick() {
    ProductPage* product = form().product();
    form().showCataloguePanel(false);
    // No code means a custom mix, which is carried as "0".
    if (FertCode->text().isEmpty())
        FertCode->setText(QStringLiteral("0"));
    if (FertCode->text() != QLatin1String("0")) {
        product->showProductName(FertDefCombo->currentText());
    } else {
        product->setCustomMix(true);
        product->showProductName(QStringLiteral("Mixed Fertilizer"));
    }
    store::Table& materials = data().FertDef();
    // Looked up even for "0". A code without a row here becomes "0" with container 1, the same
    // container that FORM 2 gives.
    if (materials.locate(QStringLiteral("FERTCODE"), FertCode->text())) {
        product->setContainer(materials.field(u"FORM").toInt() - 1);
    } else {
        FertCode->setText(QStringLiteral("0"));
        product->setContainer(1);
    }
    product->showMaterialCode(FertCode->text());
    product->focusGrade();
    // Comes last because it clears FertCode and may refill the list, both of which are read above.
    ResetCatalogueFilters();
}

void CataloguePanel::ClearCodeButtonClick() {
    ProductPage* product = form().product();
    ResetCatalogueFilters();
    form().showCataloguePanel(false);
    product->clearGrade();
    product->showMaterialCode(QStringLiteral("000"));
    product->showProductName(QStringLiteral("Mixed Fertilizer"));
    product->focusGrade();
    product->setCustomMix(true);
}
