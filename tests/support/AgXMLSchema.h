#pragma once

#include <QString>

// The check of a written AgXML file in tests: against the program's own schema of the tonnage
// report, and, where the published Chem eStandards 5.3 schema lies beside the project (the
// shared folder of a full checkout), against that one too, which must give the same verdict.

// Empty when the program's schema finds the file valid and the published one, where present,
// agrees; else what was found.
QString AgXMLSchemaErrors(const QString& file);

// The published schema's path, and whether it is there.
QString PublishedAgXMLSchemaPath();
bool PublishedAgXMLSchemaAvailable();

// Empty when xmllint finds the file valid against the published schema, else what it says.
QString PublishedAgXMLSchemaErrors(const QString& file);
