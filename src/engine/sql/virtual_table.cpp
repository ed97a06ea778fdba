#include "engine/sql/virtual_table.h"

#include <charconv>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/index/cursor_indexes.h"
#include "engine/index/index_order.h"
#include "engine/index/key_range.h"
#include "engine/sql/sql_field_values.h"
#include "engine/sql/sql_session.h"
#include "engine/sql/sql_types.h"

namespace engine {

namespace {

// How xFilter finds the rows (the low bits of idxNum): every record in record-number order, the
// record of a record number, or the records an index admits for an equality or a range on a
// column (idxNum >> kColumnShift). For a range, kHasLower and kHasUpper tell which bounds
// argv holds, lower first. SQLite checks every condition again on the rows found, so an index
// only has to admit every row that can match.
enum ScanPlan { kFullScan = 0, kRecordNumber = 1, kIndexEqual = 2, kIndexRange = 3 };
constexpr int kPlanMask = 0x3;
constexpr int kHasLower = 0x4;
constexpr int kHasUpper = 0x8;
constexpr int kColumnShift = 4;

struct EngineVtab : sqlite3_vtab {
  EngineVtab(SqlSession& owner, std::shared_ptr<TableSource> table)
      : sqlite3_vtab{}, session(owner), source(std::move(table)) {}
  SqlSession& session;
  std::shared_ptr<TableSource> source;
};

struct EngineVtabCursor : sqlite3_vtab_cursor {
  EngineVtabCursor() : sqlite3_vtab_cursor{} {}
  std::unique_ptr<TableCursor> cursor;
  bool eof = true;
  // The records to visit when an index or a record number chose them, in ascending order;
  // nothing for a walk through the whole table.
  std::optional<std::vector<int64_t>> chosen;
  size_t next = 0;  // the place in `chosen` of the record to visit next
  std::string scratch;
};

EngineVtab& VtabOf(sqlite3_vtab* vtab) {
  return *static_cast<EngineVtab*>(vtab);
}

EngineVtabCursor& CursorOf(sqlite3_vtab_cursor* cursor) {
  return *static_cast<EngineVtabCursor*>(cursor);
}

// Runs body; an exception becomes the vtab's error message, the session's kept failure and an
// SQLite error code.
template <typename Body>
int Guarded(sqlite3_vtab* vtab, SqlSession& session, Body&& body) {
  try {
    body();
    return SQLITE_OK;
  } catch (const std::bad_alloc&) {
    return SQLITE_NOMEM;
  } catch (const std::exception& error) {
    session.NoteFailure(std::current_exception());
    if (vtab != nullptr) {
      sqlite3_free(vtab->zErrMsg);
      vtab->zErrMsg = sqlite3_mprintf("%s", error.what());
    }
    return SQLITE_ERROR;
  }
}

std::string Quoted(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

std::string SchemaOf(const RecordLayout& layout) {
  std::string schema = "CREATE TABLE x(";
  for (size_t i = 0; i < layout.FieldCount(); ++i) {
    const FieldDescriptor& field = layout.Field(i);
    if (i > 0) schema += ", ";
    schema += Quoted(field.name) + " " + DeclaredSqlType(field);
    if (field.type == kCaseInsensitiveStringField) schema += " COLLATE NOCASE";
  }
  return schema + ")";
}

int Connect(sqlite3* db, void* clientData, int argc, const char* const* argv, sqlite3_vtab** result,
            char** error) {
  auto& session = *static_cast<SqlSession*>(clientData);
  int64_t id = 0;
  const std::string_view argument = argc > 3 ? argv[3] : "";
  std::from_chars(argument.data(), argument.data() + argument.size(), id);
  std::shared_ptr<TableSource> source = session.SourceById(id);
  if (source == nullptr) {
    *error = sqlite3_mprintf("no engine table with id %s", std::string(argument).c_str());
    return SQLITE_ERROR;
  }
  const int status = sqlite3_declare_vtab(db, SchemaOf(source->Layout()).c_str());
  if (status != SQLITE_OK) return status;
  *result = new (std::nothrow) EngineVtab(session, std::move(source));
  return *result == nullptr ? SQLITE_NOMEM : SQLITE_OK;
}

int Disconnect(sqlite3_vtab* vtab) {
  delete &VtabOf(vtab);
  return SQLITE_OK;
}

bool IsLowerBound(unsigned char op) {
  return op == SQLITE_INDEX_CONSTRAINT_GT || op == SQLITE_INDEX_CONSTRAINT_GE;
}

bool IsUpperBound(unsigned char op) {
  return op == SQLITE_INDEX_CONSTRAINT_LT || op == SQLITE_INDEX_CONSTRAINT_LE;
}

// Plans an equality on the record number.
bool PlanRecordNumber(sqlite3_index_info* info) {
  for (int i = 0; i < info->nConstraint; ++i) {
    const auto& constraint = info->aConstraint[i];
    if (!constraint.usable || constraint.iColumn != -1 ||
        constraint.op != SQLITE_INDEX_CONSTRAINT_EQ) {
      continue;
    }
    info->aConstraintUsage[i].argvIndex = 1;
    info->aConstraintUsage[i].omit = 1;
    info->idxNum = kRecordNumber;
    info->estimatedCost = 1;
    info->estimatedRows = 1;
    info->idxFlags = SQLITE_INDEX_SCAN_UNIQUE;
    return true;
  }
  return false;
}

// Plans an equality on an indexed column.
bool PlanIndexEqual(const TableSource& source, sqlite3_index_info* info) {
  for (int i = 0; i < info->nConstraint; ++i) {
    const auto& constraint = info->aConstraint[i];
    if (!constraint.usable || constraint.iColumn < 0 ||
        constraint.op != SQLITE_INDEX_CONSTRAINT_EQ ||
        source.IndexOf(static_cast<size_t>(constraint.iColumn)) == nullptr) {
      continue;
    }
    info->aConstraintUsage[i].argvIndex = 1;
    info->idxNum = kIndexEqual | (constraint.iColumn << kColumnShift);
    info->estimatedCost = 10;
    info->estimatedRows = 10;
    return true;
  }
  return false;
}

// Plans a range on an indexed column: its lower and upper bounds, one of each at most.
bool PlanIndexRange(const TableSource& source, sqlite3_index_info* info) {
  for (int i = 0; i < info->nConstraint; ++i) {
    const auto& constraint = info->aConstraint[i];
    if (!constraint.usable || constraint.iColumn < 0 ||
        !(IsLowerBound(constraint.op) || IsUpperBound(constraint.op)) ||
        source.IndexOf(static_cast<size_t>(constraint.iColumn)) == nullptr) {
      continue;
    }
    const int column = constraint.iColumn;
    int lower = -1;
    int upper = -1;
    for (int j = 0; j < info->nConstraint; ++j) {
      const auto& bound = info->aConstraint[j];
      if (!bound.usable || bound.iColumn != column) continue;
      if (lower < 0 && IsLowerBound(bound.op)) lower = j;
      if (upper < 0 && IsUpperBound(bound.op)) upper = j;
    }
    int argument = 0;
    int flags = 0;
    if (lower >= 0) {
      info->aConstraintUsage[lower].argvIndex = ++argument;
      flags |= kHasLower;
    }
    if (upper >= 0) {
      info->aConstraintUsage[upper].argvIndex = ++argument;
      flags |= kHasUpper;
    }
    info->idxNum = kIndexRange | flags | (column << kColumnShift);
    info->estimatedCost = argument == 2 ? 1e3 : 1e5;
    info->estimatedRows = argument == 2 ? 1000 : 100000;
    return true;
  }
  return false;
}

int BestIndex(sqlite3_vtab* vtab, sqlite3_index_info* info) {
  const TableSource& source = *VtabOf(vtab).source;
  if (PlanRecordNumber(info) || PlanIndexEqual(source, info) || PlanIndexRange(source, info)) {
    return SQLITE_OK;
  }
  info->idxNum = kFullScan;
  info->estimatedCost = 1e6;
  info->estimatedRows = 1000000;
  return SQLITE_OK;
}

int Open(sqlite3_vtab* vtab, sqlite3_vtab_cursor** result) {
  auto scan = std::make_unique<EngineVtabCursor>();
  EngineVtab& table = VtabOf(vtab);
  const int status = Guarded(vtab, table.session, [&] {
    scan->cursor = table.source->Acquire();
    if (ReadSnapshot* snapshot = table.session.Snapshot()) snapshot->Join(scan->cursor->File());
  });
  if (status != SQLITE_OK) return status;
  *result = scan.release();
  return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* cursor) {
  EngineVtabCursor* scan = &CursorOf(cursor);
  EngineVtab& table = VtabOf(cursor->pVtab);
  if (scan->cursor != nullptr) table.source->Release(std::move(scan->cursor));
  delete scan;
  return SQLITE_OK;
}

SqlValue ValueOf(sqlite3_value* value);

// Moves to the next chosen record that the cursor shows (hidden deleted records are skipped).
void VisitNextChosen(EngineVtabCursor& scan) {
  const std::vector<int64_t>& chosen = *scan.chosen;
  while (scan.next < chosen.size()) {
    try {
      scan.cursor->GotoRecord(chosen[scan.next++]);
      scan.eof = false;
      return;
    } catch (const EngineError& error) {
      if (error.Code() != ADS_E_INVALID_RECORD_NUMBER) throw;
    }
  }
  scan.eof = true;
}

std::vector<int64_t> ChosenRecordNumber(sqlite3_value* value) {
  if (sqlite3_value_numeric_type(value) != SQLITE_INTEGER) return {};
  return {sqlite3_value_int64(value)};
}

// The stored key of `value` for the column of `order`'s key, or nothing when the value is no
// value of the column (no record can then have a key for it, but SQLite decides).
std::optional<std::string> KeyOf(IndexOrder& order, size_t column, const FieldDescriptor& field,
                                 sqlite3_value* value) {
  const SqlValue sql = ValueOf(value);
  if (IsNull(sql)) return std::nullopt;
  try {
    order.Key().Init();
    order.Key().SetText(column, EngineFieldText(field, sql));
    return order.Key().Build(order.Tag(), order.Evaluator());
  } catch (const EngineError&) {
    return std::nullopt;
  }
}

// The records the column's index admits for the plan's bounds; nothing when the index cannot
// tell (it is gone, or a bound is no value of the column).
std::optional<std::vector<int64_t>> ChosenByIndex(TableSource& source, TableCursor& cursor,
                                                  int plan, sqlite3_value** argv) {
  const auto column = static_cast<size_t>(plan >> kColumnShift);
  const std::string* tag = source.IndexOf(column);
  std::shared_ptr<IndexOrder> order = tag ? cursor.Indexes().Find(*tag) : nullptr;
  if (order == nullptr) return std::nullopt;
  const FieldDescriptor& field = cursor.Layout().Field(column);
  KeyRange range;
  int argument = 0;
  if ((plan & kPlanMask) == kIndexEqual) {
    const std::optional<std::string> key = KeyOf(*order, column, field, argv[argument]);
    if (!key) return std::nullopt;
    range.RequirePrefix(*key);
  }
  if ((plan & kPlanMask) == kIndexRange && (plan & kHasLower) != 0) {
    const std::optional<std::string> key = KeyOf(*order, column, field, argv[argument++]);
    if (!key) return std::nullopt;
    range.RaiseLower(*key);
  }
  if ((plan & kPlanMask) == kIndexRange && (plan & kHasUpper) != 0) {
    const std::optional<std::string> key = KeyOf(*order, column, field, argv[argument]);
    if (!key) return std::nullopt;
    range.LowerUpper(*key);
  }
  return order->RecordsIn(range);
}

int Filter(sqlite3_vtab_cursor* cursor, int plan, const char*, int, sqlite3_value** argv) {
  EngineVtabCursor& scan = CursorOf(cursor);
  EngineVtab& table = VtabOf(cursor->pVtab);
  return Guarded(cursor->pVtab, table.session, [&] {
    scan.next = 0;
    switch (plan & kPlanMask) {
      case kRecordNumber:
        scan.chosen = ChosenRecordNumber(argv[0]);
        break;
      case kIndexEqual:
      case kIndexRange:
        scan.chosen = ChosenByIndex(*table.source, *scan.cursor, plan, argv);
        break;
      default:
        scan.chosen.reset();
        break;
    }
    if (scan.chosen) {
      VisitNextChosen(scan);
      return;
    }
    scan.cursor->GotoTop();
    scan.eof = scan.cursor->AtEof();
  });
}

int Next(sqlite3_vtab_cursor* cursor) {
  EngineVtabCursor& scan = CursorOf(cursor);
  return Guarded(cursor->pVtab, VtabOf(cursor->pVtab).session, [&] {
    if (scan.chosen) {
      VisitNextChosen(scan);
      return;
    }
    scan.cursor->Skip(1);
    scan.eof = scan.cursor->AtEof();
  });
}

int Eof(sqlite3_vtab_cursor* cursor) {
  return CursorOf(cursor).eof ? 1 : 0;
}

void ResultValue(sqlite3_context* context, const SqlValue& value) {
  struct Visitor {
    sqlite3_context* context;
    void operator()(std::monostate) const { sqlite3_result_null(context); }
    void operator()(int64_t number) const { sqlite3_result_int64(context, number); }
    void operator()(double number) const { sqlite3_result_double(context, number); }
    void operator()(const std::string& text) const {
      sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    void operator()(const SqlBytes& bytes) const {
      sqlite3_result_blob64(context, bytes.bytes.data(), bytes.bytes.size(), SQLITE_TRANSIENT);
    }
  };
  std::visit(Visitor{context}, value);
}

int Column(sqlite3_vtab_cursor* cursor, sqlite3_context* context, int column) {
  EngineVtabCursor& scan = CursorOf(cursor);
  // An UPDATE asks for columns it does not change only to pass them back: skip reading them.
  if (sqlite3_vtab_nochange(context)) return SQLITE_OK;
  const int status = Guarded(cursor->pVtab, VtabOf(cursor->pVtab).session, [&] {
    const auto index = static_cast<size_t>(column);
    const InPlaceValue value = ReadInPlace(*scan.cursor, index);
    switch (value.kind) {
      case InPlaceValue::kInteger:
        sqlite3_result_int64(context, value.integer);
        return;
      case InPlaceValue::kReal:
        sqlite3_result_double(context, value.real);
        return;
      case InPlaceValue::kText:
        sqlite3_result_text64(context, value.text.data(), value.text.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8);
        return;
      case InPlaceValue::kNone:
        break;
    }
    ResultValue(context, ReadSqlFieldValue(*scan.cursor, index, scan.scratch));
  });
  if (status != SQLITE_OK) sqlite3_result_error_code(context, status);
  return status;
}

int Rowid(sqlite3_vtab_cursor* cursor, sqlite3_int64* rowid) {
  *rowid = CursorOf(cursor).cursor->RecordNumber();
  return SQLITE_OK;
}

SqlValue ValueOf(sqlite3_value* value) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      return static_cast<int64_t>(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
      return sqlite3_value_double(value);
    case SQLITE_TEXT:
      return std::string(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                         static_cast<size_t>(sqlite3_value_bytes(value)));
    case SQLITE_BLOB: {
      const auto* data = static_cast<const char*>(sqlite3_value_blob(value));
      return SqlBytes{std::string(data == nullptr ? "" : data,
                                  static_cast<size_t>(sqlite3_value_bytes(value)))};
    }
    default:
      return std::monostate{};
  }
}

// Sets the fields of the cursor's pending record from the new row (argv[2...]). On an insert
// NULL keeps the new record's default; on an update unchanged columns are skipped. The engine
// gives engine-maintained fields their values, whatever the row says.
void StoreRow(TableCursor& cursor, int argc, sqlite3_value** argv, bool inserting) {
  const RecordLayout& layout = cursor.Layout();
  for (size_t i = 0; i < layout.FieldCount() && static_cast<int>(i) + 2 < argc; ++i) {
    sqlite3_value* value = argv[i + 2];
    if (!inserting && sqlite3_value_nochange(value)) continue;
    if (IsEngineMaintained(layout.Field(i).type)) continue;
    if (inserting && sqlite3_value_type(value) == SQLITE_NULL) continue;
    WriteSqlFieldValue(cursor, i, ValueOf(value));
  }
}

void DeleteRow(TableCursor& cursor, int64_t recno) {
  cursor.GotoRecord(recno);
  cursor.Delete();
}

int64_t InsertRow(TableCursor& cursor, int argc, sqlite3_value** argv) {
  cursor.Append();
  StoreRow(cursor, argc, argv, true);
  cursor.Write(NestedUndo::kByCaller);
  return cursor.RecordNumber();
}

void UpdateRow(TableCursor& cursor, int64_t recno, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[1]) != SQLITE_NULL && sqlite3_value_int64(argv[1]) != recno) {
    Fail(ADS_E_SQL, "the record number of a row cannot be changed; NativeError = 2108;");
  }
  cursor.GotoRecord(recno);
  StoreRow(cursor, argc, argv, false);
  cursor.Write(NestedUndo::kByCaller);
}

void DropPendingChange(TableCursor& cursor) {
  try {
    cursor.Cancel();
  } catch (const EngineError&) {
    // The change failed before anything was pending.
  }
}

int Update(sqlite3_vtab* vtab, int argc, sqlite3_value** argv, sqlite3_int64* rowid) {
  EngineVtab& table = VtabOf(vtab);
  return Guarded(vtab, table.session, [&] {
    std::unique_ptr<TableCursor> cursor = table.source->Acquire();
    try {
      if (argc == 1) {
        DeleteRow(*cursor, sqlite3_value_int64(argv[0]));
      } else if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        *rowid = InsertRow(*cursor, argc, argv);
        if (cursor->LastAutoIncrement() != 0) {
          table.session.NoteAutoIncrement(cursor->LastAutoIncrement());
        }
      } else {
        UpdateRow(*cursor, sqlite3_value_int64(argv[0]), argc, argv);
      }
    } catch (...) {
      // A change that failed stays pending in the cursor: it goes before the cursor is reused.
      DropPendingChange(*cursor);
      table.source->Release(std::move(cursor));
      throw;
    }
    table.source->Release(std::move(cursor));
    table.session.CountChange();
  });
}

sqlite3_module MakeModule() {
  sqlite3_module module{};
  module.iVersion = 0;
  module.xCreate = Connect;
  module.xConnect = Connect;
  module.xBestIndex = BestIndex;
  module.xDisconnect = Disconnect;
  module.xDestroy = Disconnect;
  module.xOpen = Open;
  module.xClose = Close;
  module.xFilter = Filter;
  module.xNext = Next;
  module.xEof = Eof;
  module.xColumn = Column;
  module.xRowid = Rowid;
  module.xUpdate = Update;
  return module;
}

}  // namespace

void RegisterEngineTableModule(sqlite3* db, SqlSession& session) {
  static const sqlite3_module module = MakeModule();
  const int status = sqlite3_create_module_v2(db, kEngineTableModule, &module, &session, nullptr);
  if (status != SQLITE_OK) Fail(ADS_E_INTERNAL, "cannot register the SQL table module");
}

}  // namespace engine
