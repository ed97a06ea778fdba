// The guard a dictionary gives each cursor on one of its tables (see storage/cursor_guard.h).
//
// It holds what the dictionary said when the table was opened: the connected user's
// permissions on the table, the fields' default values and which fields are required. Inserts,
// updates and deletes need the user's insert, update and delete permission
// (ADS_E_PERMISSION_DENIED); a new record starts with the defaults; a record is not stored
// while a required field is empty (ADS_E_FIELD_CONSTRAINT, with the field's validation
// message when it has one). Rights and rules changed while the table is open apply from its
// next open.
//
// Threads: used under the API lock, like its cursor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/dictionary/dictionary_catalogue.h"
#include "engine/storage/cursor_guard.h"

namespace engine {

class DictionaryCursorGuard : public CursorGuard {
 public:
  // Reads the rules of `table` for a user holding `permissions` (ADS_PERMISSION_* bits).
  DictionaryCursorGuard(const DictionaryFile& file, ObjectId table, uint32_t permissions);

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

  std::string table_;
  uint32_t permissions_;
  std::vector<FieldDefault> defaults_;
  std::vector<RequiredField> required_;
};

}  // namespace engine
