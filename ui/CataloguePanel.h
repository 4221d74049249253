#pragma once

#include "ui/Page.h"

class QComboBox;
class QPushButton;
class QRadioButton;
class Switch;

namespace store {
class RowRef;
class Table;
} // namespace store

// "Select a Product": find a catalogue product by material code or from a list filtered by
// nutrient and form.
class CataloguePanel : public Page {
    Q_OBJECT
public:
    explicit CataloguePanel(TMainForm& form);

    void FillFertDefList();
    void FillAgProductList();
    // Fills the list from the catalogue the AgGateway switch chooses.
    void fillList();
    void ResetCatalogueFilters();
    // Ready to search: filters reset and the list filled; the search edit takes the focus.
    void prepareSearch();
    void focusSearch();
    void SwAgGatewaySwitch();
    void FertDefComboClick();
    void FertDefComboClosePopup();
    void NFilterChange();
    void PFilterChange();
    void KFilterChange();
    void ALLFilterChange();
    void DryFilterChange();
    void LiquidFilterChange();
    void AllFormFilterChange();
    void FindCodeKeyUp();
    void SearchEditButton2Click();
    void DoneCodeButtonClick();
    void ClearCodeButtonClick();

    // The material code the catalogue shows.
    QString materialCode() const;

private:
    QLineEdit* FindCode;
    QAction* SearchEditButton2;
    QPushButton* DoneCodeButton;
    QPushButton* ClearCodeButton;
    QRadioButton *AllFormFilter, *DryFilter, *LiquidFilter;
    QRadioButton *ALLFilter, *NFilter, *PFilter, *KFilter;
    QLineEdit* FertCode;
    Switch* SwAgGateway;
    QComboBox* FertDefCombo;

    void connectHandlers();
    store::Table& chosenCatalogue() const;
    void fillFrom(store::Table& catalogue);
    void setCatalogueFilter(const QString& expression);
    void nutrientChanged(QRadioButton* radio, const QString& condition);
    void formChanged(QRadioButton* radio, const QString& condition);
    QString checkedNutrientCondition() const;
    QString checkedFormCondition() const;
    void copyMaterial(const store::RowRef& row);
};
