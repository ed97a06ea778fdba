// The guard a dictionary gives each cursor on one of its tables (see storage/cursor_guard.h).
//
// It holds what the dictionary said when the table was opened: the connected user's
// permissions on the table, the fields' default values, which fields are required and their
// smallest and greatest values. Inserts, updates and deletes need the user's insert, update and
// delete permission (ADS_E_PERMISSION_DENIED); a new record starts with the defaults; a record
// is not stored while a required field is empty or a field that is not empty lies outside its
// limits (ADS_E_FIELD_CONSTRAINT naming the column, with the field's validation message when it
// has one). Limits compare as index keys do (expr/key_encoding.h). Then the table's
// referential-integrity rules are kept (rule_enforcement.h), as the dictionary holds them at
// that moment. Rights, defaults and field constraints changed while the table is open apply
// from its next open.
//
// Threads: used under the API lock, like its cursor.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/dictionary/dictionary_catalogue.h"
#include "engine/dictionary/rule_enforcement.h"
#include "engine/expr/key_expression.h"
#include "engine/storage/connection_files.h"
#include "engine/storage/cursor_guard.h"
#include "engine/storage/record_layout.h"

namespace engine {

class DictionaryCursorGuard : public CursorGuard {
 public:
  // Reads the rules of `table`, whose file has the fields of `layout`, for a user holding
  // `permissions` (ADS_PERMISSION_* bits). The referential-integrity rule named `exemptRule`
  // is left out (rule_cursors.h); the dictionary must outlive the guard. Changes the rules carry
  // on to other tables go through `files`, the guarded cursor's connection files (null: none).
  DictionaryCursorGuard(const DictionaryFile& file, ObjectId table, const RecordLayout& layout,
                        uint32_t permissions, const std::string& exemptRule = {},
                        std::shared_ptr<ConnectionFiles> files = nullptr);

  bool Allows(CursorChange change) const override;
  void PrepareNewRecord(const RecordLayout& layout, unsigned char* image) const override;
  void BeforeStore(TableCursor& cursor, CursorChange change) override;

 private:
  struct FieldDefault {
    std::string field;
    std::string text;
  };
  struct RequiredField {
    std::string field;
    std::string message;
  };
  // A field with a smallest or greatest value, as key bytes of the field's key expression.
  struct FieldLimits {
    size_t index;
    KeyExpression key;
    std::optional<std::string> minimum;
    std::optional<std::string> maximum;
    std::string message;
  };

  void ReadField(const DictionaryFile& file, const CatalogueEntry& field, bool oem);
  std::optional<std::string> LimitKey(FieldLimits& limits, std::string text, bool oem) const;
  void CheckLimits(const unsigned char* image);

  const DictionaryFile& file_;
  ObjectId table_id_;
  std::string exempt_rule_;
  std::string table_;
  RecordLayout layout_;
  CharType chars_;
  uint32_t permissions_;
  std::shared_ptr<ConnectionFiles> files_;
  std::vector<FieldDefault> defaults_;
  std::vector<RequiredField> required_;
  std::vector<FieldLimits> limits_;
};

}  // namespace engine
