/*
 * Converts between stored-form text and the TFormObject tree. Parsing is recursive descent over a
 * string_view with a single cursor. Each token reader skips blanks through Peek, PeekIdentifier
 * looks ahead without moving, and Fail turns the cursor position into a line number for
 * EReadError. Printing walks the tree the other way, indents two spaces per level, and writes
 * strings, floats and binary blocks in forms the parser reads back.
 */
#include "framework/form_text.h"

#include <charconv>
#include <cstdio>

#include "framework/exception.h"
#include "framework/messages.h"
#include "framework/text.h"

namespace framework {

namespace {

bool IsIdentStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(char c) {
  // Dots count as identifier characters, so dotted property paths such as "SQL.Strings" and
  // qualified references are each read as one identifier.
  return IsIdentStart(c) || (c >= '0' && c <= '9') || c == '.';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  TFormObject Object() {
    const std::string keyword = Identifier();
    if (!SameText(keyword, "object") && !SameText(keyword, "inherited") &&
        !SameText(keyword, "inline")) {
      Fail("'object' expected");
    }
    TFormObject object;
    std::string first = Identifier();
    // "Name: Class" gives both parts; a lone word is taken as the class and leaves the name empty.
    if (Peek() == ':') {
      ++pos_;
      object.Name = std::move(first);
      object.ClassName = Identifier();
    } else {
      object.ClassName = std::move(first);
    }
    while (true) {
      const std::string word = PeekIdentifier();
      if (SameText(word, "end")) {
        Identifier();
        return object;
      }
      // Anything that is neither end nor a nested object keyword is parsed as a property, which
      // fails unless an identifier and '=' follow.
      if (SameText(word, "object") || SameText(word, "inherited") || SameText(word, "inline")) {
        object.Children.push_back(Object());
      } else {
        object.Properties.push_back(Property());
      }
    }
  }

  void ExpectEnd() {
    SkipBlanks();
    if (pos_ != text_.size()) Fail("end of text expected");
  }

 private:
  [[noreturn]] void Fail(std::string_view what) const {
    int line = 1;
    for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i)
      line += text_[i] == '\n';
    throw EReadError(Format(messages::kParseError, {what, IntToStr(line)}));
  }

  void SkipBlanks() {
    // Every byte up to and including space counts as blank. The unsigned cast keeps bytes above
    // 127 from being taken as blanks.
    while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= ' ')
      ++pos_;
  }

  char Peek() {
    SkipBlanks();
    // Returns '\0' at the end of the text. No token starts with that character, so callers fall
    // into their error branches instead of reading past the end.
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }

  void Expect(char c) {
    if (Peek() != c) Fail(std::string("'") + c + "' expected");
    ++pos_;
  }

  std::string PeekIdentifier() {
    const std::size_t saved = pos_;
    SkipBlanks();
    std::string word;
    // Returns an empty string when no identifier follows, and restores the cursor in both cases.
    if (pos_ < text_.size() && IsIdentStart(text_[pos_])) word = Identifier();
    pos_ = saved;
    return word;
  }

  std::string Identifier() {
    if (!IsIdentStart(Peek())) Fail("identifier expected");
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsIdentChar(text_[pos_]))
      ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  TFormProperty Property() {
    TFormProperty property;
    property.Name = Identifier();
    Expect('=');
    property.Value = Value();
    return property;
  }

  TFormValue Value() {
    const char c = Peek();
    if (c == '\'' || c == '#') return TFormValue::FromString(StringValue());
    if (c == '-' || IsDigit(c)) return Number();
    if (c == '[') return SetValue();
    if (c == '(') return ListValue();
    if (c == '{') return BinaryValue();
    if (c == '<') return CollectionValue();
    if (IsIdentStart(c)) return TFormValue::FromIdentifier(Identifier());
    Fail("value expected");
  }

  // Quoted pieces and #codes written next to each other, joined across lines by "+".
  std::string StringValue() {
    SkipBlanks();
    std::string text;
    while (true) {
      // Pieces are read without skipping blanks, so only directly adjacent pieces join; blanks are
      // allowed only around a '+'.
      const char c = pos_ < text_.size() ? text_[pos_] : '\0';
      if (c == '\'') {
        QuotedPiece(text);
      } else if (c == '#') {
        CodePiece(text);
      } else {
        // On anything but '+', the cursor goes back to just after the last piece, so the caller
        // sees the next token untouched. For example, 'a' + #65'b' gives the three bytes a, 65 and
        // b.
        const std::size_t saved = pos_;
        if (Peek() != '+') {
          pos_ = saved;
          return text;
        }
        ++pos_;
        const char next = Peek();
        if (next != '\'' && next != '#') Fail("string expected");
      }
    }
  }

  void QuotedPiece(std::string& text) {
    ++pos_;
    while (true) {
      // A quoted piece may not span lines. The printer never puts a line break inside quotes,
      // because it writes control bytes as #codes.
      if (pos_ >= text_.size() || text_[pos_] == '\n') Fail("unterminated string");
      if (text_[pos_] == '\'') {
        // Two quotes in a row stand for one quote character and do not end the piece.
        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
          text += '\'';
          pos_ += 2;
          continue;
        }
        ++pos_;
        return;
      }
      text += text_[pos_++];
    }
  }

  void CodePiece(std::string& text) {
    ++pos_;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsDigit(text_[pos_]))
      ++pos_;
    int code = 0;
    std::from_chars(text_.data() + start, text_.data() + pos_, code);
    // Needs at least one digit and a value of at most 255, because the code becomes a single byte.
    if (pos_ == start || code > 255) Fail("character code expected");
    text += static_cast<char>(code);
  }

  TFormValue Number() {
    SkipBlanks();
    const std::size_t start = pos_;
    if (text_[pos_] == '-') ++pos_;
    bool real = false;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '.' || c == 'e' || c == 'E') {
        real = true;
      } else if (!(IsDigit(c) || ((c == '-' || c == '+') &&
                                  (text_[pos_ - 1] == 'e' || text_[pos_ - 1] == 'E')))) {
        break;
      }
      ++pos_;
    }
    const std::string_view digits = text_.substr(start, pos_ - start);
    // A point or exponent letter makes the number a float. from_chars must then consume every
    // collected character, so "1.2.3" fails instead of reading 1.2.
    if (real) {
      double value = 0;
      const auto [end, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), value);
      if (error != std::errc() || end != digits.data() + digits.size()) Fail("number expected");
      return TFormValue::FromFloat(value);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Integers outside the 64-bit range fail here instead of wrapping.
    if (error != std::errc() || end != digits.data() + digits.size()) Fail("number expected");
    return TFormValue::FromInteger(value);
  }

  TFormValue SetValue() {
    Expect('[');
    std::vector<std::string> names;
    if (Peek() != ']') {
      names.push_back(Identifier());
      while (Peek() == ',') {
        ++pos_;
        names.push_back(Identifier());
      }
    }
    Expect(']');
    return TFormValue::FromSet(std::move(names));
  }

  TFormValue ListValue() {
    Expect('(');
    std::vector<TFormValue> items;
    // List items have no separators; the end check stops the loop once Peek returns '\0' at the
    // end of the text.
    while (Peek() != ')') {
      if (pos_ >= text_.size()) Fail("')' expected");
      items.push_back(Value());
    }
    ++pos_;
    return TFormValue::FromList(std::move(items));
  }

  TFormValue BinaryValue() {
    Expect('{');
    std::vector<std::uint8_t> bytes;
    while (Peek() != '}') {
      // Each byte is exactly two adjacent hex digits. Blanks and line breaks may sit between pairs
      // but not inside one, so "01 02FF" gives 1, 2 and 255.
      if (pos_ + 1 >= text_.size()) Fail("'}' expected");
      unsigned value = 0;
      const auto [end, error] =
          std::from_chars(text_.data() + pos_, text_.data() + pos_ + 2, value, 16);
      if (error != std::errc() || end != text_.data() + pos_ + 2) Fail("hexadecimal expected");
      bytes.push_back(static_cast<std::uint8_t>(value));
      pos_ += 2;
    }
    ++pos_;
    return TFormValue::FromBinary(std::move(bytes));
  }

  TFormValue CollectionValue() {
    Expect('<');
    std::vector<TFormItem> items;
    while (Peek() != '>') {
      if (!SameText(Identifier(), "item")) Fail("'item' expected");
      TFormItem item;
      while (!SameText(PeekIdentifier(), "end")) {
        if (pos_ >= text_.size()) Fail("'end' expected");
        item.Properties.push_back(Property());
      }
      Identifier();
      items.push_back(std::move(item));
    }
    ++pos_;
    return TFormValue::FromCollection(std::move(items));
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

std::string Indent(int depth) {
  return std::string(static_cast<std::size_t>(depth) * 2, ' ');
}

std::string QuoteText(const std::string& text) {
  if (text.empty()) return "''";
  std::string out;
  bool quoted = false;
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    // Control bytes (below 32, and 127) are written as #codes outside quotes, and everything else
    // goes inside quotes with quotes doubled. For example, a, tab, b becomes 'a'#9'b'.
    if (code < 32 || code == 127) {
      if (quoted) out += '\'';
      quoted = false;
      out += '#' + std::to_string(code);
    } else {
      if (!quoted) out += '\'';
      quoted = true;
      out += c;
      if (c == '\'') out += '\'';
    }
  }
  if (quoted) out += '\'';
  return out;
}

std::string PrintFloat(double value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
  std::string text(buffer, result.ptr);
  // Adds ".0" to whole values so they reparse as floats; for example, 3.0 prints as "3" and
  // becomes "3.0".
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

void PrintProperties(const std::vector<TFormProperty>& properties, int depth, std::string& out);

void PrintValue(const TFormValue& value, int depth, std::string& out) {
  switch (value.kind) {
    case TFormValue::Kind::Integer:
      out += std::to_string(value.integer);
      break;
    case TFormValue::Kind::Float:
      out += PrintFloat(value.real);
      break;
    case TFormValue::Kind::String:
      out += QuoteText(value.text);
      break;
    case TFormValue::Kind::Identifier:
      out += value.text;
      break;
    case TFormValue::Kind::Set: {
      out += '[';
      for (std::size_t i = 0; i < value.names.size(); ++i) {
        if (i > 0) out += ", ";
        out += value.names[i];
      }
      out += ']';
      break;
    }
    case TFormValue::Kind::List:
      out += '(';
      for (const TFormValue& item : value.list) {
        // Each list item goes on its own line one level deeper, and the closing parenthesis
        // follows the last item directly.
        out += '\n' + Indent(depth + 1);
        PrintValue(item, depth + 1, out);
      }
      out += ')';
      break;
    case TFormValue::Kind::Binary: {
      static const char kHex[] = "0123456789ABCDEF";
      out += '{';
      for (std::size_t i = 0; i < value.bytes.size(); ++i) {
        // Starts a new indented line before every 32 bytes and writes two uppercase hex digits per
        // byte.
        if (i % 32 == 0) out += '\n' + Indent(depth + 1);
        out += kHex[value.bytes[i] >> 4];
        out += kHex[value.bytes[i] & 0x0F];
      }
      out += '}';
      break;
    }
    case TFormValue::Kind::Collection:
      out += '<';
      for (const TFormItem& item : value.items) {
        out += '\n' + Indent(depth + 1) + "item\n";
        PrintProperties(item.Properties, depth + 2, out);
        out += Indent(depth + 1) + "end";
      }
      out += '>';
      break;
  }
}

void PrintProperties(const std::vector<TFormProperty>& properties, int depth, std::string& out) {
  for (const TFormProperty& property : properties) {
    out += Indent(depth) + property.Name + " = ";
    PrintValue(property.Value, depth, out);
    out += '\n';
  }
}

void PrintObject(const TFormObject& object, int depth, std::string& out) {
  out += Indent(depth) + "object ";
  // Writes "Name: Class", or only the class when the name is empty, matching the two forms Object
  // accepts.
  out += object.Name.empty() ? object.ClassName : object.Name + ": " + object.ClassName;
  out += '\n';
  PrintProperties(object.Properties, depth + 1, out);
  for (const TFormObject& child : object.Children)
    PrintObject(child, depth + 1, out);
  out += Indent(depth) + "end\n";
}

}  // namespace

TFormObject ParseForm(std::string_view text) {
  Parser parser(text);
  TFormObject object = parser.Object();
  parser.ExpectEnd();
  return object;
}

std::string PrintForm(const TFormObject& object) {
  std::string out;
  PrintObject(object, 0, out);
  return out;
}

}  // namespace framework
