// DTOS, DTOC, CTOD, CTOT, CTOTS, YEAR, MONTH and DAY (see functions.h).
#include <optional>
#include <string>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/core/julian_date.h"
#include "engine/expr/call_node.h"
#include "engine/expr/date_text.h"
#include "engine/expr/functions.h"

namespace engine {

namespace {

using TextParser = std::optional<int64_t> (*)(std::string_view);

// The day of a date or time-stamp argument.
int64_t DayArgument(CallNode& call, EvalContext& context) {
  // A date argument is already a day number. A time stamp holds day × kMillisecondsPerDay plus
  // milliseconds, so integer division recovers the day: day 2451545 at noon gives 2451545 again.
  const int64_t value = call.EvalArgument(0, context).integer;
  if (call.Argument(0).Type() == ValueType::kDate) return value;
  return value / kMillisecondsPerDay;
}

void DtosCall(CallNode& call, EvalContext& context, Value& out) {
  // The call node's own buffer is resized to the fixed width, so repeated evaluations reuse it
  // rather than allocate.
  std::string& buffer = call.Buffer();
  buffer.resize(8);
  WriteSortableDate(DayArgument(call, context), buffer.data());
  out.text = buffer;
}

void DtocCall(CallNode& call, EvalContext& context, Value& out) {
  std::string& buffer = call.Buffer();
  buffer.resize(10);
  WriteDisplayDate(DayArgument(call, context), buffer.data());
  out.text = buffer;
}

template <TextParser parse>
void ParseCall(CallNode& call, EvalContext& context, Value& out) {
  const std::optional<int64_t> parsed = parse(call.EvalArgument(0, context).text);
  // Text that is no value yields the empty value: -1 for a time, 0 for a date or time stamp,
  // matching what blank text parses to.
  out.integer = parsed ? *parsed : (parse == ParseTimeText ? -1 : 0);
}

template <TextParser parse>
NodePtr BuildParse(CallSite& site, ValueType result) {
  RequireArgumentType(site, 0, ValueType::kCharacter);
  Node& text = *site.arguments[0];
  // Only constant text can be checked while compiling. Here it is evaluated with an empty context
  // and refused with ADS_E_INVALID_DATE, and its text and column are quoted. Blank constants
  // parse, so they pass.
  if (text.IsConstant()) {
    EvalContext context;
    Value value;
    text.Eval(context, value);
    if (!parse(value.text)) {
      Fail(ADS_E_INVALID_DATE, std::string(site.name) + "(\"" + std::string(value.text) +
                                   "\") at column " + std::to_string(site.column));
    }
  }
  return std::make_unique<CallNode>(result, FixedWidth(result), false, std::move(site.arguments),
                                    ParseCall<parse>);
}

enum class DatePart { kYear, kMonth, kDay };

template <DatePart part>
void DatePartCall(CallNode& call, EvalContext& context, Value& out) {
  const int64_t day = DayArgument(call, context);
  // Zeroed first so the empty date and days outside years 1 to 9999 give 0 instead of a converted
  // civil date.
  out.number = 0;
  if (!IsKnownDay(day)) return;
  const CivilDate date = CivilFromJulian(day);
  out.number = part == DatePart::kYear    ? date.year
               : part == DatePart::kMonth ? date.month
                                          : date.day;
}

NodePtr MakeDateCall(CallSite& site, ValueType result, uint32_t width,
                     CallNode::Implementation implementation) {
  // Accepts both dates and time stamps, as DayArgument handles either.
  RequireDateArgument(site, 0);
  return std::make_unique<CallNode>(result, width, false, std::move(site.arguments),
                                    implementation);
}

}  // namespace

NodePtr BuildDtos(CallSite& site) {
  return MakeDateCall(site, ValueType::kCharacter, 8, DtosCall);
}

NodePtr BuildDtoc(CallSite& site) {
  return MakeDateCall(site, ValueType::kCharacter, 10, DtocCall);
}

NodePtr BuildCtod(CallSite& site) {
  return BuildParse<ParseDateText>(site, ValueType::kDate);
}
NodePtr BuildCtot(CallSite& site) {
  return BuildParse<ParseTimeText>(site, ValueType::kTime);
}
NodePtr BuildCtots(CallSite& site) {
  return BuildParse<ParseTimeStampText>(site, ValueType::kTimeStamp);
}

NodePtr BuildYear(CallSite& site) {
  return MakeDateCall(site, ValueType::kNumeric, FixedWidth(ValueType::kNumeric),
                      DatePartCall<DatePart::kYear>);
}

NodePtr BuildMonth(CallSite& site) {
  return MakeDateCall(site, ValueType::kNumeric, FixedWidth(ValueType::kNumeric),
                      DatePartCall<DatePart::kMonth>);
}

NodePtr BuildDay(CallSite& site) {
  return MakeDateCall(site, ValueType::kNumeric, FixedWidth(ValueType::kNumeric),
                      DatePartCall<DatePart::kDay>);
}

}  // namespace engine
