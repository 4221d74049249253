/*
 * Puts together the wording of the program's notices and questions, so that the pages pass in
 * values and get finished sentences back. Nothing here shows a message or changes data. Texts
 * without values are constants, the others are functions, and larger texts are built from smaller
 * ones such as the counted sales. Names are trimmed in many places, because they may come with
 * blanks around them.
 */
#include "ui/Notices.h"

#include "rules/Period.h"

#include <QDir>
#include <QLocale>

namespace {

// Begins with a blank because it is added straight after a finished question.
const QString cannotBeUndone = QStringLiteral(" This cannot be undone.");

// Only a count of exactly 1 takes the singular: 1 gives "1 sale", 0 gives "0 sales".
QString plural(int count, const QString& one, const QString& many) {
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

} // namespace

QString SaleSavedNotice(const QString& tons, const QString& grade, const QString& place) {
    // Passing all values to one arg() call fills the places in a single pass, so a "%1" inside a
    // grade's name would stay as typed. Chained calls would take it for a place to fill.
    return QStringLiteral("Saved %1 of %2 sold in %3.").arg(tons, grade.trimmed(), place);
}

QString ReportWrittenNotice(const QString& path) {
    return QStringLiteral("Report written to ") + QDir::toNativeSeparators(path);
}

QString ReportBeingWrittenNotice(const QString& historyText) {
    return QStringLiteral("Writing the report of %1 ...").arg(historyText);
}

QString NoFileManagerNotice(const QString& folder) {
    return QStringLiteral("No file manager opened the folder %1; open it by hand.")
        .arg(QDir::toNativeSeparators(folder));
}

QString SalesCountText(int count) {
    return plural(count, QStringLiteral("sale"), QStringLiteral("sales"));
}

// Names a sale in words that fit into the middle of a sentence. Quantity 12500, grade "A", county
// "Orange", state "Florida" and reference "77" give "the sale of 12.5 tons of A in Orange County,
// Florida (77)".
QString SaleName(const QString& quantity, const QString& grade, const QString& county,
                 const QString& state, const QString& reference) {
    // The quantity is counted in thousandths of a ton, so 1000 is "1 ton". Text that is not a
    // number becomes 0 and reads "0 tons".
    const double tons = quantity.toDouble() / 1000;
    QString name =
        QStringLiteral("the sale of %1 of %2")
            .arg(tons == 1 ? QStringLiteral("1 ton")
                           : QStringLiteral("%1 tons").arg(QLocale::c().toString(tons, 'g', 12)),
                 grade.trimmed());
    // Without a county the state stands alone. If both are empty, the "in ..." part is left out
    // altogether.
    const QString place =
        county.isEmpty() ? state : county.trimmed() + QStringLiteral(" County, ") + state;
    if (!place.isEmpty())
        name += QStringLiteral(" in ") + place;
    if (!reference.trimmed().isEmpty())
        name += QStringLiteral(" (%1)").arg(reference.trimmed());
    return name;
}

// Expects a name that starts in lower case, as SaleName() returns it, since it stands after
// "Delete".
QString DeleteSaleQuestion(const QString& saleName) {
    return QStringLiteral("Delete %1? Edit > Undo brings it back.").arg(saleName);
}

QString SaleDeletedNotice(const QString& saleName) {
    QString text = QStringLiteral("Deleted %1 (Edit > Undo brings it back)").arg(saleName);
    return text;
}

// Lowers only the first letter, as the text now follows a colon: "Deletion of Sales" becomes
// "Undone: deletion of Sales". An empty text causes no trouble, since left() and mid() then return
// empty strings.
QString UndoneNotice(const QString& what) {
    return QStringLiteral("Undone: ") + what.left(1).toLower() + what.mid(1);
}

QString SalesDeletedNotice(int count) {
    return SalesCountText(count) + QStringLiteral(" deleted (Edit > Undo brings them back)");
}

QString SalesAppendedNotice(int count, const QString& fileName) {
    return QStringLiteral("%1 appended from %2")
        .arg(plural(count, QStringLiteral("sale"), QStringLiteral("sales")), fileName);
}

QString MustBeANumberNotice(const QString& field, const QString& example) {
    return QStringLiteral("%1 must be a number, like %2").arg(field, example);
}

// Built once when the program starts; it reads "Tons must be a number, like 12.5".
const QString tonsMustBeANumber =
    MustBeANumberNotice(QStringLiteral("Tons"), QStringLiteral("12.5"));

const QString choosePeriodFirst =
    QStringLiteral("Choose the period to report first: pick it in the Due list, or press "
                   "\"Get History\" and pick it in the History list.");

// For 3 sales it starts "Delete the 3 sales of", followed by the period's state and range text.
QString ClearHistoryQuestion(int count, const Period& period) {
    return QStringLiteral("Delete the %1 of %2, %3? Edit > Undo brings them back.")
        .arg(SalesCountText(count), period.state, period.rangeText);
}

const QString createExampleQuestion =
    QStringLiteral("Replace your stores, firms and sales by example data? Your own data is set "
                   "aside until you press \"Restore from Example Data\".");

// Uses cannotBeUndone while the constants are being set up, so that constant must stay above this
// one: within a source file they are initialised from top to bottom.
const QString restoreExampleQuestion =
    QStringLiteral("Delete the example stores, firms and sales and bring back your own data?") +
    cannotBeUndone;

QString DeleteFirmQuestion(const QString& firmName, const QString& firmId) {
    return QStringLiteral("Delete the firm \"%1\" (%2)?").arg(firmName.trimmed(), firmId) +
           cannotBeUndone;
}

QString DeleteStoreQuestion(const QString& storeName, const QString& storeId) {
    return QStringLiteral("Delete the store \"%1\" (%2) with all its licences, customers, sales "
                          "and favourite grades?")
               .arg(storeName.trimmed(), storeId) +
           cannotBeUndone;
}

QString UnsavedSaleBeforeClearingQuestion() {
    return QStringLiteral("Save the sale being entered before clearing it?");
}

// Has the same signature as UnsavedWorkBeforeMoveQuestion(), because settleUnsavedWork() takes
// either one as a function pointer and passes in the list of unsaved work.
QString UnsavedWorkQuestion(const QString& what) {
    return QStringLiteral("Save %1 before closing?").arg(what);
}

QString UnsavedWorkBeforeMoveQuestion(const QString& what) {
    return QStringLiteral("Save %1 before the tables move?").arg(what);
}

// Stands in for a database's name when the tables are in plain files. It starts in lower case
// because the texts below put it after "in" or "from".
const QString userFolderFiles = QStringLiteral("the files in the user folder");

QString TablesMovedNotice(const QString& where) {
    return QStringLiteral("The sales, firms and favourite grades are now kept in %1").arg(where);
}

// The target comes first and the source second. Swapping them would still compile and would ask
// about copying the wrong way round.
QString CopyTablesQuestion(const QString& target, const QString& source) {
    return QStringLiteral("There are no sales, firms or favourite grades in %1 yet. Copy them "
                          "from %2? (Otherwise the tables start empty there.)")
        .arg(target, source);
}

QString TablesAlreadyThereNotice(const QString& where) {
    return QStringLiteral("The sales, firms and favourite grades are already kept in %1")
        .arg(where);
}
