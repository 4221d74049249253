#pragma once

#include "store/Table.h"
#include "store/TableBackend.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace testing_tables {

// Where a test keeps its tables: table files, or tables of the test database.
enum class Backend { File, Database };

inline std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::File ? "File" : "Database";
}

// The backend of one test: for the database a schema of its own, named in TONVALE_DATABASE
// while the test runs (and so to the programs it starts); for files no database at all.
class OnBackend {
public:
    void use(Backend backend) {
        m_backend = backend;
        if (backend == Backend::Database)
            m_schema.emplace();
        m_setting.emplace(m_schema ? m_schema->uri() : QString());
    }
    Backend backend() const { return m_backend; }
    const testsupport::TestSchema& schema() const { return *m_schema; }

    // The table named by path, as the dealer's tables are, keeps its rows on this backend.
    static void bind(store::Table& table, const QString& path) {
        table.setDealerTable(true);
        table.setFileName(path);
    }
    static std::unique_ptr<store::TableBackend> stored(const QString& path) {
        return store::openBackend(path, true);
    }
    // The row ids stored, in order.
    static std::vector<qint64> rowIds(const QString& path) {
        std::vector<qint64> ids;
        for (const auto& row : stored(path)->load().rows)
            ids.push_back(row->rowId);
        return ids;
    }
    // Everything stored for the table: its generation and each row's id and texts; empty
    // when nothing is.
    static QByteArray fingerprint(const QString& path) {
        const auto backend = stored(path);
        if (!backend->exists())
            return {};
        const store::tablefile::Loaded loaded = backend->load();
        QByteArray print = QByteArray::number(loaded.generation);
        for (const auto& row : loaded.rows)
            print += '\n' + QByteArray::number(row->rowId) + ':' + row->packed().toByteArray();
        return print;
    }

private:
    Backend m_backend = Backend::File;
    std::optional<testsupport::TestSchema> m_schema;
    std::optional<testsupport::DatabaseSetting> m_setting;
};

} // namespace testing_tables

// In SetUp() of a fixture over a Backend: the database backend needs the test server.
#define TONVALE_USE_BACKEND(onBackend, backend)                                                    \
    do {                                                                                           \
        if ((backend) == testing_tables::Backend::Database)                                        \
            TONVALE_NEED_TEST_DATABASE();                                                          \
        (onBackend).use(backend);                                                                  \
    } while (false)
