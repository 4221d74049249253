#pragma once

#include "store/BoundControls.h"
#include "store/EditBuffer.h"
#include "store/FieldDef.h"
#include "store/FieldRef.h"
#include "store/RowRef.h"
#include "store/TableFields.h"
#include "store/TableStorage.h"
#include "store/TableView.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace store {

class Record;
class TableData;

struct LocateOptions {
    bool partialKey = false; // the value is a prefix of the field's text
};

// An in-memory table and a cursor over it. Rows live in memory; a table with a file name
// reads its table file whole the first time its rows are needed after open (appending rows
// and writing them needs none of the file's rows) and is written on close when its rows
// changed (or the file does not exist yet); saveToFile() writes at once. Writes to the table's own
// file carry only what changed since the file was last read or written.
//
// Several programs may work on one table file. A write applies only this table's changes to
// the file as it is now and then takes in what the others wrote; a row that another program
// changed or deleted since it was read, and that was changed here too, refuses the write
// (ConflictError). A write that fails takes every unsaved change back: the rows are then as
// they were last read from or written to the file, and no later close writes them.
//
// A view of the rows is what the cursor walks: the rows of the master's current row (for a
// detail table), that pass the filter (when filtering is on), ordered by the active index
// (ascending, case-sensitive, ties in table order) or else in table order.
//
// The table is made of parts, each a class of its own: its fields (TableFields), where its
// rows are kept and how they are read and written (TableStorage), the rows it shares with its
// clones (TableData), what its cursor shows and where it stands (TableView, RowOrder), the row
// being edited (EditBuffer) and what its bound controls hear (BoundControls). The table ties
// them together: a change through one cursor reaches every cursor over the same rows.
class Table {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using DisplayHandler = TableFields::DisplayHandler;

    explicit Table(const QString& name = {});
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    QString name() const { return m_name; }

    // Field definitions, used by createDataSet(). A table opened from a file takes the
    // fields of the file.
    void clearFieldDefs();
    void addFieldDef(const QString& name, FieldType type, int size = 0);
    const std::vector<FieldDef>& fields() const;
    // A field whose text is computed for each row; it stores nothing.
    void addDisplayField(const QString& name, DisplayHandler handler);
    int fieldCount() const;
    QString fieldName(int index) const;
    int fieldIndex(QStringView name) const; // -1 when there is no such field
    int requireField(QStringView name) const;
    bool isDisplayField(int index) const;
    const FieldDef& fieldDef(int index) const;

    // Indexes
    void addIndex(const QString& name, const QString& fields); // fields joined by ";"
    void setIndexName(const QString& name);
    void setIndexFieldNames(const QString& fields);
    QString indexFieldNames() const { return m_view.order().fieldNames(); }

    // Files and lifecycle
    void setFileName(const QString& path);
    QString fileName() const { return m_storage.fileName(); }
    // One of the dealer's own tables: its rows are kept in the database when one is set
    // (see TableBackend.h), else in its file. Set before the table reaches its file.
    void setDealerTable(bool dealerTable) { m_storage.setDealerTable(dealerTable); }
    // True when the table's file, or its table in the database, is missing or holds no table
    // yet (see tablefile::isBlank()); such a table is made anew rather than opened.
    bool storedBlank() const;
    // Where the rows are kept, for the user: the file's path or the database table.
    QString storageName() const;
    bool inDatabase() const;
    // Lets a closed table reach its rows where the database setting now says: forgets its
    // backend and its rows (written by close()), so that the next open() reads them anew or
    // createDataSet() makes them. Throws store::Error while the table is open.
    void forgetStorage();
    void createDataSet();
    void open();
    void close();
    bool active() const { return m_open; }
    void saveToFile(const QString& path = {});
    bool hasChanges() const;
    // False while the file's rows have not been read since open (see above).
    bool rowsRead() const;
    // True when rows may be appended straight to the table's storage (see StorageAppend): the
    // table is open on its file, has read none of its rows and holds none of its own.
    bool canAppendToStorage() const;
    // Reads them now, and tells every view when that changed what it shows.
    void readRows();
    // Adds fields after the stored ones, in the table's file (or database table) at once, in
    // one write of their definitions alone: every row holds an empty text in them. A table
    // whose file another program gave them already takes them in. The table must be open on
    // its file with every change written, and then reads the file again as refresh() does; or
    // made anew and empty, and then has them when it is first written.
    bool canAddStoredFields() const;
    void addStoredFields(const std::vector<FieldDef>& added);
    // Begins the table's next write to its own storage now: from here until that write
    // (saveToFile(), close(), a StorageAppend's commit), which is made within the same
    // transaction, no other program writes the table, so that what this program reads of the
    // storage meanwhile (forEachStoredRow()) is still what it holds when the write is made: a
    // check and the write it allows are one step. abandonWrite() ends a write begun that no
    // write made, writing nothing (see WriteBegun). Throws LockedError when another program's
    // write outlasts the wait.
    void beginWrite();
    void abandonWrite();
    // Calls visit with every row that the table's storage will hold once this table's changes
    // are written, whatever this table shows: only the given fields (none given: every field)
    // are to be read from the rows visited. Where the rows held are the storage's as it is now
    // (read at its generation), they are walked, with the changes made here; else the storage
    // is read, none of its rows kept, and then the rows added here and not yet written are
    // visited (rows changed or deleted here are visited as the storage holds them).
    void forEachStoredRow(const std::vector<int>& fields,
                          const std::function<void(const RowRef&)>& visit) const;
    // Takes every change not yet written back (see above); every cursor stays on its row
    // where the row is still there.
    void revertChanges();
    // Takes in what other programs wrote to the file since the table read or wrote it, when
    // the table is open, unchanged and no cursor over its rows is editing; every cursor stays
    // on its row. True when it read the file again.
    bool refresh();
    // While writes are held, close() writes nothing and open() keeps the unwritten changes,
    // so that many steps reach the file in one save. Calls may nest.
    void holdWrites();
    void releaseWrites();
    // A scratch table's file belongs to the program that wrote it last: every write replaces
    // it whole.
    void setScratch(bool scratch) { m_storage.setScratch(scratch); }
    // No two rows of the table's storage hold the same texts in these fields (joined by ";"):
    // a write of a row added, or changed in one of them, whose key another stored row holds
    // (one that another program may have added since) is refused whole (KeyTakenError), and
    // the table reads its storage again. The rows stored before are not checked.
    void setUniqueKey(const QString& fields) { m_storage.setUniqueKey(fields); }

    // Cursor
    void first();
    void last();
    void next();
    void prior();
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    int recordCount() const;
    int recNo() const; // 1-based position of the current row in the view; 0 when none
    void setRecNo(int recNo);

    // Row changes
    State state() const;
    bool editing() const { return m_edit.active(); }
    void append();
    void edit();
    void post();
    void cancel();
    void remove();

    // Many rows at once (an import): rows posted between these two calls join the views
    // only at the end, in one step, and the cursor stays where it was. Calls may nest.
    void beginBulkAppend();
    void endBulkAppend();

    // Values of the current row
    FieldRef field(QStringView name);
    RowRef current() const;
    RowRef rowAt(int viewIndex) const;
    QString text(QStringView name) const { return current().text(name); }

    // Calls visit with every row of the view, in order, without moving the cursor. A table
    // that has not read its file's rows and holds no row added here reads them from the file
    // as it goes and keeps none: then only the given fields (none given: every field) hold
    // their texts in the rows visited, the others read empty.
    // counted, when given, is called once before the first row with the number of rows to
    // come, where the walk knows it then (not while it reads the file in its own order).
    void forEachShownRow(const std::function<void(const RowRef&)>& visit,
                         const std::vector<int>& fields = {},
                         const std::function<void(qsizetype)>& counted = {}) const;
    // As forEachShownRow, with a second walk over the same rows: visit and alongside are each
    // called with every row, in order. Where the walk holds the rows, alongside is called on a
    // thread of its own at the same time as visit, so the two must not write what the other
    // reads. An exception from either stops both and reaches the caller.
    void forEachShownRowTwice(const std::function<void(const RowRef&)>& visit,
                              const std::function<void(const RowRef&)>& alongside,
                              const std::vector<int>& fields = {},
                              const std::function<void(qsizetype)>& counted = {}) const;
    // As forEachShownRow, but visits one row for every run of rows next to each other in the
    // view that agree on the given fields; only those fields are to be read from it.
    void forEachShownRun(const std::vector<int>& fields,
                         const std::function<void(const RowRef&)>& visit) const;

    // Search
    bool locate(const QString& fields, const QStringList& values, LocateOptions options = {});
    bool locate(const QString& field, const QString& value, LocateOptions options = {});
    // The text of resultField in the first row of the view whose keyField equals keyValue;
    // the cursor does not move. Empty when there is none.
    QString lookup(const QString& keyField, const QString& keyValue,
                   const QString& resultField) const;
    // True when a row of the view holds exactly these values in these fields (named as
    // locate() names them). A table that has not read its rows and shows them all asks its
    // storage instead of reading them.
    bool holdsRow(const QString& fields, const QStringList& values) const;
    // A copy of the first row of the view whose field matches value as locate() would match
    // it (read it through RowRef(this table, &row)); the cursor does not move. A table that
    // has not read its rows asks its file for an exact match instead of reading them all,
    // where the view's order allows.
    std::optional<Record> findRow(const QString& field, const QString& value,
                                  LocateOptions options = {}) const;
    // Copies of the table's rows that hold exactly these values in these fields (named as
    // locate() names them), in table order, whatever the view shows: its filter and master
    // link are passed over, and neither the view nor the cursor moves. Read them through
    // RowRef(this table, &row). Empty for a closed table.
    std::vector<Record> rowsHolding(const QString& fields, const QStringList& values) const;
    void setFilter(const QString& expression); // throws for a malformed expression
    QString filter() const { return m_view.filterText(); }
    void setFiltered(bool on);
    bool filtered() const { return m_view.filtered(); }
    bool findFirst(); // first row of the view that matches the filter expression

    // Links and clones
    void setMasterSource(Table* master, const QString& masterField, const QString& detailField);
    void clearMasterSource();
    void cloneCursor(Table& source);

    // Bound controls: they connect to controls(), which tells them what changed.
    BoundControls& controls() { return m_controls; }
    void disableControls() { m_controls.disable(); }
    void enableControls() { m_controls.enable(); }
    bool controlsDisabled() const { return m_controls.disabled(); }

    // Used by FieldRef and RowRef.
    const Record* currentRecord() const;
    QString displayText(int index, const RowRef& row) const;
    void writeValue(int index, const QByteArray& canonical);

private:
    friend class StorageAppend;

    // the rows and their storage
    void requireActive() const;
    void activate();
    void loadFrom(const QString& path);
    void adopt(TableStorage::Read read);
    void ensureRows() const;
    void readDeferredRows();
    void adoptRows(std::vector<FieldDef> fields, std::vector<std::unique_ptr<Record>> rows,
                   const QString& path, quint64 generation, bool rowsDeferred = false);
    void writeOwnFile(const QString& path);
    bool anyCursorEditing() const;

    // search and walks
    // The fields named as locate() names them and the search keys of their values; false when
    // a value is one its field cannot hold. Throws for an unknown or a display field.
    bool searchKeys(const QString& fields, const QStringList& values, std::vector<int>& indexes,
                    std::vector<QByteArray>& keys) const;
    // True when the storage can be asked for exact matches of these keys in place of the view:
    // the view shows every row of the file and none of the keys is empty.
    bool storageMatches(const std::vector<QByteArray>& keys) const;
    int findPosition(const std::vector<int>& fields, const std::vector<QByteArray>& keys,
                     bool partial) const;
    bool canScanFile() const;
    void scanShown(const std::vector<int>& fields, bool runsOnly,
                   const std::function<void(const RowRef&)>& visit,
                   const std::function<void(const RowRef&)>* alongside,
                   const std::function<void(qsizetype)>& counted = {}) const;

    // the view
    void resolveIndex();
    void bindFilter();
    Filter boundFilter(const QString& text) const;
    void rebuildView();
    void moveTo(int position) { m_view.moveTo(position); }
    void checkBrowseMode();
    void notifyMoved();
    void notifyViewChanged();
    void notifyState() { m_controls.tellState(); }

    // what this cursor shows when the rows change through any cursor over them
    void placeRow(Record* row);
    void rowAboutToChange(Record* row);
    void rowRemoved(Record* row);
    void rowsReset();
    void rowsReloaded(qint64 currentRowId, qint64 editRowId, int fallback);
    void rowsAppendedInBulk();
    void detachData();

    // master-detail
    void masterMoved(bool force = false);
    std::optional<QByteArray> masterKey() const;
    void showLink(); // the view anew for the link key, on its first row

    QString m_name;
    std::shared_ptr<TableData> m_data;
    TableFields m_fields;
    TableStorage m_storage;
    TableView m_view;
    EditBuffer m_edit;
    BoundControls m_controls;
    bool m_open = false;

    Table* m_master = nullptr;
    QString m_masterField;
    QString m_detailField;
    bool m_linkPending = false; // the master has not read its rows: the link waits for them
    std::vector<Table*> m_details;
};

// Changes a table's filter the way the program does everywhere: closing the table (which
// writes its changes), setting the filter and opening it again.
void refilter(Table& table, const QString& filter, bool on);

} // namespace store
