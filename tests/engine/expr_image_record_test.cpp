// Expressions over record images of the storage layer: every field type of ADT and DBF tables,
// empty values, OEM strings and memos.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/julian_date.h"
#include "engine/expr/expression.h"
#include "engine/expr/image_record_accessor.h"
#include "engine/storage/field_value.h"
#include "engine/storage/oem_charset.h"
#include "engine/storage/record_layout.h"

namespace {

using engine::FieldDescriptor;

// A record image of a layout, filled from field texts as the engine stores them.
class ImageRecord {
 public:
  // Members are built in declaration order, so layout_ exists before the image and the accessor
  // use it; the memo reader fills each memo with its zero-based field number, and the accessor is
  // bound to the image as record 3, not deleted.
  ImageRecord(engine::TableType type, std::vector<FieldDescriptor> fields,
              engine::CharType chars = engine::kAnsiChars)
      : layout_(type, std::move(fields)),
        image_(layout_.NullRecord()),
        accessor_(layout_, chars, [this](size_t field, std::string& out) {
          out = "memo of field " + std::to_string(field);
        }) {
    accessor_.Bind(image_.data(), 3, false);
  }

  // Writes the text into the image in the field's stored form; the name must be in the layout,
  // since the found field is dereferenced.
  ImageRecord& Set(const char* field, const std::string& text) {
    engine::StoreFieldText(layout_, *layout_.FindField(field), text, image_.data());
    return *this;
  }

  // The field's first byte in the image, at the offset its layout entry gives.
  unsigned char* FieldBytes(const char* field) {
    return image_.data() + layout_.Field(*layout_.FindField(field)).offset;
  }

  // Compiles the condition against the layout's schema under alias "T" and evaluates it on the
  // bound image, with exact choosing the comparison exactness.
  bool Holds(const std::string& condition, bool exact = true) {
    engine::Expression expression =
        engine::Expression::CompileLogical(condition, engine::SchemaOfLayout(layout_, {"T"}));
    return expression.IsTrue(accessor_, exact);
  }

 private:
  engine::RecordLayout layout_;
  std::vector<unsigned char> image_;
  engine::ImageRecordAccessor accessor_;
};

// One field of each ADT type; NOTES is field 16 counting from 0, which the memo reader turns into
// "memo of field 16".
std::vector<FieldDescriptor> AdtFields() {
  return {{"NAME", engine::kStringField, 10, 0, 0},
          {"CI", engine::kCaseInsensitiveStringField, 6, 0, 0},
          {"NUM", engine::kNumericField, 9, 2, 0},
          {"DBL", engine::kDoubleField, 8, 0, 0},
          {"INT", engine::kIntegerField, 4, 0, 0},
          {"SHORT", engine::kShortIntegerField, 2, 0, 0},
          {"AUTO", engine::kAutoIncrementField, 4, 0, 0},
          {"CUR", engine::kCurrencyDoubleField, 8, 0, 0},
          {"MONEY", engine::kMoneyField, 8, 0, 0},
          {"VERSION", engine::kRowVersionField, 8, 0, 0},
          {"D", engine::kDateField, 4, 0, 0},
          {"T", engine::kTimeField, 4, 0, 0},
          {"TS", engine::kTimeStampField, 8, 0, 0},
          {"MOD", engine::kModificationTimeField, 8, 0, 0},
          {"L", engine::kLogicalField, 1, 0, 0},
          {"RAWB", engine::kRawField, 4, 0, 0},
          {"NOTES", engine::kMemoField, 9, 0, 0}};
}

TEST(ExprImageRecord, AdtFieldsReadAsTheEngineStoresThem) {
  ImageRecord record(engine::kAdtTable, AdtFields());
  record.Set("NAME", "Smith")
      .Set("CI", "MiXed")
      .Set("NUM", "-12.5")
      .Set("DBL", "0.25")
      .Set("INT", "-70000")
      .Set("SHORT", "-7")
      .Set("AUTO", "9")
      .Set("CUR", "1E-5")
      .Set("MONEY", "19.99")
      .Set("VERSION", "123456789012")
      .Set("D", "02/29/2000")
      .Set("T", "06:30:00.250")
      .Set("TS", "12/31/1999 23:59:59")
      .Set("MOD", "01/01/2000 00:00:00")
      .Set("L", "T")
      .Set("RAWB", "ab");
  // The CI field matches 'mixed' whatever its stored case, the four-byte RAWB holds "ab" and two
  // zero bytes, and a stamp given only a date equals that date at midnight.
  for (const char* condition : {
           "NAME = 'Smith'",
           "CI = 'mixed'",
           "NUM = -12.5",
           "DBL = 0.25",
           "INT = -70000",
           "SHORT = -7",
           "AUTO = 9",
           "CUR = 1E-5",
           "MONEY = 19.99",
           "VERSION = 123456789012",
           "D = ctod(\"02/29/2000\")",
           "T = ctot(\"06:30:00.250\")",
           "TS = ctots(\"12/31/1999 23:59:59\")",
           "MOD = ctots(\"2000-01-01\")",
           "L = .TRUE.",
           "RAWB = 'ab' + CHR(0) + CHR(0)",
           "NOTES = 'memo of field 16'",
           "RECNO() = 3 .AND. .NOT. DELETED()",
       }) {
    EXPECT_TRUE(record.Holds(condition)) << condition;
  }
}

TEST(ExprImageRecord, EmptyFieldsReadAsEmptyValues) {
  ImageRecord record(engine::kAdtTable, AdtFields());
  // On the layout's null record every listed field reads as empty.
  for (const char* field : {"NAME", "CI", "NUM", "DBL", "INT", "SHORT", "AUTO", "CUR", "MONEY",
                            "VERSION", "D", "T", "TS", "MOD", "L"}) {
    EXPECT_TRUE(record.Holds(std::string("EMPTY(") + field + ")")) << field;
  }
  // An empty string field reads as its full width of blanks.
  EXPECT_TRUE(record.Holds("NAME + '|' == '          |'"));
  // The empty date sorts below year 1 and writes eight blanks, and the empty time sorts below
  // midnight.
  EXPECT_TRUE(record.Holds("D < ctod('01/01/0001') .AND. DTOS(D) == '        '"));
  EXPECT_TRUE(record.Holds("T < ctot('00:00')"));
}

TEST(ExprImageRecord, DbfFieldsReadAsTheEngineStoresThem) {
  // The DBF layout of a CDX table, with a three-byte compact date next to the eight-byte date.
  ImageRecord record(engine::kCdxTable, {{"NAME", engine::kStringField, 8, 0, 0},
                                         {"NUM", engine::kNumericField, 6, 1, 0},
                                         {"D", engine::kDateField, 8, 0, 0},
                                         {"CD", engine::kCompactDateField, 3, 0, 0},
                                         {"L", engine::kLogicalField, 1, 0, 0},
                                         {"DBL", engine::kDoubleField, 8, 0, 0}});
  EXPECT_TRUE(
      record.Holds("EMPTY(NAME) .AND. EMPTY(NUM) .AND. EMPTY(D) .AND. EMPTY(CD) .AND. "
                   "EMPTY(L) .AND. EMPTY(DBL)"));
  record.Set("NAME", "Jones").Set("NUM", "-3.5").Set("D", "12/31/2023").Set("CD", "02/29/2024");
  // "Y" stores a true logical and "F" a false one.
  record.Set("L", "Y").Set("DBL", "-0.5");
  EXPECT_TRUE(
      record.Holds("NAME = 'Jones' .AND. NUM = -3.5 .AND. DTOS(D) = '20231231' .AND. "
                   "CD = ctod('2024-02-29') .AND. L .AND. DBL = -0.5"));
  record.Set("L", "F");
  EXPECT_FALSE(record.Holds("L"));
}

TEST(ExprImageRecord, OemStringsAreComparedAsAnsiText) {
  ImageRecord record(engine::kAdtTable, {{"NAME", engine::kStringField, 6, 0, 0}},
                     engine::kOemChars);
  std::string oem = "M\xfcller";  // Müller in ANSI
  // The field holds OEM bytes, and the accessor made with kOemChars turns them back to ANSI, so
  // only the ANSI literal matches and UPPER works on the converted text.
  engine::AnsiToOem(oem.data(), oem.size());
  record.Set("NAME", oem);
  EXPECT_TRUE(record.Holds("NAME = 'M\xfcller'"));
  EXPECT_TRUE(record.Holds("UPPER(NAME) = 'M\xdcLLER'"));
  EXPECT_FALSE(record.Holds("NAME = '" + oem + "'"));
}

}  // namespace
