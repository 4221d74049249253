/*
 * A form for the dealer's first store that follows the typing. A full ZIP code is looked up to
 * show its place and to name the state in the licence caption. The button, or Enter in the last
 * field, leads to setUpWanted, and typed gives the texts as they stand. Problems come in through
 * showProblems, which remembers the parts found wrong; after that a change in a field runs the
 * check again through followProblems, limited to those parts.
 */
#include "ui/FirstStoreForm.h"

#include "data/TuData.h"
#include "rules/ZipSearch.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString licenceCaption = QStringLiteral("&Licence");

} // namespace

FirstStoreForm::FirstStoreForm(TMainForm& form) : Page(form, QStringLiteral("FirstStoreForm")) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = caption(QStringLiteral("Set up your store"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* hint = caption(QStringLiteral("Your store's name and address go on every printed "
                                        "report; the shipper ID and licence may follow later."));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto* fields = new QFormLayout;
    fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // The buddy makes the caption's shortcut letter lead to the control. The letters must stay
    // distinct across the form: the shipper ID takes H because S belongs to the button.
    const auto add = [&](const QString& text, QWidget* control) {
        auto* label = caption(text);
        label->setBuddy(control);
        fields->addRow(label, control);
        return label;
    };
    StoreName = lineEdit("StoreName");
    StoreName->setPlaceholderText(QStringLiteral("Hill Farm Supply"));
    add(QStringLiteral("Store &name"), StoreName);
    StoreAddress = lineEdit("StoreAddress");
    StoreAddress->setPlaceholderText(QStringLiteral("12 Court St"));
    add(QStringLiteral("&Address"), StoreAddress);
    StoreZip = lineEdit("StoreZip");
    // The hint only suggests a keyboard; letters can still be typed or pasted, so code that reads
    // the text cannot count on digits.
    StoreZip->setInputMethodHints(Qt::ImhDigitsOnly);
    StoreZip->setMaxLength(zipCodeLength);
    StoreZip->setPlaceholderText(QStringLiteral("35630"));
    add(QStringLiteral("&ZIP code"), StoreZip);
    // A label and not an edit: the city follows from the ZIP code and is not among the texts that
    // typed returns.
    StorePlace = named(new QLabel(this), "StorePlace");
    StorePlace->setWordWrap(true);
    add(QStringLiteral("City"), StorePlace);
    StorePhone = lineEdit("StorePhone");
    StorePhone->setPlaceholderText(QStringLiteral("(256) 555-0100"));
    add(QStringLiteral("&Phone"), StorePhone);
    StoreEmail = lineEdit("StoreEmail");
    StoreEmail->setPlaceholderText(QStringLiteral("office@example.com"));
    add(QStringLiteral("&E-mail"), StoreEmail);
    StoreShipperID = lineEdit("StoreShipperID");
    StoreShipperID->setInputMethodHints(Qt::ImhDigitsOnly);
    StoreShipperID->setToolTip(
        QStringLiteral("The store's shipper ID, 1 to 6 digits; empty until you know it"));
    add(QStringLiteral("S&hipper ID"), StoreShipperID);
    StoreLicence = lineEdit("StoreLicence");
    StoreLicence->setInputMethodHints(Qt::ImhDigitsOnly);
    StoreLicence->setToolTip(QStringLiteral(
        "Your licence number in the state of the ZIP code, 1 to 6 digits; empty takes the "
        "shipper ID"));
    LicenceCaption = add(licenceCaption, StoreLicence);
    LicenceCaption->setObjectName(QStringLiteral("LicenceCaption"));
    layout->addLayout(fields);

    Problems = named(new QLabel(this), "FirstStoreProblems");
    Problems->setWordWrap(true);
    Problems->setStyleSheet(QStringLiteral("color: #b00020"));
    Problems->setVisible(false);
    layout->addWidget(Problems);
    btnFirstTime = named(new QPushButton(QStringLiteral("&Set Up Store"), this), "btnFirstTime");
    btnFirstTime->setDefault(true);
    btnFirstTime->setToolTip(
        QStringLiteral("Check the form and store your first store with its licence"));
    layout->addWidget(btnFirstTime, 0, Qt::AlignLeft);

    connect(StoreZip, &QLineEdit::textChanged, this, &FirstStoreForm::showPlace);
    connect(btnFirstTime, &QPushButton::clicked, this, &FirstStoreForm::setUpWanted);
    // Enter moves along the form; in the last field it sets the store up.
    const QList<QLineEdit*> order{StoreName,  StoreAddress,   StoreZip,    StorePhone,
                                  StoreEmail, StoreShipperID, StoreLicence};
    // Stops one short of the end: seven fields give six links, and Enter in the last field is
    // connected to setUpWanted below.
    for (int i = 0; i + 1 < order.size(); ++i) {
        QLineEdit* next = order.at(i + 1);
        connect(order.at(i), &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
    }
    for (QLineEdit* edit : order)
        connect(edit, &QLineEdit::textChanged, this, &FirstStoreForm::followProblems);
    connect(StoreLicence, &QLineEdit::returnPressed, this, &FirstStoreForm::setUpWanted);
    // Sets the starting state: with an empty ZIP code the place is blank and the licence caption
    // names no state.
    showPlace();
}

// The order must match the members of FirstStore, since only the position ties a text to its part.
// The texts are not trimmed here.
FirstStore FirstStoreForm::typed() const {
    return {StoreName->text(),  StoreAddress->text(),   StoreZip->text(),    StorePhone->text(),
            StoreEmail->text(), StoreShipperID->text(), StoreLicence->text()};
}

// Looks up only a code of full length. For "3563" the size is 4, so the dealer is asked for all
// five digits; a full code without a place gets the not-found message. Both put the plain licence
// caption back, so the state of an earlier code does not linger.
void FirstStoreForm::showPlace() {
    const QString zip = StoreZip->text().trimmed();
    std::optional<ZipPlace> place;
    if (zip.size() == zipCodeLength)
        place = LookUpZipCode(data(), zip);
    if (place) {
        StorePlace->setText(place->city + QStringLiteral(", ") + PlaceText(*place));
        const QString stateName = data().cStates.lookup(QStringLiteral("STATEID"), place->state,
                                                        QStringLiteral("STATENAME"));
        LicenceCaption->setText(QStringLiteral("&Licence in %1").arg(stateName));
    } else {
        StorePlace->setText(zip.isEmpty()                ? QString()
                            : zip.size() < zipCodeLength ? QStringLiteral("Type all five digits")
                                                         : ZipCodeNotFound(zip));
        LicenceCaption->setText(licenceCaption);
    }
}

QLineEdit* FirstStoreForm::editOf(FirstStorePart part) const {
    switch (part) {
    case FirstStorePart::Name:
        return StoreName;
    case FirstStorePart::Address:
        return StoreAddress;
    case FirstStorePart::Zip:
        return StoreZip;
    case FirstStorePart::Phone:
        return StorePhone;
    case FirstStorePart::Email:
        return StoreEmail;
    case FirstStorePart::ShipperId:
        return StoreShipperID;
    case FirstStorePart::Licence:
        return StoreLicence;
    }
    return StoreName;
}

// The remembered parts are replaced, not added to, so an empty list hides the message and stops
// followProblems. Otherwise the focus goes to the part listed first.
void FirstStoreForm::showProblems(const QList<FirstStoreProblem>& problems) {
    m_shownParts.clear();
    for (const FirstStoreProblem& p : problems)
        m_shownParts.append(p.part);
    display(problems);
    if (!problems.isEmpty())
        editOf(problems.first().part)->setFocus();
}

// The same check as the press, shown for the parts the press found wrong only: a field the
// dealer has not reached yet is not reproached while another is typed.
void FirstStoreForm::followProblems() {
    if (m_shownParts.isEmpty())
        return;
    // The remembered parts are not narrowed here. If the name and the ZIP code were found wrong,
    // mending the name removes its line, and spoiling it again brings the line back.
    QList<FirstStoreProblem> still;
    for (const FirstStoreProblem& p : FirstStoreProblems(data(), typed()))
        if (m_shownParts.contains(p.part))
            still.append(p);
    display(still);
}

// Changes only the label and leaves m_shownParts alone, so followProblems can call it without
// losing track of the parts. Each problem takes a line of its own.
void FirstStoreForm::display(const QList<FirstStoreProblem>& problems) {
    QStringList lines;
    for (const FirstStoreProblem& p : problems)
        lines.append(p.message);
    Problems->setText(lines.join(u'\n'));
    Problems->setVisible(!problems.isEmpty());
}

void FirstStoreForm::focusFirstField() {
    StoreName->setFocus();
}
