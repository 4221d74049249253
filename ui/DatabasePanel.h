#pragma once

#include "ui/Page.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Database", on the Backup page: where the sales, firms and favourite grades are kept, the
// user folder's files or a PostgreSQL database shared by several workstations, and the
// place to change it. The dealer types a connection URI without its password (libpq finds
// the password in ~/.pgpass, a service file or PGPASSWORD).
class DatabasePanel : public Page {
    Q_OBJECT
public:
    explicit DatabasePanel(TMainForm& form);

    // Moves the tables to the database typed, or back to the user folder's files.
    void btnUseDatabaseClick();
    void btnUseFilesClick();

private:
    // Shows where the tables are kept now, in the field too when withField; TONVALE_DATABASE,
    // when set, leaves nothing to change.
    void showCurrent(bool withField);

    QLabel* lblDatabase;
    QLineEdit* DatabaseUri;
    QPushButton* btnUseDatabase;
    QPushButton* btnUseFiles;
};
