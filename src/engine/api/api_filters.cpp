// Entry points for the filters of a cursor (AOF and plain filter) and for evaluating a
// logical expression on the current record.
#include <string>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/cursor_arguments.h"
#include "engine/api/index_arguments.h"
#include "engine/api/text_output.h"
#include "engine/core/engine_error.h"
#include "engine/expr/cursor_exactness.h"
#include "engine/expr/expression.h"
#include "engine/expr/image_record_accessor.h"
#include "engine/index/cursor_filter.h"
#include "engine/index/cursor_indexes.h"

using engine::CursorFilter;
using engine::CursorHandleOf;
using engine::Fail;
using engine::FindCursor;
using engine::RequireArgument;
using engine::RunCursorCall;

namespace {

// Never returns; the message names the filter kind and the table, so "AOF" and "filter" errors can
// be told apart.
[[noreturn]] void FailNoFilter(const char* kind, const engine::TableCursor& cursor) {
  Fail(ADS_E_NO_FILTER, std::string("no ") + kind + " is set on table " + cursor.Name());
}

// Shared by AdsGetAOF and AdsGetFilter: `aof` picks which stored text is read, and a null text
// means that kind of filter is not set, which fails rather than copying an empty string.
uint32_t CopyFilterText(AdsHandle cursor, bool aof, char* expression, uint16_t* length) {
  return RunCursorCall([&] {
    engine::TableCursor& table = FindCursor(cursor);
    const CursorFilter& filters = table.Filters();
    const std::string* text = aof ? filters.AofText() : filters.PlainText();
    if (text == nullptr) FailNoFilter(aof ? "AOF" : "filter", table);
    engine::CopyTextOut(*text, expression, length);
  });
}

}  // namespace

extern "C" {

uint32_t AdsSetAOF(AdsHandle cursor, const char* expression, uint16_t options) {
  return RunCursorCall([&] {
    // The handle from CursorHandleOf, not the caller's raw handle, is used both to find the table
    // and as the owner handed to SetAof.
    const AdsHandle cursorHandle = CursorHandleOf(cursor);
    engine::TableCursor& table = FindCursor(cursorHandle);
    RequireArgument(expression, "expression");
    table.Filters().SetAof(expression, options, cursorHandle);
  });
}

uint32_t AdsGetAOF(AdsHandle cursor, char* expression, uint16_t* length) {
  return CopyFilterText(cursor, true, expression, length);
}

uint32_t AdsClearAOF(AdsHandle cursor) {
  return RunCursorCall([&] {
    engine::TableCursor& table = FindCursor(cursor);
    // ClearAof reports false when no AOF was set, and that becomes ADS_E_NO_FILTER instead of a
    // silent success.
    if (!table.Filters().ClearAof()) FailNoFilter("AOF", table);
  });
}

uint32_t AdsSetFilter(AdsHandle cursor, const char* expression) {
  return RunCursorCall([&] {
    const AdsHandle cursorHandle = CursorHandleOf(cursor);
    engine::TableCursor& table = FindCursor(cursorHandle);
    RequireArgument(expression, "expression");
    table.Filters().SetPlain(expression, cursorHandle);
  });
}

uint32_t AdsGetFilter(AdsHandle cursor, char* expression, uint16_t* length) {
  return CopyFilterText(cursor, false, expression, length);
}

uint32_t AdsClearFilter(AdsHandle cursor) {
  return RunCursorCall([&] {
    engine::TableCursor& table = FindCursor(cursor);
    if (!table.Filters().ClearPlain()) FailNoFilter("filter", table);
  });
}

// Compiles the expression against the current table's fields and tests it on the record the cursor
// stands on; the output gets 1 when it holds and 0 otherwise.
uint32_t AdsEvalLogicalExpr(AdsHandle order, const char* expression, uint16_t* result) {
  return RunCursorCall([&] {
    const AdsHandle cursorHandle = CursorHandleOf(order);
    engine::TableCursor& table = FindCursor(cursorHandle);
    RequireArgument(expression, "expression");
    RequireArgument(result, "result output");
    *result = 0;
    // The schema carries the table's alias, so names qualified with that alias resolve; the result
    // is zeroed beforehand, so a compile or evaluation failure leaves 0.
    engine::Expression logical = engine::Expression::CompileLogical(
        expression, engine::SchemaOfLayout(table.Layout(), {table.Alias()}));
    // The current record image, with its record number and deleted flag, is what Holds evaluates
    // against.
    const unsigned char* image = table.Image();
    *result = table.Indexes().Evaluator().Holds(logical, table.RecordNumber(), table.IsDeleted(),
                                                image, engine::CursorExactness(cursorHandle))
                  ? 1
                  : 0;
  });
}

}  // extern "C"
