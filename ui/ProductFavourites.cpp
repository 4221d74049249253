// The Product page's grade range check of catalogue products and its favourite grades.
#include "data/DealerLocale.h"
#include "data/SalesLayout.h"
#include "data/TuData.h"
#include "rules/NumberText.h"
#include "rules/TonnageReport.h"
#include "store/Error.h"
#include "store/RowRef.h"
#include "ui/CataloguePanel.h"
#include "ui/EventHooks.h"
#include "ui/FirmsPage.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxes.h"
#include "ui/Notices.h"
#include "ui/ProductPage.h"
#include "ui/Switch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <array>
#include <utility>

namespace {

// Stands in the box when there is nothing to choose. It is added without item data, so it carries
// no ITEM for the handlers to look up.
const QString noItems = QStringLiteral("No Items");

QString fieldNameOf(SalesField field) {
    return LayoutOf(field).fieldName();
}

// A favourite is listed by its grade as the report prints it, "0-0-60" or "17-3-21.5", with
// its number after the first of a grade ("10-10-10 (2)"); the list keeps its ITEM beside.
QString listTextOf(const store::RowRef& favourite) {
    const QString item = favourite.text(u"ITEM");
    QString text = ReportGradeText(favourite.text(fieldNameOf(SalesField::N)),
                                   favourite.text(fieldNameOf(SalesField::P)),
                                   favourite.text(fieldNameOf(SalesField::K)))
                       .trimmed();
    // The last two characters of ITEM count from 00 while the list counts from 1: 10101000 gets no
    // suffix, and 10101001 gives number 1 and the suffix " (2)".
    const int number = item.mid(6, 2).toInt();
    if (number > 0)
        text += QStringLiteral(" (%1)").arg(number + 1);
    return text;
}

// The nutrients a favourite grade keeps, as the sales fields each is stored as.
constexpr std::array favouriteNutrients{
    SalesField::N,  SalesField::P,  SalesField::K, SalesField::CA, SalesField::MG,
    SalesField::S,  SalesField::CL, SalesField::B, SalesField::CU, SalesField::FE,
    SalesField::MN, SalesField::ZN, SalesField::MO};

} // namespace

// N, P and K have their own edits on the page; the other fields are looked up in the minors panel,
// which gives an empty text for a field it does not hold.
QString ProductPage::nutrientText(SalesField field) const {
    switch (field) {
    case SalesField::N:
        return N->text();
    case SalesField::P:
        return P->text();
    case SalesField::K:
        return K->text();
    default:
        return MinorsLayout->text(field);
    }
}

void ProductPage::setNutrientText(SalesField field, const QString& text) {
    switch (field) {
    case SalesField::N:
        N->setText(text);
        break;
    case SalesField::P:
        P->setText(text);
        break;
    case SalesField::K:
        K->setText(text);
        break;
    default:
        MinorsLayout->setText(field, text);
    }
}

// Qt emits activated for a choice by the user but not for setCurrentIndex, so refilling the box in
// code does not load a favourite over what is in the form.
void ProductPage::connectFavourites() {
    connect(btnFavorite, &QPushButton::clicked, this, &ProductPage::btnFavoriteClick);
    connect(btnGrades, &QPushButton::clicked, this, &ProductPage::btnGradesClick);
    connect(sbDeleteItem, &QToolButton::clicked, this, &ProductPage::sbDeleteItemClick);
    connect(cbFavorites, &QComboBox::activated, this, &ProductPage::cbFavoritesClosePopup);
    hook::onMousePressed(cbFavorites, [this] { cbFavoritesClick(); });
}

// Holds one grade edit to the limits of the chosen material. An empty edit becomes 0 first. A
// value outside the limits is replaced by the limit it passed, and the focus is not moved on, so
// the user can look at the changed figure. With Mixed on there is no single material to compare
// with, so no limits apply.
void ProductPage::checkGradeRange(QLineEdit* edit, const char* low, const char* high,
                                  const char* name, QWidget* next) {
    if (edit->text().isEmpty())
        edit->setText(QStringLiteral("0"));
    bool broken = false;
    if (!Mixed->isChecked()) {
        QLocale locale = dealerLocale();
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        const double value = locale.toDouble(edit->text().trimmed(), &ok);
        store::Table& materials = data().FertDef();
        if (!ok) {
            messages().error(MustBeANumberNotice(QString::fromLatin1(name), QStringLiteral("10")));
        } else if (materials.locate(QStringLiteral("FERTCODE"), lblTheCode->text())) {
            const double lowest = materials.field(QString::fromLatin1(low)).toDouble();
            const double highest = materials.field(QString::fromLatin1(high)).toDouble();
            const QString nutrient = QString::fromLatin1(name);
            if (value < lowest) {
                // The edit is set before the message is built, so the message names the limit:
                // with a lowest N of 10, an entry of 8 becomes 10 and the user reads "N < 10".
                edit->setText(generalNumberText(lowest));
                messages().inform(nutrient + QStringLiteral(" < ") + edit->text());
                broken = true;
            } else if (value > highest) {
                edit->setText(generalNumberText(highest));
                messages().inform(nutrient + QStringLiteral(" > ") + edit->text());
                broken = true;
            }
        }
    }
    if (!broken)
        next->setFocus();
}

// The three handlers chain the focus from N to P, from P to K and from K to the container.
void ProductPage::NKeyUp() {
    checkGradeRange(N, "LowN", "HighN", "N", P);
}
void ProductPage::PKeyUp() {
    checkGradeRange(P, "LowP", "HighP", "P", K);
}
void ProductPage::KKeyUp() {
    checkGradeRange(K, "LowK", "HighK", "K", BagBlkLiq);
}

// Builds the ITEM for the grade in the form: N, P and K filled to two digits, then the lowest
// number no row uses with that grade. If 10101000 and 10101002 exist, the result is 10101001, so a
// number freed by a deletion is used again. Grades must be open, because the search reads its
// rows.
QString ProductPage::NextFavoriteItem() {
    const QString base =
        ZeroFill(N->text(), 2, 0) + ZeroFill(P->text(), 2, 0) + ZeroFill(K->text(), 2, 0);
    const store::Table& grades = data().Grades;
    for (int n = 0;; ++n) {
        const QString item = base + QString::number(n).rightJustified(2, QLatin1Char('0'));
        bool used = false;
        for (int row = 0; row < grades.recordCount() && !used; ++row)
            used = grades.rowAt(row).text(u"ITEM") == item;
        if (!used)
            return item;
    }
}

void ProductPage::btnFavoriteClick() {
    store::Table& grades = data().Grades;
    try {
        if (!grades.active())
            grades.open();
        const QString item = NextFavoriteItem();
        // A zero grade is refused only when the secondary and minor nutrients are empty too, so a
        // product of minor nutrients alone can be a favourite.
        if (item.startsWith(QLatin1String("000000")) && SecMicroEmpty()) {
            messages().inform(QStringLiteral("Can not Save Zero Grades"));
            return;
        }
        // Every value is checked before the row is appended, so a text that is not an amount
        // of its field stores nothing.
        const auto checked = [](SalesField field, const QString& text) {
            const SalesFieldLayout& layout = LayoutOf(field);
            try {
                return ZeroFillChecked(text, layout.width, layout.decimals);
            } catch (const store::Error& e) {
                // One save checks many fields, so the field name goes in front to show which text
                // to correct.
                throw store::Error(layout.fieldName() + QStringLiteral(": ") + e.message());
            }
        };
        QList<std::pair<QString, QString>> values{
            {fieldNameOf(SalesField::StoreID), form().firms()->shownStoreId()},
            {QStringLiteral("ITEM"), item},
            {fieldNameOf(SalesField::GRADE), GradeText(N->text(), P->text(), K->text())},
            {fieldNameOf(SalesField::FERTCODE),
             Mixed->isChecked()
                 ? QStringLiteral("000")
                 : checked(SalesField::FERTCODE, form().catalogue()->materialCode())},
        };
        for (const SalesField field : favouriteNutrients)
            values.append({fieldNameOf(field), checked(field, nutrientText(field))});
        // Containers are stored counting from 1: Bag is 1, Bulk 2 and Liquid 3.
        // cbFavoritesClosePopup takes the 1 off again.
        values.append(
            {fieldNameOf(SalesField::CONTAINER), QString::number(BagBlkLiq->currentIndex() + 1)});
        values.append({fieldNameOf(SalesField::PESTICIDE),
                       Pesticide->isChecked() ? QStringLiteral("2") : QStringLiteral("1")});
        values.append({fieldNameOf(SalesField::SECONDARY),
                       SecMicro->isChecked() ? QStringLiteral("2") : QStringLiteral("1")});
        grades.disableControls();
        grades.append();
        for (const auto& [field, value] : values)
            grades.field(field).setText(value);
        grades.post();
        grades.enableControls();
        grades.saveToFile();
    } catch (const store::Error& e) {
        // The error can come before the append or after it, so the state of the table decides what
        // is undone: a row still being edited is cancelled, and disabled controls are enabled.
        if (grades.active() && grades.editing())
            grades.cancel();
        if (grades.controlsDisabled())
            grades.enableControls();
        messages().error(e.message());
    }
}

// The text of an entry is for reading; its ITEM goes along as item data and is what the handlers
// search by. Rows whose ITEM is not eight characters long are left out.
void ProductPage::listFavourites() {
    cbFavorites->clear();
    const store::Table& grades = data().Grades;
    if (grades.active()) {
        for (int row = 0; row < grades.recordCount(); ++row) {
            const store::RowRef favourite = grades.rowAt(row);
            if (favourite.text(u"ITEM").size() == 8)
                cbFavorites->addItem(listTextOf(favourite), favourite.text(u"ITEM"));
        }
    }
    if (cbFavorites->count() == 0)
        cbFavorites->addItem(noItems);
}

void ProductPage::btnGradesClick() {
    if (!data().Grades.active())
        data().Grades.open();
    data().Grades.first();
    listFavourites();
    cbFavorites->setCurrentIndex(0);
}

void ProductPage::cbFavoritesClick() {
    listFavourites();
    if (cbFavorites->itemText(0) == noItems)
        cbFavorites->setCurrentIndex(0);
}

void ProductPage::cbFavoritesClosePopup() {
    const QString item = cbFavorites->currentData().toString();
    if (cbFavorites->currentIndex() < 0 || item.size() != 8)
        return;
    store::Table& grades = data().Grades;
    if (!grades.active() || !grades.locate(QStringLiteral("ITEM"), item))
        return;
    // Loading uses the same layouts as saving, with layout.decimals placing the decimal point in
    // the stored text. Changing a field's decimals would change the meaning of favourites already
    // saved.
    for (const SalesField field : favouriteNutrients) {
        const SalesFieldLayout& layout = LayoutOf(field);
        setNutrientText(field, ImpliedToDecimal(grades.text(layout.fieldName()), layout.decimals));
    }
    bool ok = false;
    // A stored 3 becomes index 2, Liquid. Text that is not a number, or a number outside the box's
    // entries, leaves the container as it is.
    const int container = grades.text(fieldNameOf(SalesField::CONTAINER)).toInt(&ok) - 1;
    if (ok && container >= 0 && container < BagBlkLiq->count())
        BagBlkLiq->setCurrentIndex(container);
}

void ProductPage::sbDeleteItemClick() {
    store::Table& grades = data().Grades;
    if (!grades.active())
        return;
    grades.first();
    if (grades.isEmpty()) {
        cbFavorites->addItem(noItems);
        cbFavorites->setCurrentIndex(0);
        return;
    }
    if (cbFavorites->currentIndex() < 0)
        return;
    // The row is found by its ITEM and not by its position in the box, since rows left out of the
    // list make the two positions differ.
    if (!grades.locate(QStringLiteral("ITEM"), cbFavorites->currentData().toString()))
        return;
    try {
        grades.remove();
        data().saveDealerChanges();
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
    // The list is rebuilt from the table after a failed removal as well, so it shows what the
    // table holds now.
    cbFavorites->clear();
    for (int row = 0; row < grades.recordCount(); ++row) {
        const store::RowRef favourite = grades.rowAt(row);
        if (favourite.text(u"ITEM").size() == 8)
            cbFavorites->addItem(listTextOf(favourite), favourite.text(u"ITEM"));
    }
    cbFavorites->setCurrentIndex(0);
    ResetEntry();
}
