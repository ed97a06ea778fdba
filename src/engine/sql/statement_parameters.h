// The parameters of a prepared statement and the values bound to them.
//
// Every marker of the statement's text is one parameter, numbered from 1 in order of
// appearance across the whole text (a script's statements included): "?" markers and
// ":name" markers alike, so a name used twice is two parameters. A parameter is bound by its
// number, or by its name, which binds every marker of that name. Bindings last until the
// statement is prepared again. Values are SQL values (sql_value.h); a binary value may be
// given in pieces. Threads: used under the API lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/sql/sql_lexer.h"
#include "engine/sql/sql_value.h"

namespace engine {

// The parameter markers of `tokens` as AdsGetSQLStmtParams lists them: names, "?" for "?".
std::vector<std::string> MarkerNames(const std::vector<SqlToken>& tokens);

class StatementParameters {
 public:
  // Forgets every binding and takes the markers of a newly prepared text.
  void Reset(std::vector<std::string> markers);

  size_t Count() const { return markers_.size(); }

  // Binds `value` to the parameters `field` names (a name, or ADS_FIELD(n)).
  // ADS_E_FIELD_NOT_FOUND when it names none.
  void Set(const char* field, const SqlValue& value);

  // Writes `length` bytes at `offset` of a binary value of `total` bytes bound to `field`; a
  // piece at offset 0 starts the value afresh. ADS_E_INVALID_ARGUMENT when the piece runs
  // beyond `total`.
  void SetBinaryPiece(const char* field, uint32_t total, uint32_t offset, const uint8_t* data,
                      uint32_t length);

  // The value bound to parameter `index` (0-based). ADS_E_SQL (kSqlParameter) when it has
  // none.
  const SqlValue& Value(size_t index) const;

 private:
  std::vector<size_t> Positions(const char* field) const;

  std::vector<std::string> markers_;
  std::vector<std::optional<SqlValue>> values_;
};

}  // namespace engine
