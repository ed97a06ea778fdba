/*
 * Turns the field-list text of table creation into FieldDescriptor values. ParseFieldList splits
 * the text on ';', skips empty entries and hands each entry to ParseEntry. ParseEntry splits the
 * entry on ',', maps the type name through kTypeNames and reads the optional length and decimals
 * with ParseNumber. Only the syntax is checked here; name, length and format rules are left to
 * ApplyFieldRules. One malformed entry fails the whole call with ADS_E_INVALID_FIELD_DEFINITION,
 * quoting that entry.
 */
#include "engine/storage/field_list.h"

#include <charconv>
#include <optional>
#include <string>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "platform/text_case.h"

namespace engine {

namespace {

struct TypeName {
  const char* name;
  uint16_t type;
};

// Each name appears once, so at most one row matches in ParseEntry even though the loop does not
// stop; matching ignores letter case.
constexpr TypeName kTypeNames[] = {
    {"Logical", kLogicalField},
    {"Numeric", kNumericField},
    {"Date", kDateField},
    {"Character", kStringField},
    {"Memo", kMemoField},
    {"Binary", kBinaryField},
    {"Image", kImageField},
    {"VarChar", kVarCharField},
    {"CompactDate", kCompactDateField},
    {"Double", kDoubleField},
    {"Integer", kIntegerField},
    {"ShortInteger", kShortIntegerField},
    {"Time", kTimeField},
    {"TimeStamp", kTimeStampField},
    {"AutoInc", kAutoIncrementField},
    {"Raw", kRawField},
    {"CurDouble", kCurrencyDoubleField},
    {"Money", kMoneyField},
    {"CIString", kCaseInsensitiveStringField},
    {"RowVersion", kRowVersionField},
    {"ModTime", kModificationTimeField},
};

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    // When no separator is left, end is npos and end - start wraps to a huge count, which substr
    // clamps to the rest of the text. A trailing separator therefore yields one last empty part.
    parts.push_back(Trimmed(text.substr(start, end - start)));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

[[noreturn]] void Refuse(std::string_view entry, const std::string& why) {
  Fail(ADS_E_INVALID_FIELD_DEFINITION, "\"" + std::string(entry) + "\": " + why);
}

std::optional<uint32_t> ParseNumber(std::string_view text) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing into an unsigned type makes from_chars refuse a sign and any value above 4294967295.
  // The end check refuses trailing characters such as "10x".
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool NeedsLength(uint16_t type) {
  return type == kNumericField || type == kStringField || type == kCaseInsensitiveStringField ||
         type == kRawField;
}

FieldDescriptor ParseEntry(std::string_view entry) {
  const std::vector<std::string_view> parts = Split(entry, ',');
  // For example, " Price , numeric , 10 , 2 " gives name "Price", type kNumericField, length 10
  // and decimals 2, while "Price" alone is refused here.
  if (parts.size() < 2) Refuse(entry, "a field needs a name and a type");
  if (parts.size() > 4) Refuse(entry, "too many parts");
  FieldDescriptor field;
  // The name is taken as written, even when empty; CheckName judges it later.
  field.name = std::string(parts[0]);
  bool known = false;
  for (const TypeName& name : kTypeNames) {
    if (platform::EqualsIgnoreCase(name.name, parts[1])) {
      field.type = name.type;
      known = true;
    }
  }
  if (!known) Refuse(entry, "unknown type \"" + std::string(parts[1]) + "\"");
  // An empty length part counts as absent. So "Code,Character,," is refused for lacking a length,
  // while "Flag,Logical,," keeps length 0, which ApplyFieldRules later replaces.
  if (parts.size() >= 3 && !parts[2].empty()) {
    const std::optional<uint32_t> length = ParseNumber(parts[2]);
    if (!length) Refuse(entry, "the length is not a number");
    field.length = *length;
  } else if (NeedsLength(field.type)) {
    Refuse(entry, "the type needs a length");
  }
  if (parts.size() == 4 && !parts[3].empty()) {
    const std::optional<uint32_t> decimals = ParseNumber(parts[3]);
    // Decimals above 0xFFFF would not fit the uint16_t member, so they are refused with the same
    // message as text that is not a number.
    if (!decimals || *decimals > 0xFFFF) Refuse(entry, "the decimals are not a number");
    field.decimals = static_cast<uint16_t>(*decimals);
  }
  return field;
}

}  // namespace

std::vector<FieldDescriptor> ParseFieldList(std::string_view text) {
  std::vector<FieldDescriptor> fields;
  for (std::string_view entry : Split(text, ';')) {
    // Blank entries, whether from a trailing ';' or from text of only blanks, are skipped, so
    // empty text gives an empty vector.
    if (!entry.empty()) fields.push_back(ParseEntry(entry));
  }
  return fields;
}

}  // namespace engine
