#pragma once

#include <QString>

// The published Chem eStandards 5.3 schema, where a fresh clone has it beside the project
// (the shared folder), and the check of a written AgXML file against it.
QString AgXMLSchemaPath();
bool AgXMLSchemaAvailable();

// Empty when xmllint finds the file valid against the schema, else what it says.
QString AgXMLSchemaErrors(const QString& file);
