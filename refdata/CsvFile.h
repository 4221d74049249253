#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// A comma-separated file with a header line: fields in double quotes may hold commas,
// line breaks and doubled quotes. Throws store::Error naming the file and line on a fault.
struct CsvFile {
    QStringList header;
    std::vector<QStringList> rows;
    std::vector<int> lineNumbers; // line of each row in the file, for messages

    static CsvFile read(const QString& path);
};
