/*
 * Works out the ADT record layout of a result set, one column at a time. A declared table field is
 * kept when every value fits it; otherwise the type comes from the kinds of values found in the
 * column. Names are cleaned and then made unique, ignoring case, against the earlier columns.
 * FitRecordLength then turns Character fields into Memo until the summed field lengths fit the
 * record limit.
 */
#include "engine/sql/result_set.h"

#include <algorithm>
#include <limits>
#include <set>

#include "platform/text_case.h"

namespace engine {

namespace {

constexpr size_t kLongestCharacterColumn = 254;
constexpr uint32_t kLongestRecord = 65000;

struct ValueKinds {
  bool integer = false;
  bool wide = false;  // an integer beyond 32 bits
  bool real = false;
  bool text = false;
  bool bytes = false;
  size_t longestText = 0;
};

ValueKinds KindsOf(const ResultSet& result, size_t column) {
  ValueKinds kinds;
  for (const auto& row : result.rows) {
    const SqlValue& value = row[column];
    if (const int64_t* number = std::get_if<int64_t>(&value)) {
      kinds.integer = true;
      // ADT integer fields keep the lowest 32-bit value as their empty marker.
      if (*number <= std::numeric_limits<int32_t>::min() ||
          *number > std::numeric_limits<int32_t>::max()) {
        kinds.wide = true;
      }
    } else if (std::holds_alternative<double>(value)) {
      kinds.real = true;
    } else if (std::holds_alternative<SqlBytes>(value)) {
      kinds.bytes = true;
    } else if (!IsNull(value)) {
      kinds.text = true;
    }
    // The length covers every non-null value, numbers included, as text. A column holding 12345
    // and "ab" has a longestText of 5.
    if (!IsNull(value)) kinds.longestText = std::max(kinds.longestText, SqlValueText(value).size());
  }
  return kinds;
}

FieldDescriptor InferredField(const ResultSet& result, size_t column) {
  const ValueKinds kinds = KindsOf(result, column);
  FieldDescriptor field;
  // Kinds take precedence in the order bytes, text, real, wide, integer. A column mixing integers
  // and doubles becomes Double, and any text value makes it Character.
  if (kinds.bytes) {
    field.type = kBinaryField;
  } else if (kinds.text) {
    field.type = kinds.longestText > kLongestCharacterColumn ? kMemoField : kStringField;
    // A column whose longest value has 254 characters stays Character(254), and one of 255 becomes
    // Memo. The length is at least 1, so a column of empty texts still has one.
    field.length = static_cast<uint32_t>(std::max<size_t>(kinds.longestText, 1));
  } else if (kinds.real) {
    field.type = kDoubleField;
  } else if (kinds.wide) {
    field.type = kNumericField;
    field.length = 20;
  } else if (kinds.integer) {
    field.type = kIntegerField;
  } else {
    field.type = kStringField;
    field.length = 1;
  }
  return field;
}

// A declared field whose values all fit it as declared; nothing otherwise.
std::optional<FieldDescriptor> UsableDeclared(const ResultSet& result, size_t column) {
  const std::optional<FieldDescriptor>& declared = result.columns[column].declared;
  if (!declared) return std::nullopt;
  // Only declared character-like fields are checked against their values; any other declared type
  // is used as it is.
  if (declared->type == kStringField || declared->type == kCaseInsensitiveStringField ||
      declared->type == kRawField) {
    const ValueKinds kinds = KindsOf(result, column);
    // A value longer than the declared length makes the column fall back to inference instead of
    // being cut.
    if (kinds.longestText > declared->length) return std::nullopt;
  }
  return declared;
}

std::string FieldName(const std::string& name) {
  std::string cleaned;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    cleaned += (c == ';' || c == ',' || u < 0x20 || u == 0x7F) ? '_' : c;
  }
  if (cleaned.size() > kMaxFieldNameLength) cleaned.resize(kMaxFieldNameLength);
  return cleaned.empty() ? "EXPR" : cleaned;
}

std::string UniqueName(const std::string& name, std::vector<std::string>& taken) {
  auto isTaken = [&](const std::string& candidate) {
    return std::any_of(taken.begin(), taken.end(), [&](const std::string& other) {
      return platform::EqualsIgnoreCase(other, candidate);
    });
  };
  std::string candidate = name;
  // The comparison ignores case, so "ID" followed by "id" and "ID" gives "ID", "id_2" and "ID_3".
  // The name is shortened so that it still fits kMaxFieldNameLength with its suffix.
  for (int suffix = 2; isTaken(candidate); ++suffix) {
    const std::string tail = "_" + std::to_string(suffix);
    candidate = name.substr(0, kMaxFieldNameLength - tail.size()) + tail;
  }
  taken.push_back(candidate);
  return candidate;
}

uint32_t FieldLength(const FieldDescriptor& field) {
  // The length as ADT stores the field, once the table's field rules have been applied to a copy.
  FieldDescriptor copy = field;
  ApplyFieldRules(kAdtTable, copy);
  return copy.length;
}

// Turns the longest Character columns into Memo until the record fits.
void FitRecordLength(std::vector<FieldDescriptor>& fields) {
  for (;;) {
    uint32_t total = 0;
    for (const FieldDescriptor& field : fields)
      total += FieldLength(field);
    if (total <= kLongestRecord) return;
    auto longest = std::max_element(fields.begin(), fields.end(),
                                    [](const FieldDescriptor& a, const FieldDescriptor& b) {
                                      const bool aText = a.type == kStringField;
                                      const bool bText = b.type == kStringField;
                                      // Character fields rank above all other fields, and among
                                      // them the longer one ranks higher. So max_element picks the
                                      // longest Character field, or a field of another type when
                                      // none are left.
                                      if (aText != bText) return !aText;
                                      return a.length < b.length;
                                    });
    // With no Character field left, the loop stops and the fields stay as they are.
    if (longest == fields.end() || longest->type != kStringField) return;
    longest->type = kMemoField;
  }
}

}  // namespace

RecordLayout ResultLayout(const ResultSet& result) {
  std::vector<FieldDescriptor> fields;
  std::vector<std::string> taken;
  for (size_t i = 0; i < result.columns.size(); ++i) {
    FieldDescriptor field = UsableDeclared(result, i).value_or(InferredField(result, i));
    field.name = UniqueName(FieldName(result.columns[i].name), taken);
    fields.push_back(std::move(field));
  }
  FitRecordLength(fields);
  return RecordLayout(kAdtTable, std::move(fields));
}

}  // namespace engine
