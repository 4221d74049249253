#pragma once

#include "ui/Page.h"

class QComboBox;
class QPushButton;
class QStackedWidget;
class QToolButton;
class Switch;

// The secondary and micro nutrient entry, shown in place of the product panel.
class MinorsPanel : public Page {
    Q_OBJECT
public:
    explicit MinorsPanel(TMainForm& form);
    QLineEdit *Ca, *Mg, *S, *Cl, *B, *Cu, *Fe, *Mn, *Mo, *Zn;
    QList<QLineEdit*> edits() const { return {Ca, Mg, S, Cl, B, Cu, Fe, Mn, Mo, Zn}; }
    QPushButton* ClearSecMicBtn;
    QPushButton* DoneSecMicBtn;
};

// What was shipped: product, grade, container, use, quantity, tax, the favourite grades and
// the Save and Cancel buttons. The minors panel and the catalogue panel take its place when
// opened.
class ProductPage : public Page {
    Q_OBJECT
public:
    explicit ProductPage(TMainForm& form);

    QWidget* ScaledLayout2; // the product panel
    MinorsPanel* MinorsLayout;
    QStackedWidget* panels;

    QComboBox* cbFavorites;
    QPushButton* btnGrades;
    QToolButton* sbDeleteItem;
    QPushButton* btnFavorite;
    Switch* Mixed;
    QLineEdit *N, *P, *K;
    QLabel* lblTheCode;
    QLabel* lblProduct;
    QComboBox* BagBlkLiq;
    QComboBox* Use;
    QLineEdit* Quantity;
    QLineEdit* Amount;
    Switch* Taxable;
    Switch* SecMicro;
    Switch* Pesticide;
    QLabel* lblTaxPayer;
    QLabel* TaxPayerName;
    QPushButton* Submit;
    QPushButton* Button3;
};
