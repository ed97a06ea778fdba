/*
 * Maps the dialect's type names to engine field types and back, using one table, kTypeNames, that
 * is always searched in order. SqlTypeFromName returns the type of the first entry whose name
 * matches regardless of case. DeclaredSqlType writes the first entry's name for a field's type,
 * followed by the field's length and, for NUMERIC, its decimals. FieldFromDeclaredType parses that
 * form back into a type, length and decimals. For every type the table lists, text written by
 * DeclaredSqlType therefore reads back to the same type, length and decimals.
 */
#include "engine/sql/sql_types.h"

#include <charconv>

#include "platform/text_case.h"

namespace engine {

namespace {

// One spelling of a type; several entries may share a type, and the earliest of them is its
// canonical name.
struct SqlTypeName {
  std::string_view name;
  FieldType type;
};

// Canonical names first: DeclaredSqlType takes the first name of each type.
constexpr SqlTypeName kTypeNames[] = {
    {"LOGICAL", kLogicalField},
    {"NUMERIC", kNumericField},
    {"DATE", kDateField},
    {"CHAR", kStringField},
    {"MEMO", kMemoField},
    {"BINARY", kBinaryField},
    {"IMAGE", kImageField},
    {"VARCHAR", kVarCharField},
    {"COMPACTDATE", kCompactDateField},
    {"DOUBLE", kDoubleField},
    {"INTEGER", kIntegerField},
    {"SHORTINT", kShortIntegerField},
    {"TIME", kTimeField},
    {"TIMESTAMP", kTimeStampField},
    {"AUTOINC", kAutoIncrementField},
    {"RAW", kRawField},
    {"CURDOUBLE", kCurrencyDoubleField},
    {"MONEY", kMoneyField},
    {"CICHAR", kCaseInsensitiveStringField},
    {"ROWVERSION", kRowVersionField},
    {"MODTIME", kModificationTimeField},
    // Synonyms, among them the engine's own type names.
    {"BOOLEAN", kLogicalField},
    {"BOOL", kLogicalField},
    {"BIT", kLogicalField},
    {"DECIMAL", kNumericField},
    {"DEC", kNumericField},
    {"CHARACTER", kStringField},
    {"CISTRING", kCaseInsensitiveStringField},
    {"CICHARACTER", kCaseInsensitiveStringField},
    {"TEXT", kMemoField},
    {"CLOB", kMemoField},
    {"BLOB", kBinaryField},
    {"VARBINARY", kBinaryField},
    {"FLOAT", kDoubleField},
    {"REAL", kDoubleField},
    {"INT", kIntegerField},
    {"SHORTINTEGER", kShortIntegerField},
    {"SHORT", kShortIntegerField},
    {"SMALLINT", kShortIntegerField},
    {"DATETIME", kTimeStampField},
    {"AUTOINCREMENT", kAutoIncrementField},
};

// The types whose declared text carries a length in parentheses, NUMERIC also a decimal count;
// FieldFromDeclaredType requires the parentheses for these and refuses them for every other type.
bool TakesLength(uint16_t type) {
  return type == kStringField || type == kCaseInsensitiveStringField || type == kRawField ||
         type == kNumericField;
}

// The whole text must be an unsigned decimal that fits 32 bits: "20" gives 20, while "", " 20",
// "-1", "20x" and values past the 32-bit range give nothing.
std::optional<uint32_t> ParseNumber(std::string_view text) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// A linear scan; the first match wins, and text that matches no entry gives nothing.
std::optional<FieldType> SqlTypeFromName(std::string_view name) {
  for (const SqlTypeName& entry : kTypeNames) {
    if (platform::EqualsIgnoreCase(entry.name, name)) return entry.type;
  }
  return std::nullopt;
}

std::string DeclaredSqlType(const FieldDescriptor& field) {
  // Stays "CHAR" only for a type that no entry lists.
  std::string declared = "CHAR";
  for (const SqlTypeName& entry : kTypeNames) {
    if (entry.type == field.type) {
      declared = entry.name;
      // Stopping at the first match makes the canonical name win over synonyms, e.g. kLogicalField
      // gives "LOGICAL", not "BOOLEAN".
      break;
    }
  }
  // E.g. NUMERIC with length 10 and decimals 2 gives "NUMERIC(10,2)", CHAR with length 20 gives
  // "CHAR(20)", and DATE stays "DATE".
  if (field.type == kNumericField) {
    declared += "(" + std::to_string(field.length) + "," + std::to_string(field.decimals) + ")";
  } else if (TakesLength(field.type)) {
    declared += "(" + std::to_string(field.length) + ")";
  }
  return declared;
}

// Trace of "NUMERIC(10,2)": open is 7, the name "NUMERIC" is found, the text inside is "10,2", and
// the result has length 10 and decimals 2.
std::optional<FieldDescriptor> FieldFromDeclaredType(std::string_view declared) {
  const size_t open = declared.find('(');
  // With no parenthesis, substr(0, npos) takes the whole text as the name.
  const std::optional<FieldType> type = SqlTypeFromName(declared.substr(0, open));
  if (!type) return std::nullopt;
  FieldDescriptor field;
  field.type = *type;
  if (open == std::string_view::npos)
    return TakesLength(*type) ? std::nullopt : std::optional(field);
  // "DATE(8)" fails here, as does text whose parentheses are not closed at its very end.
  if (!TakesLength(*type) || declared.back() != ')') return std::nullopt;
  // The size minus open minus 2 strips both parentheses: for "CHAR(20)" (size 8, open 4) this is
  // substr(5, 2), "20".
  const std::string_view inside = declared.substr(open + 1, declared.size() - open - 2);
  const size_t comma = inside.find(',');
  const std::optional<uint32_t> length = ParseNumber(inside.substr(0, comma));
  if (!length) return std::nullopt;
  field.length = *length;
  if (comma != std::string_view::npos) {
    const std::optional<uint32_t> decimals = ParseNumber(inside.substr(comma + 1));
    // A decimal count is taken only for NUMERIC and must fit 16 bits, so "CHAR(20,1)" gives
    // nothing.
    if (!decimals || *type != kNumericField || *decimals > 0xFFFF) return std::nullopt;
    field.decimals = static_cast<uint16_t>(*decimals);
  }
  return field;
}

}  // namespace engine
