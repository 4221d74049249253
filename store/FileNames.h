#pragma once

#include <QString>

// File names of tables are matched without regard to case ("FIRM.CDS" and "Firm.CDS" are the
// same file), also on file systems that tell them apart.
namespace store::files {

// The path of the existing file whose name matches the last part of path without regard to
// case, or path itself when none does.
QString resolve(const QString& path);
bool exists(const QString& path);
// Both return false with reason set when the file system refuses.
bool remove(const QString& path, QString* reason = nullptr);
bool rename(const QString& from, const QString& to, QString* reason = nullptr);

} // namespace store::files
