#pragma once

#include <QString>
#include <QStringList>

class TuData;

// A state's rules as tonvale-cli rules prints them: the state, then each rule with its status,
// the day it was checked, what its source says and the source's addresses; last, each rate
// set on the State page in place of the rules'. Empty for a state the rules table lacks.
// Throws store::Error when a rule cannot be read.
QStringList RulesListing(const TuData& data, const QString& state);
