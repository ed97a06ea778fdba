// The SQL parameter parser: finds the :name markers of a statement, in order of appearance.
//
// Rules: a colon followed by a name (letters, digits, "_" and characters above 127) or by a
// double-quoted name (:"my param") is a marker; a doubled colon is not a marker and stands
// for one colon; a colon followed by anything else is text. Nothing inside '…' or "…"
// literals, [ … ] names, "--" line comments or /* … */ comments is a marker, so the markers
// found are the ones an SQL engine binds.
//
// Threading: reentrant.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace framework {

struct TParsedSql {
  std::vector<std::string> names;  // one per marker, in order
  std::string text;                // markers replaced by "?", "::" by ":"
};

TParsedSql ParseSqlParams(std::string_view sql);

}  // namespace framework
