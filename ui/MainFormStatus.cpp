// The window's status line and what it asks before closing with work unsaved.
#include "data/DatabaseChoice.h"
#include "data/TuData.h"
#include "store/Error.h"
#include "ui/ElidedLabel.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxes.h"
#include "ui/Notices.h"
#include "ui/ProductPage.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>
#include <QUrl>

void TMainForm::addStatusLine() {
    openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    QStatusBar* line = statusBar();
    line->setObjectName(QStringLiteral("StatusLine"));
    line->setSizeGripEnabled(m_arrangement == Arrangement::Pad);
    // What just happened, elided in the middle when the line is too narrow for it.
    m_notice = new ElidedLabel(line);
    m_notice->setObjectName(QStringLiteral("Notice"));
    line->addWidget(m_notice, 1);
    m_openFolder = new QPushButton(QStringLiteral("Open Folder"), line);
    m_openFolder->setObjectName(QStringLiteral("OpenFolder"));
    m_openFolder->setToolTip(QStringLiteral("Open the folder of the file just written"));
    m_openFolder->setFlat(true);
    m_openFolder->setVisible(false);
    line->addPermanentWidget(m_openFolder);
    connect(m_openFolder, &QPushButton::clicked, this, [this] {
        // Without a file manager to open it, the folder is named where it can be copied.
        if (!m_writtenFolder.isEmpty() &&
            (!openUrl || !openUrl(QUrl::fromLocalFile(m_writtenFolder))))
            m_messages.inform(NoFileManagerNotice(m_writtenFolder));
    });
    // Which ledger the window works on, when it is a database shared by several workstations.
    m_database = new QLabel(line);
    m_database->setObjectName(QStringLiteral("DatabaseName"));
    m_database->setToolTip(QStringLiteral("The sales, firms and favourite grades are kept in "
                                          "this database"));
    line->addPermanentWidget(m_database);
    showDatabase();
}

// Called again after the tables move, so that the label follows them. The name stays empty if the
// lookup throws, which hides the label.
void TMainForm::showDatabase() {
    QString name;
    try {
        name = CurrentDatabase(m_data).name;
    } catch (const store::Error&) {
        // A setting that cannot be used keeps the tables from opening: never shown here.
    }
    m_database->setText(QStringLiteral("Database: %1").arg(name));
    m_database->setVisible(!name.isEmpty());
}

void TMainForm::showNotice(const QString& text) {
    m_writtenFolder.clear();
    m_openFolder->setVisible(false);
    m_notice->setFullText(text);
}

void TMainForm::showFileWritten(const QString& text, const QString& filePath) {
    m_notice->setFullText(text);
    m_writtenFolder = QFileInfo(filePath).absolutePath();
    m_openFolder->setVisible(true);
}

QString TMainForm::notice() const {
    return m_notice->fullText();
}

QString TMainForm::unsavedWork() const {
    QStringList work;
    if (m_product->saleTyped())
        work << QStringLiteral("the sale being entered");
    // A closed table is not asked whether it is being edited.
    if (m_data.Firm.active() && m_data.Firm.editing())
        work << QStringLiteral("the changes to the firm \"%1\"")
                    .arg(m_data.Firm.text(u"FirmName").trimmed());
    if (m_data.cStates.active() && m_data.cStates.editing())
        work << QStringLiteral("the changes to the rates of %1")
                    .arg(m_data.cStates.text(u"STATENAME").trimmed());
    // Commas join all but the last part, which follows "and": three parts A, B and C read "A, B
    // and C", two read "A and B".
    if (work.size() > 1)
        return work.mid(0, work.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
               work.last();
    // value(0) gives an empty string for an empty list, and settleUnsavedWork takes that as
    // nothing to save.
    return work.value(0);
}

// Saves the sale first, then the firm, then the state, and stops at the first failure. What was
// saved before that stays saved.
bool TMainForm::saveUnsavedWork() {
    if (m_product->saleTyped()) {
        m_product->SubmitClick();
        // SubmitClick's outcome is read from the entry: a sale that still counts as typed was not
        // saved.
        if (m_product->saleTyped())
            return false; // the sale's handler has said why
    }
    for (store::Table* table : {&m_data.Firm, &m_data.cStates}) {
        if (!table->active() || !table->editing())
            continue;
        try {
            table->post();
        } catch (const store::Error& e) {
            m_messages.error(e.message());
            return false;
        }
    }
    return true;
}

// Table edits are cancelled only where one is open, while the sale entry is reset in any case.
void TMainForm::discardUnsavedWork() {
    for (store::Table* table : {&m_data.Firm, &m_data.cStates}) {
        if (table->active() && table->editing())
            table->cancel();
    }
    m_product->ResetEntry();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // A firm or state edit being typed in is committed first, as leaving it would. (The sale
    // entry needs no commit: a quantity typed counts as a sale typed.)
    if (QWidget* focused = focusWidget(); focused && !m_product->isAncestorOf(focused))
        focused->clearFocus();
    if (settleUnsavedWork(&UnsavedWorkQuestion)) {
        saveWindowState();
        event->accept();
    } else {
        event->ignore();
    }
}

// The caller supplies the wording, so closing the window and moving the tables share these steps.
// The description is taken once, before the box opens.
bool TMainForm::settleUnsavedWork(QString (*question)(const QString& what)) {
    const QString work = unsavedWork();
    if (work.isEmpty())
        return true;
    switch (m_messages.askToSave(question(work))) {
    case MessageBoxes::SaveChoice::Save:
        // A failed save counts like Cancel, so the caller does not go on and lose the work.
        return saveUnsavedWork();
    case MessageBoxes::SaveChoice::Discard:
        discardUnsavedWork();
        return true;
    case MessageBoxes::SaveChoice::Cancel:
        return false;
    }
    // Reached only by a value outside the enumeration, and treated as Cancel.
    return false;
}
