// Imports one standard report file into a user folder, as the window's "Import" button does,
// then closes the data module; the import crash test kills it at random moments.
// Arguments: the shared folder's parent, the user folder's parent, the report file.
// Prints "importing" once the data module is open and "imported N" when the import returned.
#include "data/TuData.h"
#include "reports/ReportImport.h"
#include "store/Error.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 4)
        return 2;
    try {
        TuData data(
            DataFolders::under(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])));
        data.firms.CurrentStoreID = QStringLiteral("0S1001");
        std::printf("importing\n");
        std::fflush(stdout);
        const int appended =
            ImportReportFile(data, QString::fromLocal8Bit(argv[3]), ReportFileKind::Std);
        std::printf("imported %d\n", appended);
        std::fflush(stdout);
        const QStringList failures = data.closeAll();
        return failures.isEmpty() ? 0 : 1;
    } catch (const store::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
