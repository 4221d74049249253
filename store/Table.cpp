#include "store/Table.h"

#include "store/EditBuffer.h"
#include "store/Error.h"
#include "store/FileNames.h"
#include "store/Record.h"
#include "store/TableData.h"
#include "store/TableFile.h"

#include <QFileInfo>
#include <algorithm>
#include <string>
#include <string_view>

namespace store {
namespace {

bool samePath(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

QStringList splitFields(const QString& fields) {
    QStringList names;
    for (const QString& part : fields.split(u';', Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

} // namespace

Table::Table(const QString& name, QObject* parent)
    : QObject(parent), m_name(name), m_data(std::make_shared<TableData>()) {
    m_data->cursors.push_back(this);
}

Table::~Table() {
    clearMasterSource();
    for (Table* detail : m_details) {
        detail->m_master = nullptr;
        detail->m_linkKey.reset();
    }
    detachData();
}

void Table::detachData() {
    if (m_data)
        std::erase(m_data->cursors, this);
}

// ---- fields

void Table::clearFieldDefs() {
    if (active())
        close();
    m_pendingDefs.clear();
    m_defsPending = true;
}

void Table::addFieldDef(const QString& name, FieldType type, int size) {
    m_pendingDefs.push_back({name, type, size});
    m_defsPending = true;
}

const std::vector<FieldDef>& Table::fields() const {
    return m_data->fields;
}

void Table::addDisplayField(const QString& name, DisplayHandler handler) {
    m_display.push_back({name, std::move(handler)});
    rebuildLookup();
}

int Table::fieldCount() const {
    return int(m_data->fields.size() + m_display.size());
}

QString Table::fieldName(int index) const {
    const int stored = int(m_data->fields.size());
    if (index >= 0 && index < stored)
        return m_data->fields[size_t(index)].name;
    if (index >= stored && index < fieldCount())
        return m_display[size_t(index - stored)].name;
    return {};
}

int Table::fieldIndex(QStringView name) const {
    return m_lookup.find(name);
}

int Table::requireField(QStringView name) const {
    const int index = m_lookup.find(name);
    if (index < 0)
        throw Error(QStringLiteral("%1: Field '%2' not found").arg(m_name, name.toString()));
    return index;
}

bool Table::isDisplayField(int index) const {
    return index >= int(m_data->fields.size());
}

const FieldDef& Table::fieldDef(int index) const {
    static const FieldDef displayDef{QString(), FieldType::Text, 0};
    if (index >= 0 && index < int(m_data->fields.size()))
        return m_data->fields[size_t(index)];
    return displayDef;
}

void Table::rebuildLookup() {
    m_lookup.clear();
    int index = 0;
    for (const FieldDef& f : m_data->fields)
        m_lookup.add(f.name, index++);
    for (const DisplayField& d : m_display)
        m_lookup.add(d.name, index++);
}

QString Table::displayText(int index, const RowRef& row) const {
    const int displayIndex = index - int(m_data->fields.size());
    if (displayIndex < 0 || displayIndex >= int(m_display.size()))
        return {};
    return m_display[size_t(displayIndex)].handler(row);
}

// ---- indexes

void Table::addIndex(const QString& name, const QString& fields) {
    m_indexes.push_back({name, fields});
}

void Table::setIndexName(const QString& name) {
    if (name.isEmpty()) {
        setIndexFieldNames({});
        return;
    }
    for (const NamedIndex& index : m_indexes) {
        if (index.name.compare(name, Qt::CaseInsensitive) == 0) {
            setIndexFieldNames(index.fields);
            return;
        }
    }
    throw Error(QStringLiteral("%1: Index '%2' not found").arg(m_name, name));
}

void Table::setIndexFieldNames(const QString& fields) {
    m_indexFieldNames = fields;
    if (active()) {
        resolveIndex();
        rebuildView();
        moveTo(0);
        notifyViewChanged();
    }
}

void Table::resolveIndex() {
    m_indexFields.clear();
    for (const QString& name : splitFields(m_indexFieldNames)) {
        const int index = fieldIndex(name);
        if (index < 0 || isDisplayField(index))
            throw Error(QStringLiteral("%1: Index field '%2' not found").arg(m_name, name));
        m_indexFields.push_back(index);
    }
    m_ordered.clear();
    m_ordered.reserve(m_data->rows.size());
    for (const auto& row : m_data->rows)
        m_ordered.push_back(row.get());
    if (!m_indexFields.empty() && !sortByKeys())
        std::sort(m_ordered.begin(), m_ordered.end(),
                  [this](const Record* a, const Record* b) { return orderLess(a, b); });
}

// Sorts a large table on text fields by one flat key per row: each index field's bytes
// followed by a zero byte, then the row's seq. The keys sit side by side in memory, which
// makes the sort several times quicker than comparing the rows themselves. Gives up (false)
// where that key would not order as orderLess() does.
bool Table::sortByKeys() {
    for (int field : m_indexFields) {
        if (m_data->fields[size_t(field)].type != FieldType::Text)
            return false;
    }
    struct Key {
        quint32 offset;
        quint32 length;
        Record* row;
    };
    std::string buffer;
    buffer.reserve(m_ordered.size() * 48);
    std::vector<Key> keys;
    keys.reserve(m_ordered.size());
    for (Record* row : m_ordered) {
        const size_t offset = buffer.size();
        for (int field : m_indexFields) {
            const QByteArrayView v = row->raw(field);
            if (v.contains('\0'))
                return false;
            buffer.append(v.data(), size_t(v.size()));
            buffer.push_back('\0');
        }
        for (int shift = 56; shift >= 0; shift -= 8)
            buffer.push_back(char((row->seq >> shift) & 0xff));
        keys.push_back({quint32(offset), quint32(buffer.size() - offset), row});
    }
    const char* base = buffer.data();
    std::sort(keys.begin(), keys.end(), [base](const Key& a, const Key& b) {
        return std::string_view(base + a.offset, a.length) <
               std::string_view(base + b.offset, b.length);
    });
    for (size_t i = 0; i < keys.size(); ++i)
        m_ordered[i] = keys[i].row;
    return true;
}

// ---- files and lifecycle

void Table::setFileName(const QString& path) {
    m_fileName = path;
}

void Table::createDataSet() {
    if (active())
        close();
    std::vector<FieldDef> defs = m_defsPending ? m_pendingDefs : m_data->fields;
    m_data->replace(std::move(defs), {});
    m_data->baselinePath.clear();
    m_data->baselineGeneration = 0;
    m_data->structureChanged = true;
    m_defsPending = false;
    for (Table* cursor : m_data->cursors)
        cursor->rowsReset();
    activate();
}

void Table::open() {
    if (active())
        return;
    if (!m_fileName.isEmpty()) {
        const QString path = files::resolve(m_fileName);
        const bool fromThisFile = samePath(m_data->baselinePath, path);
        if (QFileInfo(path).isFile()) {
            const bool upToDate = m_data->hasRows && fromThisFile && !m_data->hasChanges() &&
                                  m_data->baselineGeneration != 0 &&
                                  tablefile::generation(path) == m_data->baselineGeneration;
            if (!upToDate)
                loadFrom(path);
        } else if (!m_data->hasRows || fromThisFile) {
            throw Error(QStringLiteral("Cannot open \"%1\": the file does not exist").arg(path));
        }
    } else if (!m_data->hasRows) {
        throw Error(
            QStringLiteral("%1: the table has neither a file nor a created data set").arg(m_name));
    }
    activate();
}

void Table::loadFrom(const QString& path) {
    tablefile::Loaded loaded = tablefile::load(path);
    m_data->replace(std::move(loaded.fields), std::move(loaded.rows));
    m_data->baselinePath = path;
    m_data->baselineGeneration = loaded.generation;
    m_defsPending = false;
    for (Table* cursor : m_data->cursors)
        cursor->rowsReset();
}

void Table::activate() {
    rebuildLookup();
    resolveIndex();
    bindFilter();
    m_state = State::Browse;
    rebuildView();
    m_current = nullptr;
    moveTo(0);
    notifyState();
    notifyViewChanged();
}

void Table::close() {
    if (!active())
        return;
    if (editing())
        cancel();
    if (!m_fileName.isEmpty()) {
        const QString path = files::resolve(m_fileName);
        if (m_data->hasChanges() || !QFileInfo::exists(path))
            writeOwnFile(path); // a failed write throws and leaves the table open
    }
    m_state = State::Inactive;
    m_view.clear();
    m_ordered.clear();
    m_current = nullptr;
    m_pos = -1;
    m_eof = m_bof = true;
    ++m_viewVersion;
    notifyState();
    notifyViewChanged();
}

void Table::writeOwnFile(const QString& path) {
    const bool incremental = samePath(m_data->baselinePath, path) && !m_data->structureChanged &&
                             m_data->baselineGeneration != 0;
    const tablefile::Changes changes{m_data->baselineGeneration, &m_data->deletedRowIds,
                                     &m_data->dirtyRows};
    const tablefile::WriteResult result =
        tablefile::write(path, m_data->fields, m_data->rows, incremental ? &changes : nullptr);
    for (const auto& [row, rowId] : result.rowIds)
        row->rowId = rowId;
    m_data->clearChanges();
    m_data->baselinePath = path;
    m_data->baselineGeneration = result.generation;
}

void Table::saveToFile(const QString& path) {
    const QString target = files::resolve(path.isEmpty() ? m_fileName : path);
    if (target.isEmpty())
        throw Error(QStringLiteral("%1: no file name to save to").arg(m_name));
    if (!m_data->hasRows)
        throw Error(QStringLiteral("%1: the table has no data to save").arg(m_name));
    if (editing())
        post();
    if (!m_fileName.isEmpty() && samePath(target, files::resolve(m_fileName)))
        writeOwnFile(target);
    else
        tablefile::write(target, m_data->fields, m_data->rows, nullptr);
}

bool Table::hasChanges() const {
    return m_data->hasChanges();
}

void Table::requireActive() const {
    if (!active())
        throw Error(
            QStringLiteral("%1: Cannot perform this operation on a closed table").arg(m_name));
}

// ---- clones

void Table::cloneCursor(Table& source) {
    if (active())
        close();
    clearMasterSource();
    detachData();
    m_data = source.m_data;
    m_data->cursors.push_back(this);
    m_fileName.clear();
    m_indexFieldNames.clear();
    m_filterText.clear();
    m_filter = Filter();
    m_filtered = false;
    m_defsPending = false;
    rebuildLookup();
    if (source.active())
        activate();
}

// ---- bound controls

void Table::disableControls() {
    ++m_disabled;
}

void Table::enableControls() {
    if (m_disabled == 0)
        return;
    if (--m_disabled == 0) {
        m_pendingView = m_pendingMove = false;
        emit viewChanged();
        emit currentChanged();
    }
}

void Table::notifyState() {
    emit stateChanged();
}

void Table::notifyViewChanged() {
    if (m_disabled > 0)
        m_pendingView = true;
    else
        emit viewChanged();
    notifyMoved();
}

void Table::notifyMoved() {
    if (m_disabled > 0)
        m_pendingMove = true;
    else
        emit currentChanged();
    for (Table* detail : m_details)
        detail->masterMoved();
}

} // namespace store
