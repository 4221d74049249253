#include "store/TableBackend.h"

#include "store/DatabaseSetting.h"
#include "store/Error.h"
#include "store/Postgres.h"
#include "store/PostgresTable.h"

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
    bool isBlank() override { return tablefile::isBlank(m_path); }
    tablefile::Loaded load() override { return tablefile::load(m_path); }
    tablefile::Loaded loadHeader() override { return tablefile::loadHeader(m_path); }
    quint64 generation() override { return tablefile::generation(m_path); }
    void scan(const std::vector<FieldDef>& fields, const std::vector<bool>& wanted, int parts,
              const std::function<void(int, const Record&)>& visit) override {
        tablefile::scan(m_path, fields, wanted, parts, visit);
    }
    std::optional<Record> findFirst(const std::vector<FieldDef>& fields,
                                    const std::vector<tablefile::FieldMatch>& matches) override {
        return tablefile::findFirst(m_path, fields, matches);
    }
    tablefile::WriteResult writeChanges(const std::vector<FieldDef>& fields,
                                        const std::vector<std::unique_ptr<Record>>& rows,
                                        const tablefile::Changes& changes) override {
        return tablefile::writeChanges(m_path, fields, rows, changes);
    }
    std::unique_ptr<tablefile::Appender> beginAppend(const std::vector<FieldDef>& fields) override {
        return tablefile::beginAppend(m_path, fields);
    }
    quint64 addFields(const std::vector<FieldDef>& fields,
                      const std::vector<FieldDef>& added) override {
        return tablefile::addFields(m_path, fields, added);
    }
    tablefile::WriteResult writeWhole(const std::vector<FieldDef>& fields,
                                      const std::vector<std::unique_ptr<Record>>& rows,
                                      std::optional<quint64> replaces) override {
        return tablefile::writeWhole(m_path, fields, rows, replaces);
    }

private:
    QString m_path;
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
        const QString uri = databaseSetting(QFileInfo(path).absolutePath());
        if (!uri.isEmpty())
            return openDatabaseBackend(uri, path);
    }
    return openFileBackend(path);
}

} // namespace store
