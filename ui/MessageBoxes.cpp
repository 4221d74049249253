/*
 * Shows the program's messages as modal boxes over the parent window and turns the button pressed
 * into a plain answer. Each call waits until the user has answered. Closing a question without
 * choosing counts as the cautious answer: No, or Cancel when asked to save.
 */
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// The boxes carry the platform's own icons (information, warning, question, critical) and
// the program's name as their caption.
QString caption() {
    return QApplication::applicationDisplayName();
}

} // namespace

void WidgetMessageBoxes::inform(const QString& text) {
    QMessageBox::information(m_parent, caption(), text);
}

void WidgetMessageBoxes::error(const QString& text) {
    QMessageBox::critical(m_parent, caption(), text);
}

// Names no default button, unlike the two warnings below, where pressing Enter at once answers No.
bool WidgetMessageBoxes::confirm(const QString& text) {
    return QMessageBox::question(m_parent, caption(), text) == QMessageBox::Yes;
}

bool WidgetMessageBoxes::confirmDeletion(const QString& text) {
    return QMessageBox::warning(m_parent, caption(), text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

bool WidgetMessageBoxes::confirmDespiteWarning(const QString& text) {
    return QMessageBox::warning(m_parent, caption(), text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

// Save is the default button. Cancel and anything unexpected share one branch, so that work is
// discarded only on an express Discard.
MessageBoxes::SaveChoice WidgetMessageBoxes::askToSave(const QString& text) {
    switch (QMessageBox::question(m_parent, caption(), text,
                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                  QMessageBox::Save)) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::Discard;
    default:
        return SaveChoice::Cancel;
    }
}
