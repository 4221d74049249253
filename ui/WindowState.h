#pragma once

#include <QString>

// The few values the window keeps between handlers.
struct WindowState {
    QString RptFileName;    // base name of the last report file written, imported or selected
    QString TaxPayer;       // FirmID of the firm chosen to pay the next sale's tax
    bool Optional = false;  // the record listing shows the optional fields
    int ReportFileKind = 0; // 0 fixed-width ".txt", 1 comma-separated ".csv", 2 AgXML ".xml"
};
