#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

class TuData;

// Watches the user folder while the window is open: when another program (the command line,
// a second window) writes the dealer's tables, the tables take in its changes, so that a grid
// shows sales recorded elsewhere. A table with unsaved changes or in edit state waits for
// its own next read or write.
class UserFolderWatch : public QObject {
    Q_OBJECT
public:
    explicit UserFolderWatch(TuData& data, QObject* parent = nullptr);

    // Takes in what other programs wrote; true when any table read its file again.
    bool takeInOtherChanges();

signals:
    void tablesChanged();

private:
    void watchTableFiles();

    TuData& m_data;
    QFileSystemWatcher m_watcher;
    QTimer m_settle; // one refresh for the burst of notices that one write causes
};
