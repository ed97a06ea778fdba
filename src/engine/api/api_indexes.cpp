// Entry points for creating, opening, closing and describing index tags.
//
// Index files named by callers are taken in the table's folder unless absolute; a name
// without extension gets ".adi" for ADT tables and ".cdx" or ".ntx" for the DBF types.
// Segments (AdsGetNumSegments, AdsGetSegmentFieldname): a key expression is split at its
// top-level ';' into parts and every character part further at its top-level '+'; each piece
// is a segment, and its field is the first field it names, through any functions
// ("UPPER(NAME)" refers to NAME), or none.
#include <string>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/cursor_arguments.h"
#include "engine/api/index_arguments.h"
#include "engine/api/index_dictionary.h"
#include "engine/api/text_output.h"
#include "engine/core/connection.h"
#include "engine/core/engine_error.h"
#include "engine/index/cursor_indexes.h"
#include "platform/paths.h"

using engine::CopyTextOut;
using engine::CursorHandleOf;
using engine::Fail;
using engine::FindCursor;
using engine::FindIndex;
using engine::IndexOrder;
using engine::RequireArgument;
using engine::RunCursorCall;

namespace {

// Must agree with the 1-to-128 limit in RequireTagName's message.
constexpr size_t kMaxTagName = 128;

// NTX maps to ".ntx" and CDX to ".cdx"; every other table type, ADT included, falls through to
// ".adi".
std::string DefaultIndexExtension(uint16_t tableType) {
  switch (tableType) {
    case ADS_TABLE_NTX:
      return ".ntx";
    case ADS_TABLE_CDX:
      return ".cdx";
    default:
      return ".adi";
  }
}

// The absolute path of the index file `name` of the cursor's table.
std::string IndexFilePath(const engine::TableCursor& cursor, const std::string& name) {
  // Separators are normalized first so the leading-separator test sees the platform's own
  // separator; for example "orders" on a CDX table at "/data/sales.dbf" becomes
  // "/data/orders.cdx".
  std::string path = platform::NormalizeSeparators(name);
  if (path.empty() || path.front() != platform::kPathSeparator) {
    path = platform::JoinPath(platform::FolderPart(cursor.Path()), path);
  }
  // The default extension is added only when the name has none, so "orders.idx" keeps ".idx".
  if (platform::ExtensionOf(path).empty()) path += DefaultIndexExtension(cursor.Type());
  return engine::AbsoluteNativePath(path);
}

void RequireTagName(const std::string& name) {
  // The length is counted in bytes of the std::string, so a multibyte character counts as several.
  if (name.empty() || name.size() > kMaxTagName) {
    Fail(ADS_E_INVALID_ARGUMENT, "an index name has 1 to 128 characters");
  }
  // Iterating as unsigned char keeps bytes of 0x80 and above from reading as negative and being
  // rejected as control characters.
  for (unsigned char c : name) {
    if (c < 0x20) Fail(ADS_E_INVALID_ARGUMENT, "an index name holds no control characters");
  }
}

// Compiles the definition (failing as IndexTag does) and refuses logical keys.
void RequireKeyExpression(const engine::TagDefinition& definition,
                          const engine::TableCursor& table) {
  // Building the IndexTag compiles the key and condition and throws on a bad expression, exactly
  // as creation would; only logical segments are refused on top of that.
  const engine::IndexTag tag(definition, table.Layout(), {table.Alias()});
  for (const engine::KeySegment& segment : tag.Segments()) {
    if (segment.type == engine::ValueType::kLogical) {
      Fail(ADS_E_EXPRESSION_TYPE, "a logical value cannot be part of an index key");
    }
  }
}

// Copies index handles out under the capacity-in, count-out convention.
void CopyHandlesOut(AdsHandle cursorHandle, const std::vector<std::shared_ptr<IndexOrder>>& orders,
                    AdsHandle* indexes, uint32_t* count) {
  // `count` is the capacity in and the total out; a capacity of 0 lets the array be null, so a
  // caller can ask for the total first.
  RequireArgument(count, "count");
  const uint32_t capacity = *count;
  if (capacity > 0) RequireArgument(indexes, "index handle array");
  // Only as many handles as fit are written; with 3 orders and capacity 2, the first two are
  // filled, *count becomes 3, and the call fails with ADS_E_BUFFER_TOO_SMALL.
  for (size_t i = 0; i < orders.size() && i < capacity; ++i)
    indexes[i] = engine::HandleOfIndex(cursorHandle, orders[i]);
  *count = static_cast<uint32_t>(orders.size());
  if (orders.size() > capacity) {
    Fail(ADS_E_BUFFER_TOO_SMALL,
         std::to_string(orders.size()) + " indexes, room for " + std::to_string(capacity));
  }
}

// Only the unique and descending bits are reported; any other option bits in the definition are
// masked off.
uint32_t FlagsOf(const IndexOrder& order) {
  return order.Tag().Definition().options & (ADS_INDEX_UNIQUE | ADS_INDEX_DESCENDING);
}

// The index is looked up before the output pointer is checked, so a bad handle is reported ahead
// of a null output.
template <typename Answer>
uint32_t AnswerAboutIndex(AdsHandle index, uint16_t* out, Answer&& answer) {
  return RunCursorCall([&] {
    IndexOrder& order = FindIndex(index);
    RequireArgument(out, "output");
    *out = answer(order) ? 1 : 0;
  });
}

}  // namespace

extern "C" {

uint32_t AdsCreateIndex(AdsHandle cursor, const char* fileName, const char* tagName,
                        const char* expression, const char* condition, uint32_t options,
                        AdsHandle* index) {
  return RunCursorCall([&] {
    // Zeroed first so a caller that passed an output sees 0 on any failure below.
    if (index != nullptr) *index = 0;
    const AdsHandle cursorHandle = CursorHandleOf(cursor);
    engine::TableCursor& table = FindCursor(cursorHandle);
    engine::TagDefinition definition;
    definition.name = engine::TextOrEmpty(tagName);
    RequireTagName(definition.name);
    definition.expression = engine::TextOrEmpty(expression);
    if (definition.expression.empty()) Fail(ADS_E_INVALID_ARGUMENT, "no key expression given");
    definition.condition = engine::TextOrEmpty(condition);
    // Any bit beyond ADS_INDEX_UNIQUE and ADS_INDEX_DESCENDING rejects the whole call, and the
    // message quotes the options as given.
    if ((options & ~static_cast<uint32_t>(ADS_INDEX_UNIQUE | ADS_INDEX_DESCENDING)) != 0) {
      Fail(ADS_E_INVALID_ARGUMENT, "index options " + std::to_string(options));
    }
    definition.options = options;
    if (table.IsReadOnly()) Fail(ADS_E_TABLE_READ_ONLY, "table " + table.Name());
    // The cursor's record is written, by the same call AdsWriteRecord makes, before the tag is
    // built; the read-only check must come first because this writes.
    table.Write();
    const std::string file = engine::TextOrEmpty(fileName);
    // An empty file name is passed on as an empty path rather than being resolved against the
    // table folder.
    const std::string path = file.empty() ? std::string() : IndexFilePath(table, file);
    RequireKeyExpression(definition, table);
    const std::shared_ptr<IndexOrder> order = table.Indexes().CreateTag(path, definition);
    // The new tag is recorded in the dictionary before its handle is handed out.
    engine::RecordIndexInDictionary(cursorHandle, table, *order);
    const AdsHandle handle = engine::HandleOfIndex(cursorHandle, order);
    if (index != nullptr) *index = handle;
  });
}

uint32_t AdsOpenIndex(AdsHandle cursor, const char* fileName, AdsHandle* indexes, uint32_t* count) {
  return RunCursorCall([&] {
    const AdsHandle cursorHandle = CursorHandleOf(cursor);
    engine::TableCursor& table = FindCursor(cursorHandle);
    RequireArgument(fileName, "index file name");
    RequireArgument(count, "count");
    const std::string path = IndexFilePath(table, fileName);
    CopyHandlesOut(cursorHandle, table.Indexes().OpenFile(path), indexes, count);
  });
}

// FindCursor accepts the index handle here; CloseFile works on the file holding this order, and
// whatever it returns goes to ReleaseIndexHandles.
uint32_t AdsCloseIndex(AdsHandle index) {
  return RunCursorCall([&] {
    IndexOrder& order = FindIndex(index);
    engine::TableCursor& table = FindCursor(index);
    engine::ReleaseIndexHandles(table.Indexes().CloseFile(order));
  });
}

uint32_t AdsReindex(AdsHandle handle) {
  return RunCursorCall([&] {
    // The handle may name a cursor or an index; for a cursor handle order.index is null and is
    // passed to Rebuild as is.
    const engine::OrderArgument order = engine::FindOrder(handle);
    if (order.cursor.IsReadOnly()) Fail(ADS_E_TABLE_READ_ONLY, "table " + order.cursor.Name());
    order.cursor.Write();
    order.cursor.Indexes().Rebuild(order.index);
  });
}

uint32_t AdsGetNumIndexes(AdsHandle cursor, uint32_t* count) {
  return RunCursorCall([&] {
    engine::TableCursor& table = FindCursor(cursor);
    RequireArgument(count, "count output");
    *count = static_cast<uint32_t>(table.Indexes().Orders().size());
  });
}

uint32_t AdsGetAllIndexes(AdsHandle cursor, AdsHandle* indexes, uint32_t* count) {
  return RunCursorCall([&] {
    const AdsHandle cursorHandle = CursorHandleOf(cursor);
    engine::TableCursor& table = FindCursor(cursorHandle);
    CopyHandlesOut(cursorHandle, table.Indexes().Orders(), indexes, count);
  });
}

uint32_t AdsGetIndexHandle(AdsHandle cursor, const char* tagName, AdsHandle* index) {
  return RunCursorCall([&] {
    const AdsHandle cursorHandle = CursorHandleOf(cursor);
    engine::TableCursor& table = FindCursor(cursorHandle);
    RequireArgument(index, "index handle output");
    *index = 0;
    const std::string name = engine::TextOrEmpty(tagName);
    // A null or empty tag name returns the index last used for positioning, or 0 when no index has
    // positioned the cursor.
    if (name.empty()) {
      IndexOrder* last = table.Indexes().LastPositionedBy();
      *index = last != nullptr ? last->Handle() : 0;
      return;
    }
    const std::shared_ptr<IndexOrder> order = table.Indexes().Find(name);
    if (order == nullptr) Fail(ADS_E_INDEX_NOT_FOUND, name + " of table " + table.Name());
    *index = engine::HandleOfIndex(cursorHandle, order);
  });
}

uint32_t AdsGetIndexName(AdsHandle index, char* name, uint16_t* length) {
  return RunCursorCall([&] { CopyTextOut(FindIndex(index).Tag().Name(), name, length); });
}

// For "/data/orders.cdx", the full-path form gives the whole path, the file-name form "orders.cdx"
// and the base-name form "orders".
uint32_t AdsGetIndexFilename(AdsHandle index, uint16_t nameForm, char* name, uint16_t* length) {
  return RunCursorCall([&] {
    const std::string& path = FindIndex(index).File().Path();
    switch (nameForm) {
      case ADS_INDEX_FILE_FULL_PATH:
        CopyTextOut(path, name, length);
        return;
      case ADS_INDEX_FILE_NAME:
        CopyTextOut(platform::FileNamePart(path), name, length);
        return;
      case ADS_INDEX_FILE_BASE_NAME:
        CopyTextOut(platform::ChangeExtension(platform::FileNamePart(path), ""), name, length);
        return;
      default:
        Fail(ADS_E_INVALID_ARGUMENT, "file name form " + std::to_string(nameForm));
    }
  });
}

uint32_t AdsGetIndexCondition(AdsHandle index, char* condition, uint16_t* length) {
  return RunCursorCall(
      [&] { CopyTextOut(FindIndex(index).Tag().Definition().condition, condition, length); });
}

uint32_t AdsGetIndexFlags(AdsHandle index, uint32_t* flags) {
  return RunCursorCall([&] {
    const IndexOrder& order = FindIndex(index);
    RequireArgument(flags, "flags output");
    *flags = FlagsOf(order);
  });
}

uint32_t AdsGetIndexPageSize(AdsHandle index, uint32_t* pageSize) {
  return RunCursorCall([&] {
    IndexOrder& order = FindIndex(index);
    RequireArgument(pageSize, "page size output");
    *pageSize = order.File().PageSize();
  });
}

uint32_t AdsGetKeyLength(AdsHandle index, uint32_t* length) {
  return RunCursorCall([&] {
    const IndexOrder& order = FindIndex(index);
    RequireArgument(length, "length output");
    *length = order.Tag().KeyLength();
  });
}

uint32_t AdsGetNumSegments(AdsHandle index, uint32_t* count) {
  return RunCursorCall([&] {
    const IndexOrder& order = FindIndex(index);
    RequireArgument(count, "count output");
    *count = static_cast<uint32_t>(order.Tag().Segments().size());
  });
}

uint32_t AdsGetSegmentFieldname(AdsHandle index, uint16_t segment, char* name, uint16_t* length) {
  return RunCursorCall([&] {
    const IndexOrder& order = FindIndex(index);
    const std::vector<engine::KeySegment>& segments = order.Tag().Segments();
    // Segments count from 0, so a key with 2 segments accepts 0 and 1 and fails for 2.
    if (segment >= segments.size()) {
      Fail(ADS_E_INVALID_ARGUMENT, "the key has " + std::to_string(segments.size()) +
                                       " segments, no segment " + std::to_string(segment));
    }
    CopyTextOut(segments[segment].fieldName, name, length);
  });
}

uint32_t AdsIsIndexUnique(AdsHandle index, uint16_t* unique) {
  return AnswerAboutIndex(index, unique,
                          [](const IndexOrder& order) { return order.Tag().IsUnique(); });
}

uint32_t AdsIsIndexDescending(AdsHandle index, uint16_t* descending) {
  return AnswerAboutIndex(index, descending,
                          [](const IndexOrder& order) { return order.Tag().IsDescending(); });
}

uint32_t AdsIsIndexPrimaryKey(AdsHandle index, uint16_t* primaryKey) {
  return AnswerAboutIndex(index, primaryKey, [&](const IndexOrder& order) {
    // Primary-key status comes from the dictionary, not from the tag's own options.
    return engine::IsDictionaryPrimaryKey(CursorHandleOf(index), FindCursor(index), order);
  });
}

uint32_t AdsIsIndexCustom(AdsHandle index, uint16_t* custom) {
  // Always answers 0 for any valid index.
  return AnswerAboutIndex(index, custom, [](const IndexOrder&) { return false; });
}

}  // extern "C"
