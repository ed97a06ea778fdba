/*
 * Recognizes the statements the engine runs itself from a token list and turns them into
 * EngineStatement values. ParseEngineStatement looks at the leading tokens and returns nullopt,
 * without consuming anything, for statements it does not handle, which are left to SQLite. Once a
 * form is recognized, the matching Parse function consumes tokens through TokenReader and ends
 * with ExpectEnd, so trailing text is a syntax error. TokenReader keeps a single position: Peek
 * calls never move it, Take calls move it only on a match, and every Expect or Refuse throws
 * kSqlSyntax with the offending token and its position.
 */
#include "engine/sql/engine_statement_parser.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "engine/sql/sql_errors.h"
#include "engine/sql/sql_types.h"

namespace engine {

namespace {

// Reads one statement's tokens front to back; every Expect fails with kSqlSyntax.
class TokenReader {
 public:
  explicit TokenReader(const std::vector<SqlToken>& tokens) : tokens_(tokens) {}

  bool AtEnd() const { return position_ >= tokens_.size(); }
  const SqlToken* Peek(size_t ahead = 0) const {
    // Returns nullptr past the end, so callers can look ahead without checking the length first.
    return position_ + ahead < tokens_.size() ? &tokens_[position_ + ahead] : nullptr;
  }
  bool PeekKeyword(std::string_view keyword, size_t ahead = 0) const {
    const SqlToken* token = Peek(ahead);
    return token != nullptr && token->IsKeyword(keyword);
  }
  bool PeekSymbol(std::string_view symbol) const {
    const SqlToken* token = Peek();
    return token != nullptr && token->IsSymbol(symbol);
  }

  // Advances only on a match. A miss leaves the position where it was.
  bool TakeKeyword(std::string_view keyword) {
    if (!PeekKeyword(keyword)) return false;
    ++position_;
    return true;
  }
  bool TakeSymbol(std::string_view symbol) {
    if (!PeekSymbol(symbol)) return false;
    ++position_;
    return true;
  }

  const SqlToken& Take(const char* what) {
    // Consumes any kind of token, and callers check the kind afterwards. At the end of the
    // statement it refuses, naming what was expected.
    if (AtEnd()) Refuse(std::string("expected ") + what + " at the end of the statement");
    return tokens_[position_++];
  }
  void ExpectKeyword(std::string_view keyword) {
    if (!TakeKeyword(keyword)) RefuseHere("expected " + std::string(keyword));
  }
  void ExpectSymbol(std::string_view symbol) {
    if (!TakeSymbol(symbol)) RefuseHere("expected \"" + std::string(symbol) + "\"");
  }
  std::string ExpectName(const char* what) {
    const SqlToken& token = Take(what);
    if (!token.IsName()) RefuseAt(token, std::string("expected ") + what);
    return token.text;
  }
  void ExpectEnd() {
    if (!AtEnd()) RefuseHere("unexpected text");
  }

  // The number of parameter markers before the current token.
  size_t ParametersBefore() const {
    // Counts the parameter markers before the current position. For example, in "EXECUTE PROCEDURE
    // p(?, 1, ?)" the second "?" gets number 1.
    size_t count = 0;
    for (size_t i = 0; i < position_ && i < tokens_.size(); ++i) {
      if (tokens_[i].kind == SqlTokenKind::kParameter) ++count;
    }
    return count;
  }

  [[noreturn]] void RefuseHere(const std::string& what) const {
    if (AtEnd()) Refuse(what + " at the end of the statement");
    RefuseAt(tokens_[position_], what);
  }
  [[noreturn]] static void RefuseAt(const SqlToken& token, const std::string& what) {
    // Reports a 1-based position: a token at offset 0 is shown as position 1.
    Refuse(what + " near \"" + token.text + "\" at position " + std::to_string(token.offset + 1));
  }
  [[noreturn]] static void Refuse(const std::string& what) { FailSql(kSqlSyntax, what); }

 private:
  const std::vector<SqlToken>& tokens_;
  size_t position_ = 0;
};

uint32_t ParseCount(TokenReader& reader, const char* what) {
  const SqlToken& token = reader.Take(what);
  uint32_t value = 0;
  const char* end = token.text.data() + token.text.size();
  // Accepts only a number token whose whole text parses as an unsigned 32-bit value. For example,
  // "10.5" stops at the '.' and is refused, and a value too large for 32 bits sets ec and is
  // refused too.
  const auto result = std::from_chars(token.text.data(), end, value);
  if (token.kind != SqlTokenKind::kNumber || result.ec != std::errc() || result.ptr != end) {
    TokenReader::RefuseAt(token, std::string("expected ") + what);
  }
  return value;
}

FieldType ParseTypeName(TokenReader& reader) {
  const SqlToken& token = reader.Take("a column type");
  const std::optional<FieldType> type =
      token.kind == SqlTokenKind::kWord ? SqlTypeFromName(token.text) : std::nullopt;
  if (!type) TokenReader::RefuseAt(token, "unknown column type");
  // The word PRECISION is optional after the double type, so "DOUBLE PRECISION" is also accepted.
  if (*type == kDoubleField) reader.TakeKeyword("PRECISION");
  return *type;
}

FieldDescriptor ParseColumnDefinition(TokenReader& reader) {
  FieldDescriptor column;
  column.name = reader.ExpectName("a column name");
  column.type = ParseTypeName(reader);
  // The length and the decimals are both optional, and decimals can follow only a length. Decimals
  // above 65535 are refused because they are stored in 16 bits.
  if (reader.TakeSymbol("(")) {
    column.length = ParseCount(reader, "a column length");
    if (reader.TakeSymbol(",")) {
      const uint32_t decimals = ParseCount(reader, "a number of decimals");
      if (decimals > std::numeric_limits<uint16_t>::max()) {
        TokenReader::Refuse("too many decimals for column " + column.name);
      }
      column.decimals = static_cast<uint16_t>(decimals);
    }
    reader.ExpectSymbol(")");
  }
  return column;
}

SqlValue NumberValue(const std::string& text, bool negative) {
  int64_t whole = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, whole);
  // Tries a whole int64 first and falls back to a double. For example, "42" gives 42 (or -42 after
  // a "-"), "1.5" fails the end check and gives 1.5, and an integer too large for int64 also
  // becomes a double.
  if (result.ec == std::errc() && result.ptr == end) return negative ? -whole : whole;
  const double real = std::strtod(text.c_str(), nullptr);
  return negative ? -real : real;
}

ProcedureArgument ParseArgument(TokenReader& reader) {
  ProcedureArgument argument;
  // A parameter is numbered before its marker is taken, so the count excludes the marker itself.
  if (reader.Peek() != nullptr && reader.Peek()->kind == SqlTokenKind::kParameter) {
    argument.isParameter = true;
    argument.parameter = reader.ParametersBefore();
    reader.Take("an argument");
    return argument;
  }
  // A leading "-" is allowed only before a number token and is refused before anything else.
  const bool negative = reader.TakeSymbol("-");
  const SqlToken& token = reader.Take("an argument");
  if (token.kind == SqlTokenKind::kNumber) {
    argument.value = NumberValue(token.text, negative);
  } else if (negative) {
    TokenReader::RefuseAt(token, "expected a number after \"-\"");
  } else if (token.kind == SqlTokenKind::kString) {
    argument.value = token.text;
  } else if (token.IsKeyword("NULL")) {
    argument.value = std::monostate{};
  } else if (token.IsKeyword("TRUE") || token.IsKeyword("FALSE")) {
    // TRUE and FALSE become the integers 1 and 0.
    argument.value = int64_t{token.IsKeyword("TRUE") ? 1 : 0};
  } else {
    TokenReader::RefuseAt(token, "expected a value as procedure argument");
  }
  return argument;
}

ExecuteProcedure ParseExecuteProcedure(TokenReader& reader) {
  reader.ExpectKeyword("PROCEDURE");
  ExecuteProcedure statement;
  statement.name = reader.ExpectName("a procedure name");
  reader.ExpectSymbol("(");
  // An empty argument list such as "p()" is accepted.
  if (!reader.TakeSymbol(")")) {
    do {
      statement.arguments.push_back(ParseArgument(reader));
    } while (reader.TakeSymbol(","));
    reader.ExpectSymbol(")");
  }
  reader.ExpectEnd();
  return statement;
}

CreateTableStatement ParseCreateTable(TokenReader& reader) {
  CreateTableStatement statement;
  statement.table = reader.ExpectName("a table name");
  reader.ExpectSymbol("(");
  do {
    statement.columns.push_back(ParseColumnDefinition(reader));
  } while (reader.TakeSymbol(","));
  reader.ExpectSymbol(")");
  reader.ExpectEnd();
  return statement;
}

AlterTableAction ParseAlterAction(TokenReader& reader) {
  AlterTableAction action;
  if (reader.TakeKeyword("ADD")) {
    action.add = true;
    // "COLUMN" is the keyword unless it is the column's own name (followed by its type).
    if (reader.PeekKeyword("COLUMN") && reader.Peek(1) != nullptr && reader.Peek(1)->IsName() &&
        reader.Peek(2) != nullptr && !reader.Peek(2)->IsSymbol(",") &&
        !reader.Peek(2)->IsSymbol("(")) {
      reader.TakeKeyword("COLUMN");
    }
    action.column = ParseColumnDefinition(reader);
    return action;
  }
  if (reader.TakeKeyword("DROP")) {
    // COLUMN is taken as the keyword only when a name follows it. Otherwise it is read as the name
    // of the dropped column.
    if (reader.PeekKeyword("COLUMN") && reader.Peek(1) != nullptr && reader.Peek(1)->IsName()) {
      reader.TakeKeyword("COLUMN");
    }
    action.column.name = reader.ExpectName("a column name");
    return action;
  }
  // RefuseHere never returns, so no value is needed after it.
  reader.RefuseHere("expected ADD or DROP");
}

AlterTableStatement ParseAlterTable(TokenReader& reader) {
  reader.ExpectKeyword("TABLE");
  AlterTableStatement statement;
  statement.table = reader.ExpectName("a table name");
  do {
    statement.actions.push_back(ParseAlterAction(reader));
  } while (reader.TakeSymbol(","));
  reader.ExpectEnd();
  return statement;
}

CreateIndexStatement ParseCreateIndex(TokenReader& reader, bool unique) {
  CreateIndexStatement statement;
  statement.unique = unique;
  statement.index = reader.ExpectName("an index name");
  reader.ExpectKeyword("ON");
  statement.table = reader.ExpectName("a table name");
  reader.ExpectSymbol("(");
  do {
    IndexColumn column;
    column.name = reader.ExpectName("a column name");
    // ASC is optional. A column without DESC is ascending.
    if (reader.TakeKeyword("DESC")) {
      column.descending = true;
    } else {
      reader.TakeKeyword("ASC");
    }
    statement.columns.push_back(std::move(column));
  } while (reader.TakeSymbol(","));
  reader.ExpectSymbol(")");
  reader.ExpectEnd();
  return statement;
}

DropIndexStatement ParseDropIndex(TokenReader& reader) {
  DropIndexStatement statement;
  const std::string first = reader.ExpectName("an index name");
  // Accepts both "DROP INDEX t.i" and "DROP INDEX i ON t".
  if (reader.TakeSymbol(".")) {
    statement.table = first;
    statement.index = reader.ExpectName("an index name");
  } else {
    statement.index = first;
    reader.ExpectKeyword("ON");
    statement.table = reader.ExpectName("a table name");
  }
  reader.ExpectEnd();
  return statement;
}

std::optional<EngineStatement> ParseCreate(TokenReader& reader) {
  // Looks ahead before consuming anything, so a form it does not handle, such as CREATE VIEW,
  // returns nullopt with the reader untouched.
  if (reader.PeekKeyword("TABLE", 1)) {
    reader.Take("CREATE");
    reader.Take("TABLE");
    return ParseCreateTable(reader);
  }
  if (reader.PeekKeyword("INDEX", 1)) {
    reader.Take("CREATE");
    reader.Take("INDEX");
    return ParseCreateIndex(reader, false);
  }
  if (reader.PeekKeyword("UNIQUE", 1) && reader.PeekKeyword("INDEX", 2)) {
    reader.Take("CREATE");
    reader.Take("UNIQUE");
    reader.Take("INDEX");
    return ParseCreateIndex(reader, true);
  }
  return std::nullopt;
}

std::optional<EngineStatement> ParseDrop(TokenReader& reader) {
  if (reader.PeekKeyword("TABLE", 1)) {
    reader.Take("DROP");
    reader.Take("TABLE");
    DropTableStatement statement{reader.ExpectName("a table name")};
    reader.ExpectEnd();
    return statement;
  }
  if (reader.PeekKeyword("INDEX", 1)) {
    reader.Take("DROP");
    reader.Take("INDEX");
    return ParseDropIndex(reader);
  }
  return std::nullopt;
}

// The optional noise word after BEGIN, COMMIT and ROLLBACK.
void TakeTransactionWord(TokenReader& reader) {
  // Takes at most one of TRANSACTION, TRAN or WORK, and none of them is required.
  if (!reader.TakeKeyword("TRANSACTION") && !reader.TakeKeyword("TRAN")) {
    reader.TakeKeyword("WORK");
  }
}

TransactionStatement ParseRollback(TokenReader& reader) {
  TakeTransactionWord(reader);
  TransactionStatement statement{TransactionStatement::kRollback, {}};
  // Accepts both "ROLLBACK TO sp" and "ROLLBACK TO SAVEPOINT sp".
  if (reader.TakeKeyword("TO")) {
    reader.TakeKeyword("SAVEPOINT");
    statement.kind = TransactionStatement::kRollbackToSavepoint;
    statement.savepoint = reader.ExpectName("a savepoint name");
  }
  reader.ExpectEnd();
  return statement;
}

std::optional<EngineStatement> ParseTransaction(TokenReader& reader) {
  // START is accepted as a synonym for BEGIN.
  if (reader.TakeKeyword("BEGIN") || reader.TakeKeyword("START")) {
    TakeTransactionWord(reader);
    reader.ExpectEnd();
    return TransactionStatement{TransactionStatement::kBegin, {}};
  }
  if (reader.TakeKeyword("COMMIT")) {
    TakeTransactionWord(reader);
    reader.ExpectEnd();
    return TransactionStatement{TransactionStatement::kCommit, {}};
  }
  if (reader.TakeKeyword("ROLLBACK")) return ParseRollback(reader);
  // Reached only for SAVEPOINT, because the dispatcher enters here only after seeing one of the
  // five transaction keywords.
  reader.ExpectKeyword("SAVEPOINT");
  TransactionStatement statement{TransactionStatement::kSavepoint,
                                 reader.ExpectName("a savepoint name")};
  reader.ExpectEnd();
  return statement;
}

}  // namespace

std::optional<EngineStatement> ParseEngineStatement(const std::vector<SqlToken>& tokens) {
  TokenReader reader(tokens);
  // An empty token list is not an engine statement.
  if (reader.AtEnd()) return std::nullopt;
  // EXECUTE is handled here only when PROCEDURE follows it, and any other use is left to SQLite.
  if (reader.PeekKeyword("EXECUTE") && reader.PeekKeyword("PROCEDURE", 1)) {
    reader.Take("EXECUTE");
    return ParseExecuteProcedure(reader);
  }
  if (reader.PeekKeyword("CREATE")) return ParseCreate(reader);
  if (reader.PeekKeyword("DROP")) return ParseDrop(reader);
  // ALTER is handled only when followed by TABLE.
  if (reader.PeekKeyword("ALTER") && reader.PeekKeyword("TABLE", 1)) {
    reader.Take("ALTER");
    return ParseAlterTable(reader);
  }
  if (reader.PeekKeyword("BEGIN") || reader.PeekKeyword("START") || reader.PeekKeyword("COMMIT") ||
      reader.PeekKeyword("ROLLBACK") || reader.PeekKeyword("SAVEPOINT")) {
    return ParseTransaction(reader);
  }
  return std::nullopt;
}

}  // namespace engine
