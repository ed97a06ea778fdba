/*
 * Keeps the parameter markers of a prepared text and one optional value for each. Reset installs
 * the markers at prepare time and clears every binding. Set and SetBinaryPiece resolve a field to
 * marker positions through Positions, then write each one, so a name bound once fills every marker
 * of that name. Value is read while the statement runs and fails for any position still unbound.
 */
#include "engine/sql/statement_parameters.h"

#include <cstring>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/sql/sql_errors.h"
#include "platform/text_case.h"

namespace engine {

// Markers keep their token order, and repeats stay separate entries, so position n here is
// script-wide parameter n+1.
std::vector<std::string> MarkerNames(const std::vector<SqlToken>& tokens) {
  std::vector<std::string> names;
  for (const SqlToken& token : tokens) {
    if (token.kind == SqlTokenKind::kParameter) names.push_back(token.text);
  }
  return names;
}

void StatementParameters::Reset(std::vector<std::string> markers) {
  markers_ = std::move(markers);
  // Every position starts unbound, so values from an earlier text never carry over.
  values_.assign(markers_.size(), std::nullopt);
}

std::vector<size_t> StatementParameters::Positions(const char* field) const {
  std::vector<size_t> positions;
  // A field number arrives as the pointer value itself rather than as text. For example
  // ADS_FIELD(2) gives position 1; 0 or a number above Count() fails.
  if (ADS_IS_FIELD_NUMBER(field)) {
    const auto number = static_cast<size_t>(reinterpret_cast<uintptr_t>(field));
    if (number >= 1 && number <= markers_.size()) positions.push_back(number - 1);
    if (positions.empty()) {
      Fail(ADS_E_FIELD_NOT_FOUND, "the statement has no parameter " + std::to_string(number));
    }
    return positions;
  }
  std::string_view name = field;
  // A leading colon is dropped, so ":id" and "id" both match. "?" markers never match a name. With
  // markers {id, ?, id} and name "ID", positions 0 and 2 are bound.
  if (!name.empty() && name.front() == ':') name.remove_prefix(1);
  for (size_t i = 0; i < markers_.size(); ++i) {
    if (markers_[i] != "?" && platform::EqualsIgnoreCase(markers_[i], name)) positions.push_back(i);
  }
  if (positions.empty()) {
    Fail(ADS_E_FIELD_NOT_FOUND, "the statement has no parameter \"" + std::string(name) + "\"");
  }
  return positions;
}

void StatementParameters::Set(const char* field, const SqlValue& value) {
  for (size_t position : Positions(field))
    values_[position] = value;
}

void StatementParameters::SetBinaryPiece(const char* field, uint32_t total, uint32_t offset,
                                         const uint8_t* data, uint32_t length) {
  // The sum is taken in 64 bits, so an offset of 4294967295 with length 1 fails instead of
  // wrapping to 0.
  if (uint64_t{offset} + length > total) {
    Fail(ADS_E_INVALID_ARGUMENT, "the piece runs beyond the value's total length");
  }
  if (length > 0 && data == nullptr) Fail(ADS_E_INVALID_ARGUMENT, "no data given");
  for (size_t position : Positions(field)) {
    std::optional<SqlValue>& slot = values_[position];
    SqlBytes* bytes = slot ? std::get_if<SqlBytes>(&*slot) : nullptr;
    // A piece at offset 0, or a slot not yet holding bytes, restarts the value as `total` zero
    // bytes. Other pieces keep what is there and resize it to `total`. For total 10, a piece (0, 4
    // bytes) and then a piece (4, 6 bytes) fill the whole value.
    if (offset == 0 || bytes == nullptr) {
      slot = SqlBytes{std::string(total, '\0')};
      bytes = std::get_if<SqlBytes>(&*slot);
    }
    bytes->bytes.resize(total, '\0');
    if (length > 0) std::memcpy(bytes->bytes.data() + offset, data, length);
  }
}

const SqlValue& StatementParameters::Value(size_t index) const {
  // Both an index past the values and an unbound slot fail. The message gives the 1-based number
  // and adds the marker's name unless it is "?".
  if (index >= values_.size() || !values_[index]) {
    const std::string name = index < markers_.size() ? markers_[index] : "?";
    FailSql(kSqlParameter, "parameter " + std::to_string(index + 1) +
                               (name == "?" ? "" : " (" + name + ")") + " has no value");
  }
  return *values_[index];
}

}  // namespace engine
