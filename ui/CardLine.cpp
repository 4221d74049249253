/*
 * Rewrites one line of a text box from the table's current record, first padding short text so
 * that line index 2 exists.
 */
#include "ui/CardLine.h"

#include "reports/StdRecord.h"
#include "store/Table.h"

#include <QPlainTextEdit>

void RefreshCardLine(QPlainTextEdit* rulerBox, const store::Table& sales) {
    QStringList lines = rulerBox->toPlainText().split(QLatin1Char('\n'));
    while (lines.size() < 3)
        lines << QString();
    lines[2] = QStringLiteral("UFTRS>") + StdRecordLine(sales.current(), false);
    rulerBox->setPlainText(lines.join(QLatin1Char('\n')));
}
