/*
 * Refreshes the dealer's tables when another program may have written them, and emits
 * tablesChanged if any took something in. File and folder notices lead there through a short
 * settling timer, a database through a repeated poll; hold() puts both off.
 */
#include "data/UserFolderWatch.h"

#include "data/TuData.h"
#include "store/Error.h"
#include "store/FileNames.h"

#include <QFileInfo>
#include <algorithm>

UserFolderWatch::UserFolderWatch(TuData& data, QObject* parent, int databasePoll)
    : QObject(parent), m_data(data), m_databasePoll(databasePoll) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(200);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        // Starting the timer again keeps the notice alive until the hold ends.
        if (m_held) {
            m_settle.start();
            return;
        }
        if (takeInOtherChanges())
            emit tablesChanged();
    });
    const auto changed = [this] {
        watchTableFiles(); // a table file made or replaced since is watched from now on
        m_settle.start();
    };
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, changed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    m_watcher.addPath(m_data.UsrPath);
    watchTableFiles();
    // Single shot, so the next wait begins only after a poll has finished and slow polls cannot
    // pile up.
    m_poll.setSingleShot(true);
    connect(&m_poll, &QTimer::timeout, this, &UserFolderWatch::pollDatabase);
    m_poll.start(m_databasePoll);
}

void UserFolderWatch::hold(bool held) {
    m_held = held;
    if (!held)
        m_settle.start();
}

void UserFolderWatch::pollDatabase() {
    if (m_held) {
        m_poll.start(m_databasePoll);
        return;
    }
    bool failed = false;
    bool any = false;
    if (m_data.UFTRS.inDatabase())
        any = takeInOtherChanges(&failed);
    // Failures double the wait from 3000 to 6000, 12000, 24000, 48000 and then 60000 ms; one good
    // poll returns it to the start.
    m_poll.start(failed ? std::min(2 * m_poll.interval(), slowestPoll) : m_databasePoll);
    if (any)
        emit tablesChanged();
}

void UserFolderWatch::watchTableFiles() {
    for (const store::Table* table : m_data.dealerTables()) {
        const QString path = store::files::resolve(table->fileName());
        // The watcher drops a file that is removed or replaced, so its path has to be added again.
        if (!path.isEmpty() && QFileInfo::exists(path) && !m_watcher.files().contains(path))
            m_watcher.addPath(path);
    }
}

bool UserFolderWatch::takeInOtherChanges(bool* failed) {
    bool any = false;
    for (store::Table* table : m_data.dealerTables()) {
        try {
            // refresh() stands first so that it runs for each table even when any is already true.
            any = table->refresh() || any;
        } catch (const store::Error&) {
            // Unreadable for the moment (being replaced, or the database out of reach): the
            // next notice, poll or write tries again.
            if (failed)
                *failed = true;
        }
    }
    return any;
}
