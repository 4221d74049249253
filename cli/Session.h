#pragma once

#include "data/TuData.h"

#include <QString>
#include <memory>

// The data module in the state the window leaves it in after its start: the current store is
// the first store in table order (or the one asked for), the firm table shows the stores
// and the sales table shows every sale.
class Session {
public:
    // Throws RefusedInput when storeId names no store; store::Error when a table cannot open.
    Session(const QString& programDir, const QString& storeId);

    TuData& data() { return *m_data; }
    bool hasStore() const { return !m_data->firms.CurrentStoreID.isEmpty(); }
    // Throws RefusedInput when no store exists yet.
    void requireStore() const;
    // The state of the current store's record (the state the Start page shows), else empty.
    QString storeState();
    // Closes every table, writing those that changed; throws store::Error naming the tables
    // that could not be written.
    void finish();
    // Takes back whatever the failed command changed in memory and closes every table,
    // writing nothing.
    void abandon();

private:
    void chooseStore(const QString& storeId);
    std::unique_ptr<TuData> m_data;
};
