#pragma once

#include <QString>

// The two data folders: the shared folder with the reference tables and the user's folder
// with the dealer's own tables and every file the program writes. Both end with a separator.
struct DataFolders {
    QString appPath;
    QString usrPath;

    // Shared: TONVALE_SHARED_DOCUMENTS, else <programDir>/../share (the installation's data
    // folder). User: TONVALE_USER_DOCUMENTS, else the user's documents folder. Both then
    // followed by "Marrowby/TonvaleMobile/".
    static DataFolders fromEnvironment(const QString& programDir);
    static DataFolders under(const QString& sharedParent, const QString& userParent);
};
