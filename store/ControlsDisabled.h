#pragma once

#include "store/Table.h"

namespace store {

// Keeps the controls bound to a table from following it for as long as it lives.
class ControlsDisabled {
public:
    explicit ControlsDisabled(Table& table) : m_table(table) { m_table.disableControls(); }
    ~ControlsDisabled() { m_table.enableControls(); }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    Table& m_table;
};

} // namespace store
