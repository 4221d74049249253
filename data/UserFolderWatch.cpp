#include "data/UserFolderWatch.h"

#include "data/TuData.h"
#include "store/Error.h"
#include "store/FileNames.h"

#include <QFileInfo>

UserFolderWatch::UserFolderWatch(TuData& data, QObject* parent) : QObject(parent), m_data(data) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(200);
    connect(&m_settle, &QTimer::timeout, this, [this] {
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
}

void UserFolderWatch::watchTableFiles() {
    for (const store::Table* table : {&m_data.UFTRS, &m_data.Grades, &m_data.Firm}) {
        const QString path = store::files::resolve(table->fileName());
        if (!path.isEmpty() && QFileInfo::exists(path) && !m_watcher.files().contains(path))
            m_watcher.addPath(path);
    }
}

bool UserFolderWatch::takeInOtherChanges() {
    bool any = false;
    for (store::Table* table : {&m_data.UFTRS, &m_data.Grades, &m_data.Firm}) {
        try {
            any = table->refresh() || any;
        } catch (const store::Error&) {
            // Unreadable for the moment (being replaced): the next notice or write tries again.
        }
    }
    return any;
}
