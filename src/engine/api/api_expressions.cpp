// Entry points of the expression language that need no record: the exactness of '=' between
// texts, and the field-name conversions of expression texts.
//
// Field names are kept whole by every table type of this engine, so there are no short
// forms: AdsExpressionLongToShort and AdsExpressionShortToLong compile the expression against
// the cursor's fields (which checks its syntax, its field names and its types) and give the
// text back unchanged.
#include <string>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/api_call.h"
#include "engine/api/cursor_arguments.h"
#include "engine/api/text_output.h"
#include "engine/expr/cursor_exactness.h"
#include "engine/expr/expression.h"
#include "engine/expr/image_record_accessor.h"

using engine::RequireArgument;

namespace {

uint32_t CheckedCopy(AdsHandle cursor, const char* expression, char* result, uint16_t* length) {
  return engine::RunApiCall([&] {
    const engine::TableCursor& table = engine::FindCursor(cursor);
    RequireArgument(expression, "expression");
    engine::Expression::Compile(expression,
                                engine::SchemaOfLayout(table.Layout(), {table.Alias()}));
    engine::CopyTextOut(expression, result, length);
  });
}

}  // namespace

extern "C" {

uint32_t AdsSetExact22(AdsHandle cursor, uint16_t exact) {
  return engine::RunApiCall([&] {
    engine::FindCursor(cursor);
    engine::SetCursorExactness(cursor, exact != 0);
  });
}

uint32_t AdsGetExact22(AdsHandle cursor, uint16_t* exact) {
  return engine::RunApiCall([&] {
    engine::FindCursor(cursor);
    RequireArgument(exact, "exactness output");
    *exact = engine::CursorExactness(cursor) ? 1 : 0;
  });
}

uint32_t AdsExpressionLongToShort(AdsHandle cursor, const char* expression, char* result,
                                  uint16_t* length) {
  return CheckedCopy(cursor, expression, result, length);
}

uint32_t AdsExpressionShortToLong(AdsHandle cursor, const char* expression, char* result,
                                  uint16_t* length) {
  return CheckedCopy(cursor, expression, result, length);
}

}  // extern "C"
