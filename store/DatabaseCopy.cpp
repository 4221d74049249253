// Copying tables into a database in one transaction: a copy killed or failing at any point
// leaves the database as it was.
#include "store/Error.h"
#include "store/Migration.h"
#include "store/Postgres.h"
#include "store/PostgresCatalogue.h"
#include "store/PostgresTable.h"

namespace store {

std::vector<CopiedTable> copyIntoDatabase(std::vector<std::unique_ptr<TableBackend>> sources,
                                          const QString& uri) {
    std::vector<CopiedTable> copied;
    try {
        pg::Connection c(uri);
        pg::Transaction tx(c);
        pgtable::makeCatalogueWithin(c);
        const auto rowsOf = [&](const QString& name) {
            return c.exec("SELECT count(*) FROM " + c.identifier(name)).integer(0, 0);
        };
        // Each target is looked at, and locked against a writer until the copy commits, before
        // any table is read.
        std::vector<bool> copying;
        for (const auto& source : sources) {
            const QByteArray name = PostgresTable::tableName(source->path()).toUtf8();
            const quint64 target =
                source->isBlank() ? pgtable::readGeneration(c, name) : pgtable::lockTable(c, name);
            copying.push_back(
                copiesInto(target, *source, PostgresTable(uri, source->path()).where()));
        }
        for (size_t i = 0; i < sources.size(); ++i) {
            TableBackend& source = *sources[i];
            const QString name = PostgresTable::tableName(source.path());
            const QString where = PostgresTable(uri, source.path()).where();
            if (!copying[i]) { // the copy of this source made before
                copied.push_back({where, int(rowsOf(name))});
                continue;
            }
            if (source.isBlank())
                continue;
            const tablefile::Loaded loaded = source.load();
            tablefile::WriteResult result;
            pgtable::writeAll(c, name.toUtf8(), name, loaded.fields, loaded.rows, result);
            pgtable::finishWrite(c, name.toUtf8(), result, copyGeneration(loaded.generation));
            const qint64 rows = rowsOf(name);
            checkCopiedRows(where, rows, loaded.rows.size(), source.where());
            copied.push_back({where, int(rows)});
        }
        tx.commit();
    } catch (const OutcomeUnknown&) {
        throw;
    } catch (const Error& e) {
        throw Error(WithNothingSaved(e.message()));
    }
    return copied;
}

} // namespace store
