#include "store/Migration.h"

#include "store/Error.h"

namespace store {
namespace {

// Deletes the copies made so far; the error that stopped the copy is what the user hears of.
void removeCopies(std::vector<TableCopy>& copies, const std::vector<size_t>& made) {
    for (size_t i : made) {
        try {
            copies[i].to->remove();
        } catch (const Error&) {
            // The failure that stopped the copy is what the user must hear of.
        }
    }
}

} // namespace

std::vector<CopiedTable> copyTables(std::vector<TableCopy> copies) {
    for (const TableCopy& copy : copies) {
        if (!copy.to->isBlank())
            throw Error(QStringLiteral("\"%1\" already holds a table: tables are copied only "
                                       "where there are none. Nothing was copied.")
                            .arg(copy.to->where()));
    }
    std::vector<CopiedTable> copied;
    std::vector<size_t> made; // targets written, which were empty before
    try {
        for (size_t i = 0; i < copies.size(); ++i) {
            TableCopy& copy = copies[i];
            if (copy.from->isBlank())
                continue;
            const tablefile::Loaded source = copy.from->load();
            copy.to->writeWhole(source.fields, source.rows, quint64(0));
            made.push_back(i);
            const size_t written = copy.to->load().rows.size();
            if (written != source.rows.size())
                throw Error(QStringLiteral("\"%1\" holds %2 rows after the copy of %3 rows of "
                                           "\"%4\".")
                                .arg(copy.to->where())
                                .arg(written)
                                .arg(source.rows.size())
                                .arg(copy.from->where()));
            copied.push_back({copy.to->where(), int(written)});
        }
    } catch (const Error& e) {
        removeCopies(copies, made);
        throw Error(e.message() + QStringLiteral(" Nothing was copied."));
    }
    return copied;
}

} // namespace store
