#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace {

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

bool WidgetMessageBoxes::confirm(const QString& text) {
    return QMessageBox::question(m_parent, caption(), text) == QMessageBox::Yes;
}
