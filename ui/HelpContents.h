#pragma once

#include <QString>

// The help the window shows, taken from the README built into the program: its sections for
// the dealer (Contents), and what the program is with the sources of its reference data
// (About). Markdown.
QString HelpContentsText();
QString AboutText();
