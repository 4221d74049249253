#pragma once

#include <QString>
#include <QUrl>

// A new mail message carrying a report: "mailto:" with the report file's name as subject and
// the report's text as body. Every character that has a meaning in a URL is percent-encoded
// ("+" and "&" included, so no mail program reads them as a blank or a new field), and line
// breaks are sent as CR LF.
QUrl ReportMailUrl(const QString& subject, const QString& body);

// The text shown when no mail program takes the message: the report file last written and
// its folder, so the dealer can attach it by hand; before any report is written, the folder
// the report files are written to.
QString ShareFallbackMessage(const QString& reportFile, const QString& userFolder);
