#pragma once

#include "data/DataFolders.h"
#include "data/TuData.h"
#include "ui/MainForm.h"

#include <QStringList>
#include <memory>
#include <optional>

class MessageBoxes;

struct Program {
    std::unique_ptr<TuData> data;
    std::unique_ptr<TMainForm> window;
};

// Creates the data module and then the main window in the arrangement the arguments choose.
// When the data module cannot start (a reference table missing or unreadable, no user
// folder), shows one message naming the file and returns nothing.
std::optional<Program> startProgram(const QStringList& arguments, const DataFolders& folders,
                                    MessageBoxes& boxes);

// View > Phone Layout / Tablet Layout: from then on, the program's window is shown in the
// layout chosen there, in place of the one it had (after asking about unsaved work, as
// closing does). The program must stay where it is while its window lives.
void FollowLayoutChoice(Program& program, MessageBoxes& boxes);

// Closes the window, then every table. Returns false, after one message naming each table
// that could not be written, when something was not saved.
bool finishProgram(Program& program, MessageBoxes& boxes);
