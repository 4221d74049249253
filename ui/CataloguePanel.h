#pragma once

#include "ui/Page.h"

class QComboBox;
class QPushButton;
class QRadioButton;
class Switch;

// "Select a Product": find a catalogue product by material code or from a list filtered by
// nutrient and form.
class CataloguePanel : public Page {
    Q_OBJECT
public:
    explicit CataloguePanel(TMainForm& form);

    QLineEdit* FindCode;
    QAction* SearchEditButton2;
    QPushButton* DoneCodeButton;
    QPushButton* ClearCodeButton;
    QRadioButton *AllFormFilter, *DryFilter, *LiquidFilter;
    QRadioButton *ALLFilter, *NFilter, *PFilter, *KFilter;
    QLineEdit* FertCode;
    Switch* SwAgGateway;
    QComboBox* FertDefCombo;
};
