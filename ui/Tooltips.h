#pragma once

class QWidget;

// Gives every label and button whose caption is terse (as "FertYY", "Card" or "Rpt XML") a
// tooltip that says in plain words what it shows or does. The captions themselves stay.
void AddPlainTooltips(QWidget* root);
