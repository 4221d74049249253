#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

class TuData;

// Watches the user folder while the window is open: when another program (the command line,
// a second window) writes the dealer's tables, the tables take in its changes, so that a grid
// shows sales recorded elsewhere. Tables kept in a database tell no one when another
// workstation writes them: they are asked every few seconds (pollInterval), less and less
// often while the database cannot be reached. A table with unsaved changes or in edit state
// waits for its own next read or write.
class UserFolderWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int pollInterval = 3000; // ms
    static constexpr int slowestPoll = 60000; // ms, while the database cannot be reached

    explicit UserFolderWatch(TuData& data, QObject* parent = nullptr,
                             int databasePoll = pollInterval);

    // Takes in what other programs wrote; true when any table read its file again. failed,
    // when given, tells whether a table could not be asked.
    bool takeInOtherChanges(bool* failed = nullptr);
    // While held, nothing is taken in (work on another thread reads the tables); what came
    // meanwhile is taken in once it is released.
    void hold(bool held);

signals:
    void tablesChanged();

private:
    void watchTableFiles();
    void pollDatabase();

    TuData& m_data;
    QFileSystemWatcher m_watcher;
    QTimer m_settle; // one refresh for the burst of notices that one write causes
    QTimer m_poll;
    int m_databasePoll;
    bool m_held = false;
};
