/*
 * Lays a report out as a flat list of text lines, cuts the list into pages of equal line count and
 * paints them with a footer. The painting knows only a paged device; the PDF function supplies a
 * PDF writer over a file that takes its final name when everything has succeeded.
 */
#include "print/ReportDocument.h"

#include "store/Error.h"

#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

struct Line {
    QString text;
    bool heading = false;
};

// The empty lines between the blocks are lines like the others, so they count towards the pages.
QList<Line> linesOf(const PrintedReport& report) {
    QList<Line> lines{{report.title, true}, Line{}};
    for (const QString& text : report.dealer)
        lines.append({text});
    lines.append({report.period, true});
    lines.append(Line{});
    for (const QString& text : report.tables)
        lines.append({text});
    lines.append(Line{});
    for (const QString& text : report.summary)
        lines.append({text});
    return lines;
}

} // namespace

void PaintPrintedReport(QPagedPaintDevice& device, const PrintedReport& report) {
    QPainter painter;
    if (!painter.begin(&device))
        throw store::Error(QStringLiteral("The report cannot be printed: the printer or file "
                                          "did not open."));
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(9.5);
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(font);
    // Measured through the painter, so the height is in the device's own pixels, as are the width
    // and height below.
    const int lineHeight = painter.fontMetrics().lineSpacing();
    const QRect area(0, 0, device.width(), device.height());
    const int footerHeight = 2 * lineHeight;
    // Two line heights are kept free at the foot: one for the footer, one as a gap above it. At
    // least one line a page keeps the division below from dividing by zero on a very low page.
    const int perPage = std::max(1, (area.height() - footerHeight) / lineHeight);

    const QList<Line> lines = linesOf(report);
    // Rounds up: 130 lines at 60 a page give (130 + 59) / 60 = 3 pages.
    const qsizetype pages = (lines.size() + perPage - 1) / perPage;
    const QString date = report.date.toString(QStringLiteral("MMMM d, yyyy"));
    for (qsizetype page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        // drawText() takes the baseline of the text, so the first line starts one line height down
        // and not at 0, where it would be cut off.
        int y = lineHeight;
        for (qsizetype i = page * perPage; i < std::min(lines.size(), (page + 1) * perPage); ++i) {
            painter.setFont(lines[i].heading ? bold : font);
            painter.drawText(0, y, lines[i].text);
            y += lineHeight;
        }
        // The last line painted may have been a heading, so the footer sets the plain font again.
        painter.setFont(font);
        const QRect footer(0, area.height() - lineHeight, area.width(), lineHeight);
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Made ") + date);
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages));
    }
    painter.end();
}

void WritePrintedReportPdf(const QString& path, const PrintedReport& report) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw store::Error(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
    {
        // The writer lives in a block of its own so that it is finished with the file before the
        // commit. If painting throws, the commit is never reached and a file already at the path
        // stays as it was.
        QPdfWriter writer(&file);
        writer.setTitle(PrintedReportDocumentTitle(report));
        writer.setCreator(QStringLiteral("Tonvale"));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                         QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter));
        PaintPrintedReport(writer, report);
    }
    if (!file.commit())
        throw store::Error(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
}
