#pragma once

#include "ui/MessageBoxes.h"

#include <QStringList>

// Records every message instead of showing it; confirmations get a set answer.
class RecordedMessages : public MessageBoxes {
public:
    void inform(const QString& text) override { shown << text; }
    void error(const QString& text) override { shown << text; }
    bool confirm(const QString& text) override {
        shown << text;
        return answer;
    }
    QStringList shown;
    bool answer = true;
};
