/*
 * Passes the pages' requests for data, message boxes and window state on to the main window, which
 * is held by reference and so must outlive any use of a page, and builds small controls parented
 * to the page, which therefore deletes them.
 */
#include "ui/Page.h"

#include "ui/MainForm.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

Page::Page(TMainForm& form, const QString& name) : m_form(form) {
    setObjectName(name);
}

TuData& Page::data() const {
    return m_form.data();
}
MessageBoxes& Page::messages() const {
    return m_form.messages();
}
WindowState& Page::state() const {
    return m_form.state();
}
bool Page::isPad() const {
    return m_form.arrangement() == TMainForm::Arrangement::Pad;
}

QLabel* Page::caption(const QString& text) {
    return new QLabel(text, this);
}

QLineEdit* Page::lineEdit(const char* name, bool clearButton) {
    auto* edit = named(new QLineEdit(this), name);
    edit->setClearButtonEnabled(clearButton);
    return edit;
}

QPlainTextEdit* Page::fixedPitchMemo(const char* name) {
    auto* memo = named(new QPlainTextEdit(this), name);
    memo->setReadOnly(true);
    // Without wrapping, columns set in the fixed-pitch font stay aligned and a long line scrolls
    // sideways.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return memo;
}
