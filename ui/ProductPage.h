#pragma once

#include "ui/Page.h"

class QComboBox;
class QPushButton;
class QStackedWidget;
class QToolButton;
class Switch;
enum class SalesField;

// The secondary and micro nutrient entry, shown in place of the product panel. Enter moves
// along its edits in a ring.
class MinorsPanel : public Page {
    Q_OBJECT
public:
    explicit MinorsPanel(TMainForm& form);

    // The nutrient of this sales field (CA, MG, S, CL, B, CU, FE, MN, ZN or MO) as typed.
    QString text(SalesField field) const;
    void setText(SalesField field, const QString& text);
    bool isEmpty() const;
    void clear();
    void focusFirst();

signals:
    void clearPressed(); // "Clear All"
    void donePressed();  // "Done"

private:
    QLineEdit* editOf(SalesField field) const;

    QList<QLineEdit*> edits() const; // in the panel's order, Ca to Zn

    QList<QPair<SalesField, QLineEdit*>> m_edits; // Ca, Mg, S, Cl, B, Cu, Fe, Mn, Mo, Zn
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

    // The phone shows the catalogue panel in place of the product panel; the tablet over the
    // whole Start page.
    void addCataloguePanel(QWidget* catalogue);
    // Shows the catalogue panel (where it was added) or the product panel.
    void showCataloguePanel(bool visible);

    // Sale entry
    void MixedClick();
    void SecMicroSwitch();
    void DoneSecMicBtnClick();
    void ClearSecMicBtnClick();
    void QuantityExit();
    void TaxableSwitch();
    void ReturnToProductClick();
    void SubmitClick();
    void Button3Click();
    void ResetEntry();
    // Escape: clears the entry, first asking what to do with a sale typed and not saved.
    void EscapeClick();
    // Save is enabled exactly while the entry is complete: a quantity above 0 and a ZIP code
    // that names a place.
    void updateSaveEnabled();
    // Whether a sale is typed and not saved: Save is enabled, or a quantity is typed that
    // enables it once the quantity edit is left.
    bool saleTyped() const;

    // What the catalogue panel and the other pages set on the sale being entered.
    bool isCustomMix() const;
    void setCustomMix(bool on);
    void showGrade(const QString& n, const QString& p, const QString& k);
    void clearGrade();
    void showMaterialCode(const QString& code);
    void showProductName(const QString& name);
    void setContainer(int index); // an index of the container list; others are ignored
    void setUse(int index);       // an index of the use list; others are ignored
    void setTaxable(bool on);
    void focusGrade();
    bool SecMicroEmpty() const;
    // The tax and fees of the sale being entered, at the rates of the ZIP code's state.
    // Throws store::Error when the quantity is not a number.
    double EntryTax();

    // Grade range check of a catalogue product, on Enter in N, P or K.
    void NKeyUp();
    void PKeyUp();
    void KKeyUp();

    // Favourite grades
    QString NextFavoriteItem();
    void btnFavoriteClick();
    void btnGradesClick();
    void cbFavoritesClick();
    void cbFavoritesClosePopup();
    void sbDeleteItemClick();

signals:
    // A product is to be picked from the catalogue.
    void catalogueWanted();
    // A wholesale customer is to be chosen as the tax payer, and has been.
    void taxPayerWanted();
    void taxPayerChosen();
    // A sale was appended to the sales table and is its current row.
    void saleAppended();
    // The entry is empty for the next sale (after Save or Escape): its first field is wanted.
    void nextSaleWanted();

private:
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
    QLabel* QuantityProblem; // beside Tons: why the quantity cannot be saved
    QPushButton* Submit;
    QPushButton* Button3;

    void connectHandlers();
    void connectFavourites();
    // The grade's and the minors panel's nutrient of this sales field.
    QString nutrientText(SalesField field) const;
    void setNutrientText(SalesField field, const QString& text);

    QWidget* m_catalogue = nullptr; // the phone's catalogue panel, in place of the product panel
    // Whether the dealer has been in Tons since the entry was last cleared: the focus leaving
    // it on its way to the next sale's first field says nothing about the quantity.
    bool m_quantityEntered = false;
    void checkGradeRange(QLineEdit* edit, const char* low, const char* high, const char* name,
                         QWidget* next);
    void showEntryTax();
    // The problem of the quantity typed, shown under it; empty when it can be saved.
    QString quantityProblem() const;
    void listFavourites();
};
