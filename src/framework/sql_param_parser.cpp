/*
 * Rewrites an SQL statement for positional binding: ParseSqlParams walks it once, left to right,
 * copies text into the result, and replaces each colon marker by "?" while recording its name.
 * Quoted literals, bracketed names and comments go to CopyQuoted or CopyUntil. Each of these
 * copies its part unchanged and returns where scanning resumes, so a colon inside it is never
 * taken as a marker.
 */
#include "framework/sql_param_parser.h"

namespace framework {

namespace {

// Bytes above 127 count as name characters, so the bytes of multi-byte UTF-8 characters stay
// inside a name.
bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         static_cast<unsigned char>(c) > 127;
}

// Copies a quoted part that starts at `pos` (an opening quote, closed by `close`; a doubled
// closing quote stays inside) and returns the position after it.
std::size_t CopyQuoted(std::string_view sql, std::size_t pos, char close, std::string& out) {
  std::size_t end = pos + 1;
  while (end < sql.size()) {
    if (sql[end] == close) {
      // Only quotes escape by doubling; for a bracket the first ']' closes. With no closing
      // character the copy runs to the end of the text.
      if (close != ']' && end + 1 < sql.size() && sql[end + 1] == close) {
        end += 2;
        continue;
      }
      ++end;
      break;
    }
    ++end;
  }
  out.append(sql.substr(pos, end - pos));
  return end;
}

std::size_t CopyUntil(std::string_view sql, std::size_t pos, std::string_view stop,
                      std::string& out) {
  const std::size_t found = sql.find(stop, pos);
  // The stop text is copied too; an unclosed comment takes the rest of the statement.
  const std::size_t end = found == std::string_view::npos ? sql.size() : found + stop.size();
  out.append(sql.substr(pos, end - pos));
  return end;
}

}  // namespace

TParsedSql ParseSqlParams(std::string_view sql) {
  TParsedSql result;
  std::size_t pos = 0;
  while (pos < sql.size()) {
    const char c = sql[pos];
    const char next = pos + 1 < sql.size() ? sql[pos + 1] : '\0';
    if (c == '\'' || c == '"') {
      pos = CopyQuoted(sql, pos, c, result.text);
    } else if (c == '[') {
      pos = CopyQuoted(sql, pos, ']', result.text);
    } else if (c == '-' && next == '-') {
      pos = CopyUntil(sql, pos, "\n", result.text);
    } else if (c == '/' && next == '*') {
      pos = CopyUntil(sql, pos, "*/", result.text);
    } else if (c == ':' && next == ':') {
      result.text += ':';
      pos += 2;
    } else if (c == ':' && next == '"') {
      const std::size_t close = sql.find('"', pos + 2);
      // An unclosed quoted name is left as text, together with the rest of the statement.
      if (close == std::string_view::npos) {
        result.text.append(sql.substr(pos));
        pos = sql.size();
      } else {
        result.names.emplace_back(sql.substr(pos + 2, close - pos - 2));
        result.text += '?';
        pos = close + 1;
      }
    } else if (c == ':' && IsNameChar(next)) {
      std::size_t end = pos + 1;
      while (end < sql.size() && IsNameChar(sql[end]))
        ++end;
      // Every marker adds a name, so ":a = :a" gives names {"a", "a"} and two "?".
      result.names.emplace_back(sql.substr(pos + 1, end - pos - 1));
      result.text += '?';
      pos = end;
    } else {
      result.text += c;
      ++pos;
    }
  }
  return result;
}

}  // namespace framework
