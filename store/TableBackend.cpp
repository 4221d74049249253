#include "store/TableBackend.h"

#include "store/DatabaseSetting.h"
#include "store/Error.h"
#include "store/FileLook.h"
#include "store/Postgres.h"
#include "store/PostgresTable.h"
#include "store/TableFileFormat.h"

#include <QFileInfo>

namespace store {
namespace {

// The table file, through tablefile.
class FileBackend final : public TableBackend {
public:
    explicit FileBackend(const QString& path) : m_path(path) {}

    QString path() const override { return m_path; }
    QString where() const override { return m_path; }
    bool inDatabase() const override { return false; }
    bool exists() override { return QFileInfo(m_path).isFile(); }
    // What one read of the file found is kept while the file looks as it did before that read,
    // so that the question whether it is blank, the open that reads its header and, for a small
    // file, the first need of its rows take one connection between them: a table asks all three
    // in turn. While a write is begun the file is not looked at from outside: closing a
    // descriptor of the file would end every lock this program holds on it, the write's among
    // them.
    bool isBlank() override {
        if (m_begun)
            return tablefile::isBlank(m_path);
        const std::optional<files::FileLook> look = files::lookOf(m_path);
        if (!look) // missing, or keeping a write-ahead log
            return tablefile::isBlank(m_path);
        const bool withRows = readsRowsAhead(*look);
        tablefile::Peek peeked = tablefile::peek(m_path, withRows);
        keep(*look, std::move(peeked.loaded), withRows);
        return peeked.blank;
    }
    tablefile::Loaded load() override {
        if (m_begun)
            return tablefile::load(m_path);
        const std::optional<files::FileLook> look = files::lookOf(m_path);
        if (look && keptFor(*look) && m_kept->withRows) {
            tablefile::Loaded loaded = headerOf(m_kept->loaded);
            loaded.rows = std::move(m_kept->loaded.rows); // handed over once
            m_kept->withRows = false;
            return loaded;
        }
        m_kept.reset();
        return remembered(look, tablefile::load(m_path));
    }
    tablefile::Loaded loadHeader() override {
        if (m_begun)
            return tablefile::loadHeader(m_path);
        const std::optional<files::FileLook> look = files::lookOf(m_path);
        if (look && !keptFor(*look)) {
            const bool withRows = readsRowsAhead(*look);
            keep(*look, tablefile::peek(m_path, withRows).loaded, withRows);
        }
        if (look && keptFor(*look))
            return headerOf(m_kept->loaded);
        return remembered(look, tablefile::loadHeader(m_path)); // which says what is wrong
    }
    // A table asks for the generation at every open to know whether its rows are still the
    // file's: while the file looks as it did when the generation was last read here, that one
    // is given without opening the file as a database.
    quint64 generation() override {
        if (m_begun)
            return tablefile::generationWithin(*m_begun);
        const std::optional<files::FileLook> look = files::lookOf(m_path);
        if (look && m_look && *look == *m_look)
            return m_generation;
        const quint64 generation = tablefile::generation(m_path);
        remember(look, generation);
        return generation;
    }
    void scan(const std::vector<FieldDef>& fields, const std::vector<bool>& wanted, int parts,
              const std::function<void(int, const Record&)>& visit) override {
        tablefile::scan(m_path, fields, wanted, parts, visit);
    }
    std::optional<Record> findFirst(const std::vector<FieldDef>& fields,
                                    const std::vector<tablefile::FieldMatch>& matches) override {
        return tablefile::findFirst(m_path, fields, matches);
    }
    void beginWrite() override {
        if (m_begun)
            return;
        forgetLook();
        m_begun = tablefile::beginWrite(m_path);
    }
    void abandonWrite() override { m_begun.reset(); }
    tablefile::WriteResult writeChanges(const std::vector<FieldDef>& fields,
                                        const std::vector<std::unique_ptr<Record>>& rows,
                                        const tablefile::Changes& changes) override {
        forgetLook();
        return tablefile::writeChanges(m_path, fields, rows, changes, std::move(m_begun));
    }
    std::unique_ptr<tablefile::Appender> beginAppend(const std::vector<FieldDef>& fields) override {
        forgetLook();
        return tablefile::beginAppend(m_path, fields, std::move(m_begun));
    }
    quint64 addFields(const std::vector<FieldDef>& fields,
                      const std::vector<FieldDef>& added) override {
        forgetLook();
        return tablefile::addFields(m_path, fields, added, std::move(m_begun));
    }
    tablefile::WriteResult writeWhole(const std::vector<FieldDef>& fields,
                                      const std::vector<std::unique_ptr<Record>>& rows,
                                      std::optional<quint64> replaces) override {
        forgetLook();
        return tablefile::writeWhole(m_path, fields, rows, replaces, std::nullopt,
                                     std::move(m_begun));
    }

private:
    // A read of the file, with its rows or without them, and how the file looked before it.
    struct Kept {
        files::FileLook look;
        tablefile::Loaded loaded;
        bool withRows = false; // the rows are in loaded, not yet handed over
    };
    // A file this small has few rows: reading them with its header costs less than a connection
    // of its own when they are needed.
    static bool readsRowsAhead(const files::FileLook& look) { return look.size <= 96 * 1024; }
    static tablefile::Loaded headerOf(const tablefile::Loaded& loaded) {
        return {loaded.fields, {}, loaded.generation};
    }
    bool keptFor(const files::FileLook& look) const { return m_kept && m_kept->look == look; }
    void keep(const files::FileLook& look, std::optional<tablefile::Loaded> loaded, bool withRows) {
        m_kept.reset();
        if (!loaded)
            return;
        remember(look, loaded->generation);
        m_kept = Kept{look, std::move(*loaded), withRows};
    }
    void forgetLook() {
        m_look.reset();
        m_kept.reset();
    }
    // The look is taken before the read: a write that came between shows as a change.
    void remember(const std::optional<files::FileLook>& look, quint64 generation) {
        m_look = generation != 0 ? look : std::nullopt;
        m_generation = generation;
    }
    tablefile::Loaded remembered(const std::optional<files::FileLook>& look,
                                 tablefile::Loaded loaded) {
        remember(look, loaded.generation);
        return loaded;
    }

    QString m_path;
    std::optional<files::FileLook> m_look; // when m_generation was read
    quint64 m_generation = 0;
    std::optional<Kept> m_kept;
    tablefile::BegunWrite m_begun;
};

} // namespace

bool isDatabaseUri(const QString& text) {
    return text.startsWith(QLatin1String("postgresql://")) ||
           text.startsWith(QLatin1String("postgres://"));
}

QString databaseName(const QString& uri) {
    return pg::displayName(uri);
}

bool databaseUriHasPassword(const QString& uri) {
    return pg::hasPassword(uri);
}

std::unique_ptr<TableBackend> openFileBackend(const QString& path) {
    return std::make_unique<FileBackend>(path);
}

std::unique_ptr<TableBackend> openDatabaseBackend(const QString& uri, const QString& path) {
    return std::make_unique<PostgresTable>(uri, path);
}

std::unique_ptr<TableBackend> openBackend(const QString& path, bool dealerTable) {
    if (dealerTable) {
        // The setting belongs to the table's folder, not to the table: "/data/a/items.x" asks for
        // "/data/a". An exception from here reaches the caller instead of falling back to the
        // file.
        const QString uri = databaseSetting(QFileInfo(path).absolutePath());
        if (!uri.isEmpty())
            return openDatabaseBackend(uri, path);
    }
    return openFileBackend(path);
}

} // namespace store
