// Appends a row and saves, over and over, printing the number of each row whose save
// returned; the crash test kills it at random moments. Each save also rewrites the first
// row, so that a change to an old row is under test as much as an append.
#include "store/Error.h"
#include "store/Table.h"
#include "store/TableFile.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    store::Table table(QStringLiteral("Crash"));
    table.addFieldDef(QStringLiteral("SEQ"), store::FieldType::Int32);
    table.addFieldDef(QStringLiteral("PAD"), store::FieldType::Text, 200);
    table.setFileName(path);
    try {
        if (!store::tablefile::isBlank(path))
            table.open();
        else
            table.createDataSet();
        int next = table.recordCount();
        const QString padding(180, QLatin1Char('p'));
        for (;;) {
            table.append();
            table.field(u"SEQ").setInt(next);
            table.field(u"PAD").setText(padding);
            table.post();
            table.first();
            table.edit();
            table.field(u"PAD").setText(QString::number(next));
            table.post();
            table.saveToFile();
            std::printf("%d\n", next);
            std::fflush(stdout);
            ++next;
        }
    } catch (const store::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
