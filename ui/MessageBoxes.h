#pragma once

#include <QString>

class QWidget;

// Every message the program shows goes through this, so tests can record them instead of
// waiting for a click.
class MessageBoxes {
public:
    // The answers to "Save your changes before closing?".
    enum class SaveChoice { Save, Discard, Cancel };

    virtual ~MessageBoxes() = default;
    virtual void inform(const QString& text) = 0;
    virtual void error(const QString& text) = 0;
    virtual bool confirm(const QString& text) = 0;
    // A question before something that cannot be undone; the text names what would go.
    // True to go ahead. The safe answer, No, is the default.
    virtual bool confirmDeletion(const QString& text) = 0;
    // A question before something the text warns against, such as importing sales the ledger
    // holds already. True to go ahead. The safe answer, No, is the default.
    virtual bool confirmDespiteWarning(const QString& text) = 0;
    // Before work not yet saved would be lost.
    virtual SaveChoice askToSave(const QString& text) = 0;
};

class WidgetMessageBoxes : public MessageBoxes {
public:
    explicit WidgetMessageBoxes(QWidget* parent = nullptr) : m_parent(parent) {}
    void inform(const QString& text) override;
    void error(const QString& text) override;
    bool confirm(const QString& text) override;
    bool confirmDeletion(const QString& text) override;
    bool confirmDespiteWarning(const QString& text) override;
    SaveChoice askToSave(const QString& text) override;

private:
    QWidget* m_parent;
};
