#include "ui/HelpContents.h"

#include "ui/MainForm.h"

#include <QFile>
#include <QStringList>

namespace {

// The README's sections for developers: the dealer's help leaves them out.
const QStringList developersSections{QStringLiteral("Layout"),
                                     QStringLiteral("Tests and benchmarks"),
                                     QStringLiteral("Reliability")};

QString readme() {
    QFile file(QStringLiteral(":/help/README.md"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The README from its title on, as sections that begin with their "## " heading (the first
// is the title's own text).
QStringList sections() {
    QString text = readme();
    const qsizetype title = text.indexOf(QLatin1String("\n# "));
    if (title >= 0)
        text = text.mid(title + 1);
    QStringList parts;
    for (const QString& part : text.split(QStringLiteral("\n## ")))
        parts << (parts.isEmpty() ? part : QStringLiteral("## ") + part);
    return parts;
}

QString headingOf(const QString& section) {
    return section.section(u'\n', 0, 0).mid(3).trimmed();
}

// Pictures stay in the README: the help has the words.
QString withoutPictures(const QString& section) {
    QStringList lines;
    for (const QString& line : section.split(u'\n'))
        if (!line.contains(QLatin1String("](docs/")))
            lines << line;
    return lines.join(u'\n');
}

} // namespace

QString HelpContentsText() {
    QStringList kept;
    for (const QString& section : sections()) {
        if (kept.isEmpty()) {
            // Of the title's section, what the program is; how it is built and installed is
            // for whoever builds it.
            kept << section.section(QStringLiteral("\n\n"), 0, 1) + u'\n';
        } else if (!developersSections.contains(headingOf(section)) &&
                   headingOf(section) != QLatin1String("Screenshots")) {
            kept << withoutPictures(section);
        }
    }
    return kept.join(u'\n');
}

QString AboutText() {
    const QStringList parts = sections();
    QString about = QStringLiteral("# %1\n\n").arg(windowCaption);
    if (!parts.isEmpty())
        about += parts.first().section(u'\n', 1).section(QStringLiteral("\n\n"), 0, 0).trimmed() +
                 QStringLiteral("\n\n");
    for (const QString& section : parts)
        if (headingOf(section) == QLatin1String("Reference data"))
            about +=
                section.section(u'\n', 0, 0)
                    .replace(QLatin1String("## Reference data"), QLatin1String("## Sources of the "
                                                                               "reference data")) +
                u'\n' + section.section(u'\n', 1);
    return about;
}
