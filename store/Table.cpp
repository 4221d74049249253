// The table's cursor: its fields, order, filter and place, its link to a master, and what
// its bound controls hear.
#include "store/Table.h"

#include "store/Error.h"
#include "store/Record.h"
#include "store/TableData.h"

#include <algorithm>

namespace store {

// m_fields points into m_data, so m_data must stay declared before it in the class. The new cursor
// registers itself with the shared data, as clones do later.
Table::Table(const QString& name)
    : m_name(name), m_data(std::make_shared<TableData>()), m_fields(&m_data->fields) {
    m_data->cursors.push_back(this);
}

// Unlinking may rebuild this view from the shared rows, so it comes before detachData(). The
// details forget this table, or they would keep a pointer to it after it is gone; their views are
// not rebuilt here.
Table::~Table() {
    clearMasterSource();
    for (Table* detail : m_details) {
        detail->m_master = nullptr;
        detail->m_view.setLinked(false);
        detail->m_view.setLinkKey(std::nullopt);
    }
    detachData();
}

// Takes only this cursor off the list. The rows live on while another cursor shares m_data.
void Table::detachData() {
    if (m_data)
        std::erase(m_data->cursors, this);
}

Table::State Table::state() const {
    if (!m_open)
        return State::Inactive;
    switch (m_edit.mode()) {
    case EditBuffer::Mode::Edit:
        return State::Edit;
    case EditBuffer::Mode::Insert:
        return State::Insert;
    case EditBuffer::Mode::None:
        break;
    }
    return State::Browse;
}

// ---- fields

void Table::clearFieldDefs() {
    if (active())
        close();
    m_fields.clearDefs();
}

void Table::addFieldDef(const QString& name, FieldType type, int size) {
    m_fields.addDef(name, type, size);
}

const std::vector<FieldDef>& Table::fields() const {
    return m_data->fields;
}

void Table::addDisplayField(const QString& name, DisplayHandler handler) {
    m_fields.addDisplay(name, std::move(handler));
}

int Table::fieldCount() const {
    return m_fields.count();
}

QString Table::fieldName(int index) const {
    return m_fields.name(index);
}

int Table::fieldIndex(QStringView name) const {
    return m_fields.find(name);
}

// For callers that cannot go on without the field: throws where fieldIndex() would return -1.
int Table::requireField(QStringView name) const {
    const int index = m_fields.find(name);
    if (index < 0)
        throw Error(QStringLiteral("%1: Field '%2' not found").arg(m_name, name.toString()));
    return index;
}

bool Table::isDisplayField(int index) const {
    return m_fields.isDisplay(index);
}

const FieldDef& Table::fieldDef(int index) const {
    return m_fields.def(index);
}

QString Table::displayText(int index, const RowRef& row) const {
    return m_fields.displayText(index, row);
}

FieldRef Table::field(QStringView name) {
    return FieldRef(this, requireField(name));
}

// ---- order and filter

void Table::addIndex(const QString& name, const QString& fields) {
    m_view.order().addIndex(name, fields);
}

// An empty name means table order. An unknown name throws before the current order is touched.
void Table::setIndexName(const QString& name) {
    if (name.isEmpty()) {
        setIndexFieldNames({});
        return;
    }
    const std::optional<QString> fields = m_view.order().indexFields(name);
    if (!fields)
        throw Error(QStringLiteral("%1: Index '%2' not found").arg(m_name, name));
    setIndexFieldNames(*fields);
}

// A closed table only remembers the names. An open one resolves them to fields before the rebuild
// that sorts by them, and the cursor goes to the first row.
void Table::setIndexFieldNames(const QString& fields) {
    m_view.order().setFieldNames(fields);
    if (active()) {
        resolveIndex();
        rebuildView();
        moveTo(0);
        notifyViewChanged();
    }
}

void Table::resolveIndex() {
    m_view.order().resolve(*m_data, m_fields, m_name);
}

Filter Table::boundFilter(const QString& text) const {
    Filter filter = Filter::parse(text);
    filter.bind(m_data->fields, [this](QStringView n) { return fieldIndex(n); });
    return filter;
}

// Parsing comes first, so a malformed expression throws while the old filter is still in place.
// Field names are bound now only if the filter takes effect at once; otherwise setFiltered() or
// bindFilter() binds them later.
void Table::setFilter(const QString& expression) {
    Filter parsed = Filter::parse(expression);
    if (active() && filtered() && !parsed.isEmpty())
        parsed.bind(m_data->fields, [this](QStringView n) { return fieldIndex(n); });
    m_view.setFilter(expression, std::move(parsed));
    if (active() && filtered()) {
        checkBrowseMode();
        rebuildView();
        moveTo(0);
        notifyViewChanged();
    }
}

void Table::setFiltered(bool on) {
    if (filtered() == on)
        return;
    // The row being edited is posted under the old setting. The filter must be bound before it is
    // switched on, since setFilter() leaves it unbound while filtering is off.
    if (active()) {
        checkBrowseMode();
        if (on)
            m_view.setFilter(boundFilter(filter()));
    }
    m_view.setFiltered(on);
    if (active()) {
        rebuildView();
        moveTo(0);
        notifyViewChanged();
    }
}

// Parses the filter anew from its text, binding it to the present fields only when filtering is
// on.
void Table::bindFilter() {
    m_view.setFilter(filtered() ? boundFilter(filter()) : Filter::parse(filter()));
}

// Searches the rows already in the view, using its own bound copy of the filter, so it works with
// filtering off too. Without a match the cursor stays where it was.
bool Table::findFirst() {
    checkBrowseMode();
    ensureRows();
    const Filter filter = boundFilter(this->filter());
    const std::vector<Record*>& rows = m_view.rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (filter.matches(*rows[i])) {
            moveTo(int(i));
            notifyMoved();
            return true;
        }
    }
    return false;
}

// A field index of -1 tells the view that no master link applies. Changes of order, filter or link
// must be set before this call, as the view is built from them.
void Table::rebuildView() {
    if (active())
        m_view.rebuild(*m_data, m_master ? fieldIndex(m_detailField) : -1);
    else
        m_view.clearRows();
}

// ---- cursor

void Table::checkBrowseMode() {
    requireActive();
    if (editing())
        post();
}

void Table::first() {
    // A table that has not read its file's rows and shows none added here need not read them
    // to stand on its first row: once they are read, every cursor without a row stands there.
    if (!(m_data->deferred && m_view.rows().empty()))
        ensureRows();
    checkBrowseMode();
    moveTo(0);
    m_view.markBof();
    notifyMoved();
}

// Marks the end at once, unlike next(), which marks it only on a step past the last row. An empty
// view gives moveTo(-1), no row.
void Table::last() {
    ensureRows();
    checkBrowseMode();
    moveTo(int(m_view.rows().size()) - 1);
    m_view.markEof();
    notifyMoved();
}

// With three rows and the cursor at position 1, the first call moves to 2; the second finds 3 < 3
// false, stays on the last row and marks the end. That is what ends a loop on eof(). Controls are
// not told then, as the cursor has not moved.
void Table::next() {
    ensureRows();
    checkBrowseMode();
    if (m_view.position() + 1 < int(m_view.rows().size())) {
        moveTo(m_view.position() + 1);
        notifyMoved();
    } else {
        m_view.markEof();
    }
}

void Table::prior() {
    ensureRows();
    checkBrowseMode();
    if (m_view.position() > 0) {
        moveTo(m_view.position() - 1);
        notifyMoved();
    } else {
        m_view.markBof();
    }
}

// Though const, this and the queries below may read the table's file first, through ensureRows().
bool Table::eof() const {
    ensureRows();
    return m_view.eof();
}

bool Table::bof() const {
    ensureRows();
    return m_view.bof();
}

bool Table::isEmpty() const {
    ensureRows();
    return m_view.rows().empty();
}

int Table::recordCount() const {
    ensureRows();
    return int(m_view.rows().size());
}

int Table::recNo() const {
    ensureRows();
    return m_view.position() + 1;
}

// The pending edit is posted first, so recNo counts places in the view as it is after that post.
// It is 1-based: 1 becomes position 0.
void Table::setRecNo(int recNo) {
    ensureRows();
    checkBrowseMode();
    moveTo(recNo - 1);
    notifyMoved();
}

// While editing, this is the edit buffer, so readers see values not yet posted. Otherwise it is
// the view's own row, or null when there is none.
const Record* Table::currentRecord() const {
    if (m_edit.active())
        return &m_edit.record();
    if (!m_view.current()) // a row added here is current without the file's rows
        ensureRows();
    return m_view.current();
}

RowRef Table::current() const {
    return RowRef(this, currentRecord());
}

// Gives the row as the view holds it, not the edit buffer, unlike current(). An index out of range
// gives a RowRef that is not valid, rather than an error.
RowRef Table::rowAt(int viewIndex) const {
    ensureRows();
    const std::vector<Record*>& rows = m_view.rows();
    if (viewIndex < 0 || viewIndex >= int(rows.size()))
        return RowRef(this, nullptr);
    return RowRef(this, rows[size_t(viewIndex)]);
}

// ---- master-detail

void Table::setMasterSource(Table* master, const QString& masterField, const QString& detailField) {
    clearMasterSource();
    if (!master)
        return;
    m_master = master;
    m_masterField = masterField;
    m_detailField = detailField;
    m_view.setLinked(true);
    master->m_details.push_back(this);
    // Forced, because the new key may equal the one just cleared. A master without a current row
    // gives no key, which matches the empty link key, and an unforced call would leave all the
    // rows of the unlinked view showing.
    masterMoved(true);
}

// Does nothing without a master, so the destructor and the linking calls can use it freely. An
// open table then shows its rows without the link, from the first one.
void Table::clearMasterSource() {
    if (!m_master)
        return;
    std::erase(m_master->m_details, this);
    m_master = nullptr;
    m_view.setLinked(false);
    m_view.setLinkKey(std::nullopt);
    m_linkPending = false;
    if (active()) {
        rebuildView();
        moveTo(0);
        notifyViewChanged();
    }
}

// No key results when the master is closed or has no current row, or when the field is unknown or
// is a display field, which stores nothing. An empty text is still a key. The bytes are copied so
// that the key does not depend on the master's row staying alive.
std::optional<QByteArray> Table::masterKey() const {
    if (!m_master || !m_master->active())
        return std::nullopt;
    const Record* row = m_master->currentRecord();
    const int field = m_master->fieldIndex(m_masterField);
    if (!row || field < 0 || m_master->isDisplayField(field))
        return std::nullopt;
    return row->raw(field).toByteArray();
}

void Table::showLink() {
    if (!active())
        return;
    // An edit in progress in the detail is dropped here, not posted, when the link key changes.
    if (editing())
        cancel();
    rebuildView();
    moveTo(0);
    notifyViewChanged();
}

void Table::masterMoved(bool force) {
    // A master that has not read its rows stands on none yet: its details wait for it to read
    // them until one of them is looked at, rather than reading it now.
    const bool masterUnread = m_master && m_master->active() && m_master->m_data->deferred &&
                              !m_master->m_view.current() && !m_master->m_edit.active();
    if (masterUnread) {
        // The first notice from an unread master clears the key and rebuilds once; later ones
        // return early until the master has rows or the call is forced.
        const bool wasPending = m_linkPending;
        m_linkPending = true;
        if (wasPending && !force)
            return;
        m_view.setLinkKey(std::nullopt);
        showLink();
        return;
    }
    m_linkPending = false;
    std::optional<QByteArray> key = masterKey();
    // If the master moves between two rows with the same key, the detail keeps its view, its
    // cursor and any edit in progress.
    if (!force && key == m_view.linkKey())
        return;
    m_view.setLinkKey(std::move(key));
    showLink();
}

// ---- clones and bound controls

void Table::cloneCursor(Table& source) {
    if (active())
        close();
    clearMasterSource();
    // Must come before m_data is replaced: the old data would otherwise keep a pointer to this
    // cursor.
    detachData();
    m_data = source.m_data;
    m_data->cursors.push_back(this);
    m_storage.setFileName({});
    m_storage.setDealerTable(source.m_storage.dealerTable()); // reads where the source does
    // The clone shares the rows but not the source's order or filter: it starts in table order,
    // unfiltered.
    m_view.order().setFieldNames({});
    m_view.setFilter(QString(), Filter());
    m_view.setFiltered(false);
    m_fields.defsUsed();
    // The fields must point at the shared data now, as the old data may have been freed when
    // m_data was replaced.
    m_fields.attach(&m_data->fields);
    if (source.active())
        activate();
}

void Table::notifyViewChanged() {
    m_controls.tellViewChanged();
    notifyMoved();
}

// Moves travel down the chain: a detail whose key changes rebuilds its view and, through
// notifyViewChanged(), tells its own details. The chain stops at a detail whose key stays the
// same.
void Table::notifyMoved() {
    m_controls.tellMoved();
    for (Table* detail : m_details)
        detail->masterMoved();
}

// On a closed table the two setters only store their values, so the view is not rebuilt for each
// of them.
void refilter(Table& table, const QString& filter, bool on) {
    table.close();
    table.setFilter(filter);
    table.setFiltered(on);
    table.open();
}

} // namespace store
