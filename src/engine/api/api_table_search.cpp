// Entry points for table searches over a connection's folder.
#include <memory>
#include <string>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/api_call.h"
#include "engine/api/handle_table.h"
#include "engine/api/text_output.h"
#include "engine/core/table_search.h"

using engine::Fail;

namespace {

// Pairs a caller's text buffer with its in/out length, so one name output travels as one value.
struct NameOutput {
  char* buffer;
  uint16_t* length;
};

// Resolves a search handle for a given connection. A handle of another kind and a search
// registered under another connection both fail with ADS_E_INVALID_HANDLE.
std::shared_ptr<engine::TableSearch> FindSearch(AdsHandle connection, AdsHandle search) {
  // The connection is checked before the search, so an unknown connection fails ahead of any
  // handle mismatch.
  engine::FindConnection(connection);
  auto& table = engine::HandleTable::Instance();
  auto found = table.Find<engine::TableSearch>(search, {ADS_HANDLE_TABLE_SEARCH});
  if (found == nullptr || table.ParentOf(search) != connection) {
    Fail(ADS_E_INVALID_HANDLE, "not a table search of this connection");
  }
  return found;
}

// Hands out the next table of a search through the outputs: the file name alone, or the
// table name and the file's path for the two-name form.
void WriteNext(engine::TableSearch& search, NameOutput first, const NameOutput* second) {
  const std::optional<engine::FoundTable> next = search.Next();
  // An exhausted search fails with ADS_E_NO_MORE_TABLES, but its handle stays registered until
  // AdsFindClose.
  if (!next) Fail(ADS_E_NO_MORE_TABLES);
  if (second == nullptr) {
    engine::CopyTextOut(next->fileName, first.buffer, first.length);
  } else {
    engine::CopyTextOut(next->tableName, first.buffer, first.length);
    engine::CopyTextOut(next->path, second->buffer, second->length);
  }
}

uint32_t FindFirst(AdsHandle connection, const char* mask, NameOutput first,
                   const NameOutput* second, AdsHandle* search) {
  return engine::RunApiCall([&] {
    // The output is zeroed first. The first table is written before the search gets a handle, so
    // when nothing matches the call fails, *search stays 0, and the unregistered search is
    // released with its last shared pointer.
    engine::RequireArgument(search, "search handle output");
    *search = 0;
    auto owner = engine::FindConnection(connection);
    // A null mask becomes empty text through TextOrEmpty.
    auto started = std::make_shared<engine::TableSearch>(*owner, engine::TextOrEmpty(mask));
    WriteNext(*started, first, second);
    *search = engine::HandleTable::Instance().Add(ADS_HANDLE_TABLE_SEARCH, connection, started);
  });
}

uint32_t FindNext(AdsHandle connection, AdsHandle search, NameOutput first,
                  const NameOutput* second) {
  // Each later call resolves and checks the handle again, then hands out the search's next table.
  return engine::RunApiCall([&] { WriteNext(*FindSearch(connection, search), first, second); });
}

}  // namespace

extern "C" {

uint32_t AdsFindFirstTable(AdsHandle connection, const char* mask, char* name, uint16_t* length,
                           AdsHandle* search) {
  // One-name form: the single buffer gets the found table's file name.
  return FindFirst(connection, mask, {name, length}, nullptr, search);
}

uint32_t AdsFindNextTable(AdsHandle connection, AdsHandle search, char* name, uint16_t* length) {
  return FindNext(connection, search, {name, length}, nullptr);
}

uint32_t AdsFindFirstTable62(AdsHandle connection, const char* mask, char* tableName,
                             uint16_t* tableNameLength, char* fileName, uint16_t* fileNameLength,
                             AdsHandle* search) {
  // Two-name form: the first buffer gets the table name, and the buffer passed as fileName gets
  // the found table's path. The local output lives only for this call, which is all FindFirst
  // needs.
  const NameOutput file{fileName, fileNameLength};
  return FindFirst(connection, mask, {tableName, tableNameLength}, &file, search);
}

uint32_t AdsFindNextTable62(AdsHandle connection, AdsHandle search, char* tableName,
                            uint16_t* tableNameLength, char* fileName, uint16_t* fileNameLength) {
  const NameOutput file{fileName, fileNameLength};
  return FindNext(connection, search, {tableName, tableNameLength}, &file);
}

uint32_t AdsFindClose(AdsHandle connection, AdsHandle search) {
  return engine::RunApiCall([&] {
    // The lookup is done only for its checks, so a search of another connection cannot be closed
    // through this one.
    FindSearch(connection, search);
    engine::HandleTable::Instance().Remove(search);
  });
}

}  // extern "C"
