/*
 * Shows where the tables are kept and lets the user move them to a PostgreSQL database or back to
 * files. Both buttons hand a URI to the main form's useDatabase, an empty one meaning the files,
 * and then call showCurrent, which asks for the setting in force instead of assuming that the move
 * worked. The result of the move decides whether the field is overwritten.
 */
#include "ui/DatabasePanel.h"

#include "data/DatabaseChoice.h"
#include "data/TuData.h"
#include "store/DatabaseSetting.h"
#include "store/Error.h"
#include "store/TableBackend.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxes.h"
#include "ui/Notices.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DatabasePanel::DatabasePanel(TMainForm& form) : Page(form, QStringLiteral("DatabasePanel")) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* group = named(new QGroupBox(QStringLiteral("Database"), this), "DatabaseGroup");
    outer->addWidget(group);
    auto* layout = new QVBoxLayout(group);

    lblDatabase = named(new QLabel(group), "lblDatabase");
    lblDatabase->setWordWrap(true);
    DatabaseUri = lineEdit("DatabaseUri");
    DatabaseUri->setPlaceholderText(QStringLiteral("postgresql://clerk@dbhost:5432/tonvale"));
    DatabaseUri->setToolTip(
        QStringLiteral("The PostgreSQL connection URI, without the password: put the password "
                       "in ~/.pgpass, a service file or PGPASSWORD"));
    btnUseDatabase =
        named(new QPushButton(QStringLiteral("Use Database"), group), "btnUseDatabase");
    btnUseDatabase->setToolTip(QStringLiteral(
        "Keep the sales, firms and favourite grades in this database, shared by workstations"));
    btnUseFiles = named(new QPushButton(QStringLiteral("Use Files"), group), "btnUseFiles");
    btnUseFiles->setToolTip(
        QStringLiteral("Keep the sales, firms and favourite grades in the user folder again"));

    layout->addWidget(lblDatabase);
    auto* entry = new QHBoxLayout;
    entry->addWidget(DatabaseUri, 1);
    if (isPad()) { // one row on the wide page
        entry->addWidget(btnUseDatabase);
        entry->addWidget(btnUseFiles);
        layout->addLayout(entry);
    } else {
        layout->addLayout(entry);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(btnUseDatabase);
        buttons->addWidget(btnUseFiles);
        buttons->addStretch();
        layout->addLayout(buttons);
    }

    connect(btnUseDatabase, &QPushButton::clicked, this, &DatabasePanel::btnUseDatabaseClick);
    connect(btnUseFiles, &QPushButton::clicked, this, &DatabasePanel::btnUseFilesClick);
    // Enter in the field does the same as the Use Database button.
    connect(DatabaseUri, &QLineEdit::returnPressed, this, &DatabasePanel::btnUseDatabaseClick);
    // Needs every control to exist, as it sets the label, the field and the enabled states.
    showCurrent(true);
}

void DatabasePanel::btnUseDatabaseClick() {
    // Trimmed, so that blanks pasted around a URI do no harm and a field of blanks counts as
    // empty.
    const QString uri = DatabaseUri->text().trimmed();
    if (uri.isEmpty()) {
        messages().inform(QStringLiteral("Type the database's connection URI first, such as "
                                         "postgresql://clerk@dbhost:5432/tonvale"));
        return;
    }
    const bool moved = form().useDatabase(uri);
    // A URI refused for its password leaves the field; another stays to be corrected.
    showCurrent(moved || store::databaseUriHasPassword(uri));
}

void DatabasePanel::btnUseFilesClick() {
    // After a successful move the kept URI is empty, so the field is cleared; after a failed one
    // the typed text stays.
    showCurrent(form().useDatabase({}));
}

// Brings the label, the field and the buttons into line with the setting in force.
void DatabasePanel::showCurrent(bool withField) {
    DatabaseInUse current;
    try {
        current = CurrentDatabase(data());
    } catch (const store::Error& e) {
        // The error takes the place of the location, and the field and buttons stay as they were.
        lblDatabase->setText(e.message());
        return;
    }
    if (current.fromEnvironment) {
        lblDatabase->setText(
            QStringLiteral("Tables kept in %1, set by TONVALE_DATABASE").arg(current.name));
    } else {
        lblDatabase->setText(QStringLiteral("Tables kept in %1")
                                 .arg(current.uri.isEmpty() ? userFolderFiles : current.name));
    }
    // The setting as kept, which never holds a password.
    if (withField && !current.fromEnvironment) {
        DatabaseUri->setText(current.uri);
        DatabaseUri->setCursorPosition(0); // the start names the database on a narrow page
    }
    for (QWidget* control :
         {static_cast<QWidget*>(DatabaseUri), static_cast<QWidget*>(btnUseDatabase),
          static_cast<QWidget*>(btnUseFiles)})
        control->setEnabled(!current.fromEnvironment);
    // Narrows what the loop has just set, so it must follow it: with the tables already in files
    // there is nothing to go back to, and the button stays disabled.
    btnUseFiles->setEnabled(!current.fromEnvironment && !current.uri.isEmpty());
}
