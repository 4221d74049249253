/*
 * Adds explanations to terse captions by looking up their text in one fixed table.
 * AddPlainTooltips walks the labels and then the buttons below a root widget, and tipFor supplies
 * the words for each caption or a null pointer. The caption text is the only link between widget
 * and tip, so a renamed caption loses its tip until the table is changed too. Widgets must exist
 * before the call; those created later get nothing.
 */
#include "ui/Tooltips.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace {

// Both strings are literals that live as long as the program, so tipFor can hand out the bare
// pointer.
struct Tip {
    const char* caption;
    const char* tip;
};

// One table for both layouts: a caption that occurs on several pages gets the same words.
constexpr Tip tips[] = {
    {"FertYY", "The fertilizer year, July to June, as the last two digits of the years it "
               "begins and ends in (1516 is July 2015 to June 2016)"},
    {"Period", "The state's reporting period of the shipping date: 01 to 12 for monthly "
               "states (01 is July), 13 to 16 quarterly, 17 and 18 half-yearly, 19 yearly"},
    {"FIPS", "The county key: the state's two letters and the county's number"},
    {"Zip Search", "Type the ZIP code where the fertilizer was delivered; the city, county "
                   "and state follow it"},
    {"Shipper ID", "The dealer's licence or registration number in the state, six digits"},
    {"Reference", "Your own reference for the sale, such as an invoice number; the button "
                  "proposes one made from the date and time"},
    {"Use Customer", "Record the sale for a retail customer chosen on the Firms page"},
    {"Date Shipped", "The day the fertilizer was shipped; it decides the year and period"},
    {"Card", "Show the chosen sale as its fixed-width UFTRS record under the column ruler"},
    {"Del", "Delete the chosen sale (asks first)"},
    {"|<", "First sale"},
    {"<", "Previous sale"},
    {">", "Next sale"},
    {">|", "Last sale"},
    {"Get History", "List every stored report period; press again to show all sales"},
    {"Rpt Std", "Print the tonnage report of the chosen period and write its fixed-width "
                "UFTRS file (.txt)"},
    {"Rpt CSV", "Print the tonnage report of the chosen period and write it as a "
                "comma-separated file (.csv)"},
    {"Rpt XML", "Write the chosen period as an AgXML tonnage report document (.xml)"},
    {"Share", "Mail the last report, or say which file to attach when no mail program answers"},
    {"Required", "Show the columns every state requires"},
    {"Optional", "Show the optional columns too; reports then write full 175-character records"},
    {"Mixed", "On for a custom mix (material code 000); off to pick a product from the "
              "catalogue"},
    {"Sec/Micro", "Enter secondary and micro nutrients (calcium, magnesium, sulfur, boron ...)"},
    {"Pest", "The fertilizer contains a pesticide"},
    {"Taxable", "The dealer pays the tonnage tax; off when a wholesale customer pays it"},
    {"Tons", "The quantity shipped, in tons, like 12.5"},
    {"Get Items", "List your favourite grades"},
    {"Save Item", "Keep the grade typed as a favourite"},
    {"Set Store ID", "Give the firm the ID of the current store"},
    {"Firm Use", "What the customer mostly uses fertilizer for; new sales to them start with it"},
    {"Store ID", "The store the firm belongs to, as 0S1001"},
    {"STD", "List the fixed-width report files (.txt)"},
    {"CSV", "List the comma-separated report files (.csv)"},
    {"XML", "List the AgXML report files (.xml)"},
    {"Report By County", "The state wants tonnage reported county by county"},
};

// The whole caption must match, including case: "Card" finds its tip, "card" or "&Card" does not.
// The first matching row wins, so a second row with the same caption would never be used.
const char* tipFor(const QString& caption) {
    for (const Tip& t : tips) {
        if (caption == QLatin1String(t.caption))
            return t.tip;
    }
    return nullptr;
}

} // namespace

// The search covers children at every depth but not root itself. A tooltip already set is kept, so
// a page can give its own wording, and a repeated call changes nothing it set before.
void AddPlainTooltips(QWidget* root) {
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (const char* tip = tipFor(label->text()); tip && label->toolTip().isEmpty())
            label->setToolTip(QString::fromUtf8(tip));
    }
    // Check boxes and Switch are buttons too, so captions such as "Report By County" are found
    // here and not among the labels.
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (const char* tip = tipFor(button->text()); tip && button->toolTip().isEmpty())
            button->setToolTip(QString::fromUtf8(tip));
    }
}
