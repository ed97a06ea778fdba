// An initialisation file in the Windows format: "[section]" lines followed by "key=value"
// lines. The file is read once, when the object is made; reads answer from that snapshot.
//
// Format as read here: each line is trimmed of surrounding blanks and of its line end ("\n"
// or "\r\n"); empty lines and lines starting with ';' are comments. A section line starts
// with '['; its name runs to the first ']' (or the line end) and is trimmed. A key line holds
// '='; the key is the trimmed text before the first '=', the value the trimmed text after it,
// kept as written: no quote processing and no inline comments, so "A=C:\DATA;N" has the value
// "C:\DATA;N". Lines without '=', and keys before the first section, are ignored. A UTF-8
// byte-order mark at the start of the file is skipped.
//
// Thread-safe for concurrent reads: the object is not changed after construction.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniFile {
 public:
  // Reads the file at `path` (resolved as ResolvePath does). A missing or unreadable file
  // gives an object without entries, so every read returns its default.
  explicit IniFile(std::string_view path);

  // Returns the value of `key` in `section`, both matched without regard to case, or
  // `default_value` when the section or the key is missing. When a key occurs more than once
  // in the section (also across repeated headers of the same section), the first wins.
  // A key that is present with an empty value gives the empty text, not the default.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view default_value) const;

 private:
  struct Entry {
    std::string section;
    std::string key;
    std::string value;
  };

  void Parse(std::string_view text);

  std::vector<Entry> entries_;
};

}  // namespace platform
