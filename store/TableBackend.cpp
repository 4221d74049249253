#include "store/TableBackend.h"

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
    tablefile::WriteResult writeChanges(const std::vector<FieldDef>& fields,
                                        const std::vector<std::unique_ptr<Record>>& rows,
                                        const tablefile::Changes& changes) override {
        return tablefile::writeChanges(m_path, fields, rows, changes);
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

QString databaseSetting() {
    return qEnvironmentVariable("TONVALE_DATABASE").trimmed();
}

std::unique_ptr<TableBackend> openFileBackend(const QString& path) {
    return std::make_unique<FileBackend>(path);
}

std::unique_ptr<TableBackend> openDatabaseBackend(const QString& uri, const QString& path) {
    return std::make_unique<PostgresTable>(uri, path);
}

std::unique_ptr<TableBackend> openBackend(const QString& path, bool dealerTable) {
    if (dealerTable) {
        const QString uri = databaseSetting();
        if (!uri.isEmpty())
            return openDatabaseBackend(uri, path);
    }
    return openFileBackend(path);
}

} // namespace store
