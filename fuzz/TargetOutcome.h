#pragma once

#include <QString>

// What one input did to a reader: accepted, with the number of sales it appended (or of rows
// a filter let through), or refused with the message the user would see.
struct TargetOutcome {
    bool accepted = false;
    int count = 0;
    QString refusal;
};
