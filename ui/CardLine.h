#pragma once

class QPlainTextEdit;

namespace store {
class Table;
}

// Puts the fixed-width line of the sales table's current record (required fields only),
// after "UFTRS>", in place of the third line of the ruler box; the ruler lines stay.
void RefreshCardLine(QPlainTextEdit* rulerBox, const store::Table& sales);
