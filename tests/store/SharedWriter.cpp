// One of several programs working on one table file (or database table) at once.
//   append PATH TAG COUNT: appends COUNT rows (TAG, number), saving after each, and prints the
//                          number of each row whose save returned;
//   edit PATH TEXT COUNT:  sets the first row's text to TEXT and a round number COUNT times,
//                          saving each time, and prints each round whose save returned.
#include "store/Error.h"
#include "store/Table.h"
#include "store/TableFile.h"
#include "tests/store/SharedWriterTable.h"

#include <cstdio>
#include <cstring>

namespace {

void acknowledge(int n) {
    std::printf("%d\n", n);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 5)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[2]);
    const QString text = QString::fromLocal8Bit(argv[3]);
    const int count = QByteArray(argv[4]).toInt();
    store::Table table(QStringLiteral("Shared"));
    defineSharedWriterTable(table);
    table.setDealerTable(true); // kept in the database when one is set
    table.setFileName(path);
    try {
        table.open();
        for (int n = 0; n < count; ++n) {
            if (std::strcmp(argv[1], "append") == 0) {
                table.append();
                table.field(u"TAG").setText(text);
                table.field(u"SEQ").setInt(n);
                table.post();
            } else {
                table.first();
                table.edit();
                table.field(u"PAD").setText(text + QString::number(n));
                table.post();
            }
            table.saveToFile();
            acknowledge(n);
        }
        table.close();
    } catch (const store::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
