#pragma once

#include <QString>

// The shared folder the tests read the reference tables from: the one built with the program.
QString BuiltSharedFolder();

// A shared folder of its own under sharedParent ("Marrowby/TonvaleMobile/" is appended),
// holding copies of the built reference tables but for leaveOut, for tests that change or
// break them. Returns the folder's path, ending in "/"; false in *copied when a file could
// not be copied.
QString CopyReferenceTables(const QString& sharedParent, const QString& leaveOut = {},
                            bool* copied = nullptr);
