#pragma once

#include <QWidget>

class FirmRoutines;
class MessageBoxes;
class TMainForm;
class TuData;
struct WindowState;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// A page of the main window: it owns its controls and reaches the data module, the other
// pages and the window's shared values through the window.
class Page : public QWidget {
    Q_OBJECT
public:
    explicit Page(TMainForm& form, const QString& name);

signals:
    // What just happened, for the window's status line.
    void told(const QString& text);
    // A file was written: the status line's text and the file, whose folder it offers to open.
    void fileWritten(const QString& text, const QString& filePath);

protected:
    TMainForm& form() const { return m_form; }
    TuData& data() const;
    MessageBoxes& messages() const;
    WindowState& state() const;
    bool isPad() const;

    // Small builders shared by the pages: a named control, a caption label, an edit with a
    // clear button, a read-only text box in a fixed-pitch font.
    template <typename W> W* named(W* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    }
    QLabel* caption(const QString& text);
    QLineEdit* lineEdit(const char* name, bool clearButton = true);
    QPlainTextEdit* fixedPitchMemo(const char* name);

private:
    TMainForm& m_form;
};
