#pragma once

#include "ui/MessageBoxes.h"

#include <QStringList>

// Records every message instead of showing it; questions get a set answer. Messages and the
// plain "Delete record?" confirmation go to `shown`; the questions before a deletion, before
// going ahead despite a warning and before closing with unsaved work go to `asked`, so a test
// can tell them apart.
class RecordedMessages : public MessageBoxes {
public:
    void inform(const QString& text) override { shown << text; }
    void error(const QString& text) override { shown << text; }
    bool confirm(const QString& text) override {
        shown << text;
        return answer;
    }
    bool confirmDeletion(const QString& text) override {
        asked << text;
        return answer;
    }
    bool confirmDespiteWarning(const QString& text) override {
        asked << text;
        return answer;
    }
    SaveChoice askToSave(const QString& text) override {
        asked << text;
        return saveChoice;
    }
    QStringList shown;
    QStringList asked;
    bool answer = true;
    SaveChoice saveChoice = SaveChoice::Cancel;
};
