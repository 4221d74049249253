#pragma once

#include <QString>
#include <vector>

// The columns of the sales grid, in order: every field of the sales table with its heading.
struct SalesColumn {
    QString field;
    QString title;
    bool hidden = false;
    int displayWidth = 0; // characters; 0 for the field's own width
};

const std::vector<SalesColumn>& salesColumns();
