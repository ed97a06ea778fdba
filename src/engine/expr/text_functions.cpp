// UPPER, LOWER, the TRIMs, SUBSTR, LEFT, RIGHT, STR, VAL and CHR (see functions.h).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/expr/call_node.h"
#include "engine/expr/expression_errors.h"
#include "engine/expr/functions.h"
#include "engine/expr/text_compare.h"

namespace engine {

namespace {

// The digits buffer below is 400 bytes longer than this. snprintf truncates and still returns the
// full count, so output that is too long ends up as asterisks.
constexpr int kMaxStrLength = 255;

// A count from a number: below 1 is 0, beyond `limit` is `limit`, fractions are cut.
size_t CountFrom(double number, size_t limit) {
  // The negated test also sends NaN to 0. Examples: 2.9 gives 2; with limit 5, 7 gives 5.
  if (!(number >= 1)) return 0;
  if (number >= static_cast<double>(limit)) return limit;
  return static_cast<size_t>(number);
}

// The constant value of an optional numeric argument as a width limit, or `fallback`.
uint32_t ConstantCount(const CallSite& site, size_t index, uint32_t fallback) {
  // When the argument is absent or not constant, the bound stays the input's width, since the
  // result can never be longer.
  if (index >= site.arguments.size() || !site.arguments[index]->IsConstant()) return fallback;
  return static_cast<uint32_t>(CountFrom(ConstantNumberArgument(site, index), fallback));
}

// Moves site.arguments into the node, so callers must read widths and flags from the arguments
// before this call.
NodePtr MakeTextCall(CallSite& site, uint32_t width, bool caseInsensitive,
                     CallNode::Implementation implementation) {
  return std::make_unique<CallNode>(ValueType::kCharacter, width, caseInsensitive,
                                    std::move(site.arguments), implementation);
}

// A text function of one character argument whose result is at most as long.
NodePtr MakeTextMapping(CallSite& site, bool keepsCase, CallNode::Implementation implementation) {
  RequireArgumentType(site, 0, ValueType::kCharacter);
  const Node& text = *site.arguments[0];
  // Only functions that keep letter case pass on the argument's case-insensitivity. UPPER and
  // LOWER pass false, so their results compare by case.
  return MakeTextCall(site, text.Width(), keepsCase && text.CaseInsensitive(), implementation);
}

std::string_view TrimRight(std::string_view text) {
  // Example: "AB  " keeps 2 bytes; a blank or empty text gives the empty view.
  return text.substr(0, text.find_last_not_of(' ') + 1);  // npos + 1 == 0
}

std::string_view TrimLeft(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

void UpperCall(CallNode& call, EvalContext& context, Value& out) {
  // The result views the node's own buffer, which the next evaluation overwrites. It is cleared
  // first because AppendUpper appends.
  std::string& buffer = call.Buffer();
  buffer.clear();
  AppendUpper(call.EvalArgument(0, context).text, buffer);
  out.text = buffer;
}

void LowerCall(CallNode& call, EvalContext& context, Value& out) {
  std::string& buffer = call.Buffer();
  buffer.clear();
  AppendLower(call.EvalArgument(0, context).text, buffer);
  out.text = buffer;
}

void TrimCall(CallNode& call, EvalContext& context, Value& out) {
  out.text = TrimRight(call.EvalArgument(0, context).text);
}

void LeftTrimCall(CallNode& call, EvalContext& context, Value& out) {
  out.text = TrimLeft(call.EvalArgument(0, context).text);
}

void AllTrimCall(CallNode& call, EvalContext& context, Value& out) {
  // Both trims return views into the argument's text, so ALLTRIM copies nothing.
  out.text = TrimLeft(TrimRight(call.EvalArgument(0, context).text));
}

void SubstrCall(CallNode& call, EvalContext& context, Value& out) {
  const std::string_view text = call.EvalArgument(0, context).text;
  const double start = call.EvalArgument(1, context).number;
  // start is 1-based; a start of 1 or less, or NaN, skips nothing. The skip is capped at the text
  // size, so substr stays in range. Example: "ABCDE" with start 2.5 skips 1 and gives "BCDE"; a
  // count of 2 then gives "BC".
  const size_t skipped = start > 1 ? CountFrom(start - 1, text.size()) : 0;
  const std::string_view rest = text.substr(skipped);
  const size_t count = call.ArgumentCount() > 2
                           ? CountFrom(call.EvalArgument(2, context).number, rest.size())
                           : rest.size();
  out.text = rest.substr(0, count);
}

void LeftCall(CallNode& call, EvalContext& context, Value& out) {
  const std::string_view text = call.EvalArgument(0, context).text;
  out.text = text.substr(0, CountFrom(call.EvalArgument(1, context).number, text.size()));
}

void RightCall(CallNode& call, EvalContext& context, Value& out) {
  const std::string_view text = call.EvalArgument(0, context).text;
  const size_t count = CountFrom(call.EvalArgument(1, context).number, text.size());
  // count never exceeds the size, so the subtraction cannot wrap. Example: "ABCDE" with 2 gives
  // "DE"; 0 gives the empty view at the end.
  out.text = text.substr(text.size() - count);
}

// Rounds half away from zero at `decimals` places, as STR shows numbers.
double RoundForDisplay(double number, int decimals) {
  // std::round rounds halves away from zero: 2.5 at 0 decimals gives 3. If scaling overflows, the
  // number is returned unrounded.
  const double scale = std::pow(10.0, decimals);
  const double scaled = number * scale;
  if (!std::isfinite(scaled)) return number;
  const double rounded = std::round(scaled) / scale;
  // -0.4 rounds to -0, which compares equal to 0 and is replaced by +0.
  return rounded == 0 ? 0 : rounded;  // no "-0"
}

void StrCall(CallNode& call, EvalContext& context, Value& out) {
  const double number = call.EvalArgument(0, context).number;
  const int length =
      call.ArgumentCount() > 1 ? static_cast<int>(call.EvalArgument(1, context).number) : 10;
  const int decimals =
      call.ArgumentCount() > 2 ? static_cast<int>(call.EvalArgument(2, context).number) : 0;
  std::string& buffer = call.Buffer();
  char digits[kMaxStrLength + 400];
  // "%*.*f" right-aligns in length columns with blanks: 3.14159 with length 6 and decimals 2 gives
  // "  3.14". Infinity and NaN skip formatting.
  const int written = std::isfinite(number)
                          ? std::snprintf(digits, sizeof digits, "%*.*f", length, decimals,
                                          RoundForDisplay(number, decimals))
                          : -1;
  // A number needing more columns than length, or one that is not finite, gives length asterisks:
  // 12345 with length 3 gives "***".
  if (written < 0 || written > length) {
    buffer.assign(length, '*');
  } else {
    buffer.assign(digits, written);
  }
  out.text = buffer;
}

void ValCall(CallNode& call, EvalContext& context, Value& out) {
  // Accepts leading blanks, one '+', an optional '-', digits, then an optional '.' and digits.
  // Everything after that is ignored: "12.5AB" gives 12.5, and "1E3" gives 1 because no exponent
  // is scanned.
  std::string_view text = TrimLeft(call.EvalArgument(0, context).text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  out.number = 0;
  size_t end = text.empty() || text.front() != '-' ? 0 : 1;
  const size_t digitsStart = end;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9')
    ++end;
  size_t digits = end - digitsStart;
  if (end < text.size() && text[end] == '.') {
    const size_t fractionStart = ++end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
      ++end;
    digits += end - fractionStart;
  }
  // A text without any digit, such as "", "-" or ".", leaves the result 0.
  if (digits == 0) return;
  double value = 0;
  std::from_chars(text.data(), text.data() + end, value);
  out.number = value;
}

void ChrCall(CallNode& call, EvalContext& context, Value& out) {
  const double number = std::trunc(call.EvalArgument(0, context).number);
  // Truncates, then wraps into 0..255: 300 gives 44, and -1 gives -1 + 256 = 255. Values that are
  // not finite give 0.
  double code = std::isfinite(number) ? std::fmod(number, 256) : 0;
  if (code < 0) code += 256;
  call.Buffer().assign(1, static_cast<char>(static_cast<unsigned char>(code)));
  out.text = call.Buffer();
}

}  // namespace

NodePtr BuildUpper(CallSite& site) {
  return MakeTextMapping(site, false, UpperCall);
}
NodePtr BuildLower(CallSite& site) {
  return MakeTextMapping(site, false, LowerCall);
}
NodePtr BuildTrim(CallSite& site) {
  return MakeTextMapping(site, true, TrimCall);
}
NodePtr BuildLeftTrim(CallSite& site) {
  return MakeTextMapping(site, true, LeftTrimCall);
}
NodePtr BuildAllTrim(CallSite& site) {
  return MakeTextMapping(site, true, AllTrimCall);
}

NodePtr BuildSubstr(CallSite& site) {
  RequireArgumentType(site, 0, ValueType::kCharacter);
  RequireArgumentType(site, 1, ValueType::kNumeric);
  if (site.arguments.size() > 2) RequireArgumentType(site, 2, ValueType::kNumeric);
  const Node& text = *site.arguments[0];
  uint32_t width = text.Width();
  if (site.arguments[1]->IsConstant()) {
    const double start = ConstantNumberArgument(site, 1);
    // The width shrinks by a constant start's skip, capped at the width so it cannot wrap.
    // Example: width 10 and start 3 give 8, and a constant count of 5 then gives 5.
    width -= start > 1 ? static_cast<uint32_t>(CountFrom(start - 1, width)) : 0;
  }
  width = ConstantCount(site, 2, width);
  return MakeTextCall(site, width, text.CaseInsensitive(), SubstrCall);
}

NodePtr BuildLeft(CallSite& site) {
  RequireArgumentType(site, 0, ValueType::kCharacter);
  RequireArgumentType(site, 1, ValueType::kNumeric);
  const Node& text = *site.arguments[0];
  // A constant count, capped at the input's width, is the result width; otherwise the input's
  // width is.
  return MakeTextCall(site, ConstantCount(site, 1, text.Width()), text.CaseInsensitive(), LeftCall);
}

NodePtr BuildRight(CallSite& site) {
  RequireArgumentType(site, 0, ValueType::kCharacter);
  RequireArgumentType(site, 1, ValueType::kNumeric);
  const Node& text = *site.arguments[0];
  return MakeTextCall(site, ConstantCount(site, 1, text.Width()), text.CaseInsensitive(),
                      RightCall);
}

NodePtr BuildStr(CallSite& site) {
  RequireArgumentType(site, 0, ValueType::kNumeric);
  const double length = site.arguments.size() > 1 ? ConstantNumberArgument(site, 1) : 10;
  const double decimals = site.arguments.size() > 2 ? ConstantNumberArgument(site, 2) : 0;
  // The negated range tests also reject NaN, and the trunc comparisons reject fractions.
  if (!(length >= 1 && length <= kMaxStrLength) || length != std::trunc(length)) {
    FailType("STR needs a whole length from 1 to 255", site.column);
  }
  if (!(decimals >= 0 && decimals < length) || decimals != std::trunc(decimals)) {
    FailType("STR needs whole decimals from 0 to less than its length", site.column);
  }
  // The result is always exactly length bytes (padded digits or asterisks) and compares by case.
  return MakeTextCall(site, static_cast<uint32_t>(length), false, StrCall);
}

NodePtr BuildVal(CallSite& site) {
  RequireArgumentType(site, 0, ValueType::kCharacter);
  return std::make_unique<CallNode>(ValueType::kNumeric, FixedWidth(ValueType::kNumeric), false,
                                    std::move(site.arguments), ValCall);
}

NodePtr BuildChr(CallSite& site) {
  RequireArgumentType(site, 0, ValueType::kNumeric);
  // CHR always yields one byte.
  return MakeTextCall(site, 1, false, ChrCall);
}

}  // namespace engine
