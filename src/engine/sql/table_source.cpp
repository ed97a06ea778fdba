/*
 * Lends out cursors on one table to SQL statements and keeps the fields and single-field indexes
 * the table had when it was declared. The first cursor, opened once by the public constructor,
 * sets the layout and the column-to-tag map and then waits as the first idle cursor. Acquire
 * reuses an idle cursor or opens a new one, and Release takes it back only while the source is
 * current. The structure generation read at construction decides whether the source is current,
 * and Open also checks each new cursor's fields against the declared ones.
 */
#include "engine/sql/table_source.h"

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/dictionary_table_access.h"
#include "engine/index/cursor_indexes.h"
#include "engine/index/index_order.h"
#include "engine/sql/structure_generations.h"

namespace engine {

namespace {

// How many records a scan reads per statement: SQL scans read tables from end to end.
constexpr size_t kScanReadAhead = 64;

// A cursor on the table; a dictionary table gets what its dictionary gives now.
std::unique_ptr<TableCursor> OpenCursor(const std::string& name, const std::string& path,
                                        AdsHandle dictionary, const CursorOptions& options) {
  std::optional<DictionaryTableAccess> access;
  // With a dictionary, the table is looked up anew on every open, and the path it gives replaces
  // `path`.
  if (dictionary != 0) access = FindDictionaryTable(*FindConnection(dictionary), name);
  auto cursor = std::make_unique<TableCursor>(access ? access->path : path, name, options);
  if (access) AttachDictionaryTable(*cursor, *access);
  cursor->SetReadAhead(kScanReadAhead);
  return cursor;
}

// Only spaces are removed, so " city " matches the field city, but a tab or other blank around the
// name does not.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  return text;
}

// For each field, the first tag whose key is that field alone and that orders every record
// ascending.
std::vector<std::optional<std::string>> ColumnIndexes(TableCursor& cursor) {
  const RecordLayout& layout = cursor.Layout();
  std::vector<std::optional<std::string>> indexes(layout.FieldCount());
  for (const std::shared_ptr<IndexOrder>& order : cursor.Indexes().Orders()) {
    const IndexTag& tag = order->Tag();
    // Orders with a condition, descending orders and orders for which KeepsFirstOfEachKey holds
    // cannot be read as every record in ascending key order, so they are never offered for
    // lookups.
    if (tag.HasCondition() || tag.IsDescending() || order->KeepsFirstOfEachKey()) continue;
    const std::optional<size_t> field = layout.FindField(Trimmed(tag.Definition().expression));
    // The first tag found wins: if tags A and then B both key on field 2 alone, field 2 maps to A.
    if (field && !indexes[*field]) indexes[*field] = tag.Name();
  }
  return indexes;
}

}  // namespace

TableSource::TableSource(std::string name, std::string path, AdsHandle dictionary,
                         CursorOptions options)
    : TableSource(name, path, dictionary, options, OpenCursor(name, path, dictionary, options)) {}

// The cursor is passed in already open so that layout_ and column_indexes_ come from the same
// cursor before it is parked in idle_.
TableSource::TableSource(std::string name, std::string path, AdsHandle dictionary,
                         CursorOptions options, std::unique_ptr<TableCursor> first)
    : name_(std::move(name)),
      path_(std::move(path)),
      dictionary_(dictionary),
      options_(std::move(options)),
      generation_(StructureGeneration(path_)),
      layout_(first->Layout()),
      column_indexes_(ColumnIndexes(*first)) {
  idle_.push_back(std::move(first));
}

const std::string* TableSource::IndexOf(size_t column) const {
  // A column past the end is treated like a column without an index.
  if (column >= column_indexes_.size() || !column_indexes_[column]) return nullptr;
  return &*column_indexes_[column];
}

void TableSource::ReloadIndexes() {
  // Acquire fails with ADS_E_SQL_PREPARE_AGAIN on a stale source, so a stale source cannot be
  // reloaded.
  std::unique_ptr<TableCursor> cursor = Acquire();
  column_indexes_ = ColumnIndexes(*cursor);
  Release(std::move(cursor));
}

std::unique_ptr<TableCursor> TableSource::Open() const {
  auto cursor = OpenCursor(name_, path_, dictionary_, options_);
  // A dictionary can hand out a different file by now, so fields are compared on every open, not
  // only when the generation changes.
  if (!cursor->Layout().HasSameFields(layout_)) {
    Fail(ADS_E_SQL_PREPARE_AGAIN, "the fields of table " + name_ + " have changed");
  }
  return cursor;
}

std::unique_ptr<TableCursor> TableSource::Acquire() {
  if (!IsCurrent()) Fail(ADS_E_SQL_PREPARE_AGAIN, "table " + name_ + " has changed");
  if (idle_.empty()) return Open();
  std::unique_ptr<TableCursor> cursor = std::move(idle_.back());
  idle_.pop_back();
  return cursor;
}

void TableSource::Release(std::unique_ptr<TableCursor> cursor) {
  // A cursor returned to a stale or retired source is not kept, and it is destroyed when `cursor`
  // goes out of scope.
  if (IsCurrent()) idle_.push_back(std::move(cursor));
}

void TableSource::ReleaseIdle() {
  // Cursors holding locks of the connection's transaction stay in idle_, and the rest are
  // destroyed.
  std::erase_if(idle_, [](const std::unique_ptr<TableCursor>& cursor) {
    return !cursor->HasTransactionLocks();
  });
}

bool TableSource::IsCurrent() const {
  return !retired_ && generation_ == StructureGeneration(path_);
}

}  // namespace engine
