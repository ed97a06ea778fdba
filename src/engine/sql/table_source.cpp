#include "engine/sql/table_source.h"

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/dictionary_table_access.h"
#include "engine/sql/structure_generations.h"

namespace engine {

namespace {

// How many records a scan reads per statement: SQL scans read tables from end to end.
constexpr size_t kScanReadAhead = 64;

// A cursor on the table; a dictionary table gets what its dictionary gives now.
std::unique_ptr<TableCursor> OpenCursor(const std::string& name, const std::string& path,
                                        AdsHandle dictionary, const CursorOptions& options) {
  std::optional<DictionaryTableAccess> access;
  if (dictionary != 0) access = FindDictionaryTable(*FindConnection(dictionary), name);
  auto cursor = std::make_unique<TableCursor>(access ? access->path : path, name, options);
  if (access) AttachDictionaryTable(*cursor, *access);
  cursor->SetReadAhead(kScanReadAhead);
  return cursor;
}

bool SameFields(const RecordLayout& a, const RecordLayout& b) {
  if (a.FieldCount() != b.FieldCount()) return false;
  for (size_t i = 0; i < a.FieldCount(); ++i) {
    const FieldDescriptor& x = a.Field(i);
    const FieldDescriptor& y = b.Field(i);
    if (x.name != y.name || x.type != y.type || x.length != y.length || x.decimals != y.decimals) {
      return false;
    }
  }
  return true;
}

}  // namespace

TableSource::TableSource(std::string name, std::string path, AdsHandle dictionary,
                         CursorOptions options)
    : TableSource(name, path, dictionary, options, OpenCursor(name, path, dictionary, options)) {}

TableSource::TableSource(std::string name, std::string path, AdsHandle dictionary,
                         CursorOptions options, std::unique_ptr<TableCursor> first)
    : name_(std::move(name)),
      path_(std::move(path)),
      dictionary_(dictionary),
      options_(std::move(options)),
      generation_(StructureGeneration(path_)),
      layout_(first->Layout()) {
  idle_.push_back(std::move(first));
}

std::unique_ptr<TableCursor> TableSource::Open() const {
  auto cursor = OpenCursor(name_, path_, dictionary_, options_);
  if (!SameFields(cursor->Layout(), layout_)) {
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
  try {
    cursor->Cancel();
  } catch (const EngineError&) {
    // Nothing was pending: the usual case.
  }
  if (IsCurrent()) idle_.push_back(std::move(cursor));
}

void TableSource::ReleaseIdle() {
  std::erase_if(idle_, [](const std::unique_ptr<TableCursor>& cursor) {
    return !cursor->HasTransactionLocks();
  });
}

bool TableSource::IsCurrent() const {
  return !retired_ && generation_ == StructureGeneration(path_);
}

}  // namespace engine
