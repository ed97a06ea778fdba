// Reading and writing field values through the C interface: text forms, record images, empty
// values, OEM text, memo and blob values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_engine.h"
#include "table_fixture.h"

namespace {

using enginetest::AppendRecord;
using enginetest::FieldText;
using enginetest::LastError;
using enginetest::RecordImage;
using enginetest::SetField;

using Bytes = std::vector<uint8_t>;

// Field list with semicolons between entries of name, type and, where needed, length and decimals.
// N is eight characters with two decimals, which is why 1.5 reads back as four blanks and 1.50. C
// holds 10 characters and CI holds 6.
constexpr const char* kAdtFields =
    "L,Logical;N,Numeric,8,2;D,Date;C,Character,10;CD,CompactDate;DB,Double;IN,Integer;"
    "SI,ShortInteger;T,Time;TS,TimeStamp;R,Raw,4;CU,CurDouble;MO,Money;CI,CIString,6";

// Fixture helpers that build a single-record table and look at one field's raw bytes or its empty
// flag.
class Fields : public enginetest::TableFixture {
 protected:
  // A table with one fresh record, positioned on it.
  AdsHandle OneRecord(const std::string& name, const char* fields, uint16_t type = ADS_TABLE_ADT,
                      uint16_t chars = ADS_CHARS_ANSI) {
    Create(name, fields, type, chars);
    // Any type other than ADS_TABLE_ADT is opened as a .dbf file, so the CDX tables below are
    // found under that name.
    const AdsHandle table = Open(name + (type == ADS_TABLE_ADT ? ".adt" : ".dbf"));
    // Appending with no values leaves every field in its new-record state, which the empty-value
    // tests check before setting anything.
    AppendRecord(table, {});
    return table;
  }

  // Slices one field out of the full record image, using the offset and length the engine reports.
  // The tests expect the image to include values that were set but not yet written. If either
  // lookup fails, both stay 0 and the slice is empty, so the byte comparison fails instead of
  // reading a wrong range.
  static Bytes FieldBytes(AdsHandle table, const char* field) {
    uint32_t offset = 0;
    uint32_t length = 0;
    EXPECT_EQ(AdsGetFieldOffset(table, field, &offset), ADS_OK);
    EXPECT_EQ(AdsGetFieldLength(table, field, &length), ADS_OK);
    const Bytes image = RecordImage(table);
    return Bytes(image.begin() + offset, image.begin() + offset + length);
  }

  static bool IsEmpty(AdsHandle table, const char* field) {
    // Starting at 9 instead of 0 means a successful call that never writes the flag reads as
    // empty, not as a quiet "not empty".
    uint16_t empty = 9;
    EXPECT_EQ(AdsIsEmpty(table, field, &empty), ADS_OK) << LastError().text;
    return empty != 0;
  }
};

TEST_F(Fields, TextFormsRoundTripThroughEveryAdtType) {
  const AdsHandle table = OneRecord("T", kAdtFields);
  // Rows run in order and several reuse a field, so each row overwrites the previous value; the
  // values the record finally keeps for N and TS are +3 and 01/02/2003. Logicals accept several
  // spellings and read back as T or F. Dates accept MM/DD/YYYY or YYYYMMDD. R is padded with a
  // zero byte to its 4 bytes, and MO shows four decimals.
  const struct {
    const char* field;
    std::string input;
    std::string output;
  } cases[] = {
      {"L", "T", "T"},
      {"L", "y", "T"},
      {"L", ".F.", "F"},
      {"L", "no", "F"},
      {"N", "1.5", "    1.50"},
      {"N", "-12.25", "  -12.25"},
      {"N", "+3", "    3.00"},
      {"D", "02/29/2004", "02/29/2004"},
      {"D", "20040229", "02/29/2004"},
      {"C", "abc", "abc       "},
      {"CD", "12/31/1999", "12/31/1999"},
      {"DB", "0.1", "0.1"},
      {"DB", "-1e300", "-1e+300"},
      {"IN", "-2147483647", "-2147483647"},
      {"SI", "32767", "32767"},
      {"T", "13:45:30", "13:45:30"},
      {"T", "00:00:00.25", "00:00:00.250"},
      {"TS", "02/29/2004 13:45:30.5", "02/29/2004 13:45:30.500"},
      {"TS", "01/02/2003", "01/02/2003 00:00:00"},
      {"R", std::string("a\0b", 3), std::string("a\0b\0", 4)},
      {"CU", "19.99", "19.99"},
      {"MO", "12.5", "12.5000"},
      {"MO", "-0.0001", "-0.0001"},
      {"CI", "Xy", "Xy    "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.input);
    SetField(table, c.field, c.input);
    EXPECT_EQ(FieldText(table, c.field), c.output);
    // Any value set, F included, leaves the field non-empty.
    EXPECT_FALSE(IsEmpty(table, c.field));
  }
  ASSERT_EQ(AdsWriteRecord(table), ADS_OK);
  ASSERT_EQ(AdsCloseTable(table), ADS_OK);
  // Opened again by bare name after OneRecord used T.adt. TS shows the missing time filled with
  // zeros, and N shows the plus sign dropped and the value padded to 8 with two decimals.
  const AdsHandle reopened = Open("T");
  ASSERT_EQ(AdsGotoTop(reopened), ADS_OK);
  EXPECT_EQ(FieldText(reopened, "TS"), "01/02/2003 00:00:00");
  EXPECT_EQ(FieldText(reopened, "N"), "    3.00");
}

TEST_F(Fields, RecordImagesFollowTheDocumentedLayout) {
  const AdsHandle table = OneRecord("T", kAdtFields);
  const struct {
    const char* field;
    std::string input;
    Bytes image;
  } cases[] = {
      {"L", "true", {'T'}},
      {"N", "1.5", {' ', ' ', ' ', ' ', '1', '.', '5', '0'}},
      {"D", "01/01/2000", {0x59, 0x68, 0x25, 0x00}},  // Julian 2451545
      {"CD", "02/29/2004", {0x0F, 0xA8, 0x5D}},
      {"IN", "-2", {0xFE, 0xFF, 0xFF, 0xFF}},
      {"SI", "258", {0x02, 0x01}},
      {"T", "00:00:01", {0xE8, 0x03, 0x00, 0x00}},
      {"MO", "1", {0x10, 0x27, 0, 0, 0, 0, 0, 0}},
      {"TS", "01/01/2000 00:00:01", {0x59, 0x68, 0x25, 0x00, 0xE8, 0x03, 0x00, 0x00}},
  };
  // Each value is set and its slice of the record image is compared byte for byte with the stored
  // layout of that type, without any write in between.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    SetField(table, c.field, c.input);
    EXPECT_EQ(FieldBytes(table, c.field), c.image);
  }
  // Raw record-image bytes go in as they are.
  const Bytes julian = {0x5A, 0x68, 0x25, 0x00};
  // This image differs from the D row's only in its first byte, which is one higher, and it reads
  // back as the following day.
  EXPECT_EQ(AdsSetFieldRaw(table, "D", julian.data(), 4), ADS_OK);
  EXPECT_EQ(FieldText(table, "D"), "01/02/2000");
  // A length other than the field's 4 bytes is refused.
  EXPECT_EQ(AdsSetFieldRaw(table, "D", julian.data(), 3),
            static_cast<uint32_t>(ADS_E_INVALID_ARGUMENT));
}

// Each type has its own empty pattern, and several are not all zero bytes: L is a blank and T is
// all 0xFF. A fresh record must already hold the pattern and read as an empty string. AdsSetEmpty
// must restore the same bytes after a value was set.
TEST_F(Fields, EmptyValuesFollowTheAdtPatterns) {
  const AdsHandle table = OneRecord("T", kAdtFields);
  const struct {
    const char* field;
    std::string value;
    Bytes empty;
  } cases[] = {
      {"L", "T", {' '}},
      {"N", "1", Bytes(8, 0)},
      {"D", "01/01/2000", Bytes(4, 0)},
      {"C", "x", Bytes(10, 0)},
      {"CD", "01/01/2000", Bytes(3, 0)},
      {"DB", "1", {0x20, 0, 0, 0, 0, 0, 0, 0x80}},
      {"IN", "1", {0, 0, 0, 0x80}},
      {"SI", "1", {0, 0x80}},
      {"T", "01:00", {0xFF, 0xFF, 0xFF, 0xFF}},
      {"TS", "01/01/2000 01:00", {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"R", "zz", Bytes(4, 0)},
      {"CU", "1", {0x20, 0, 0, 0, 0, 0, 0, 0x80}},
      {"MO", "1", {0, 0, 0, 0, 0, 0, 0, 0x80}},
      {"CI", "x", Bytes(6, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_TRUE(IsEmpty(table, c.field)) << "a new record starts empty";
    EXPECT_EQ(FieldBytes(table, c.field), c.empty);
    EXPECT_EQ(FieldText(table, c.field), "");
    SetField(table, c.field, c.value);
    EXPECT_FALSE(IsEmpty(table, c.field));
    EXPECT_EQ(AdsSetEmpty(table, c.field), ADS_OK);
    EXPECT_TRUE(IsEmpty(table, c.field));
    EXPECT_EQ(FieldBytes(table, c.field), c.empty);
  }
  // The rows cover all 14 fields of kAdtFields, so the whole record is now empty and its image
  // must equal the null record.
  uint32_t length = 0;
  ASSERT_EQ(AdsGetRecordLength(table, &length), ADS_OK);
  // Sized from AdsGetRecordLength so both calls get exactly the buffer they need; length is passed
  // in as the buffer size.
  Bytes null(length);
  ASSERT_EQ(AdsGetNullRecord(table, null.data(), &length), ADS_OK);
  EXPECT_EQ(null, RecordImage(table));
  Bytes cleared(length);
  // Clearing a caller's buffer fills it with the same empty pattern as the null record.
  ASSERT_EQ(AdsClearRecordBuffer(table, cleared.data(), &length), ADS_OK);
  EXPECT_EQ(cleared, null);
}

// In a CDX table, character, numeric, date and logical fields start as blanks and count as empty.
// Integer and Double start as zero bytes and never report empty.
TEST_F(Fields, DbfEmptyValuesAreBlanksOrNeverEmpty) {
  const AdsHandle table = OneRecord(
      "T", "L,Logical;N,Numeric,5;D,Date;C,Character,3;IN,Integer;DB,Double", ADS_TABLE_CDX);
  const struct {
    const char* field;
    bool empty;
    Bytes image;
  } cases[] = {
      {"L", true, {' '}},         {"N", true, Bytes(5, ' ')}, {"D", true, Bytes(8, ' ')},
      {"C", true, Bytes(3, ' ')}, {"IN", false, Bytes(4, 0)}, {"DB", false, Bytes(8, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(IsEmpty(table, c.field), c.empty);
    EXPECT_EQ(FieldBytes(table, c.field), c.image);
  }
  SetField(table, "D", "12/31/1999");
  // A DBF date is stored in the record image as its eight digits, year first.
  EXPECT_EQ(FieldBytes(table, "D"), (Bytes{'1', '9', '9', '9', '1', '2', '3', '1'}));
  // N has length 5 and no decimals, so all five digits fit and read back without padding.
  SetField(table, "N", "12345");
  EXPECT_EQ(FieldText(table, "N"), "12345");
  // This contrasts with the ADT table, where an empty C field reads as an empty string.
  EXPECT_EQ(FieldText(table, "C"), "   ") << "a DBF character field gives its blanks";
}

TEST_F(Fields, ValuesThatDoNotFitAreRefusedAndChangeNothing) {
  const AdsHandle table = OneRecord("T", kAdtFields);
  // Every field first gets a known value, so a refused write that cleared or altered the field
  // would show against the before text.
  for (const auto& [field, value] :
       std::vector<std::pair<const char*, const char*>>{{"IN", "7"},
                                                        {"SI", "7"},
                                                        {"N", "7"},
                                                        {"D", "07/07/2007"},
                                                        {"L", "T"},
                                                        {"T", "07:07"},
                                                        {"C", "seven"},
                                                        {"MO", "7"},
                                                        {"TS", "07/07/2007 07:07"}}) {
    SetField(table, field, value);
  }
  // Each row is refused for a reason its numbers show. N 123456.78 needs nine characters in an
  // eight-character field, and "eleven char" is 11 characters for C's 10. MO refuses a fifth
  // decimal and T a fourth fraction digit. IN refuses -2147483648 as well as 2147483648, so its
  // range stops at plus and minus 2147483647.
  const struct {
    const char* field;
    const char* value;
    uint32_t code;
  } cases[] = {
      {"IN", "12x", ADS_E_INVALID_FIELD_VALUE},
      {"IN", "2147483648", ADS_E_VALUE_TOO_LARGE},
      {"IN", "-2147483648", ADS_E_VALUE_TOO_LARGE},
      {"SI", "40000", ADS_E_VALUE_TOO_LARGE},
      {"N", "123456.78", ADS_E_VALUE_TOO_LARGE},
      {"N", "1e400", ADS_E_INVALID_FIELD_VALUE},
      {"D", "02/30/2004", ADS_E_INVALID_FIELD_VALUE},
      {"D", "yesterday", ADS_E_INVALID_FIELD_VALUE},
      {"L", "maybe", ADS_E_INVALID_FIELD_VALUE},
      {"T", "25:00", ADS_E_INVALID_FIELD_VALUE},
      {"T", "12:00:00.1234", ADS_E_INVALID_FIELD_VALUE},
      {"C", "eleven char", ADS_E_VALUE_TOO_LARGE},
      {"MO", "1.00001", ADS_E_VALUE_TOO_LARGE},
      {"MO", "abc", ADS_E_INVALID_FIELD_VALUE},
      {"TS", "07/07/2007 7 o'clock", ADS_E_INVALID_FIELD_VALUE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value);
    const std::string before = FieldText(table, c.field);
    const std::string text = c.value;
    // The C call is used directly so its return code can be compared with the expected one.
    EXPECT_EQ(AdsSetField(table, c.field, text.data(), static_cast<uint32_t>(text.size())), c.code);
    // The error text must name the column in double quotes.
    EXPECT_NE(LastError().text.find(std::string("column \"") + c.field + "\""), std::string::npos);
    // A refused value leaves the field's text as it was.
    EXPECT_EQ(FieldText(table, c.field), before);
  }
  // Fifteen characters are accepted into a ten-character field because only blanks lie past the
  // length; "ten chars!" fills the field exactly.
  SetField(table, "C", "ten chars!     ");
  EXPECT_EQ(FieldText(table, "C"), "ten chars!") << "blanks beyond the length are dropped";
}

TEST_F(Fields, TrimOptionsAndShortBuffers) {
  const AdsHandle table = OneRecord("T", "C,Character,10");
  // Stored as two blanks, then ab, then six trailing blanks, which the four trim options cut from
  // either side or both.
  SetField(table, "C", "  ab");
  const struct {
    uint16_t trim;
    const char* expected;
  } cases[] = {{ADS_TRIM_NONE, "  ab      "},
               {ADS_TRIM_LEFT, "ab      "},
               {ADS_TRIM_RIGHT, "  ab"},
               {ADS_TRIM_BOTH, "ab"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trim);
    EXPECT_EQ(FieldText(table, "C", c.trim), c.expected);
  }
  char small[3];
  // A three-byte buffer cannot hold the 10-byte field. The call refuses and reports 10, the field
  // length, with no byte counted for a terminator.
  uint32_t length = sizeof small;
  EXPECT_EQ(AdsGetField(table, "C", small, &length, ADS_TRIM_NONE),
            static_cast<uint32_t>(ADS_E_BUFFER_TOO_SMALL));
  EXPECT_EQ(length, 10u) << "the length needed";
  // The trim argument 9 is expected to be refused as an invalid argument.
  EXPECT_EQ(AdsGetField(table, "C", small, &length, 9),
            static_cast<uint32_t>(ADS_E_INVALID_ARGUMENT));
  uint8_t image[4];
  uint32_t imageLength = sizeof image;
  // The record image of this one-field table is expected to be 10 bytes, the length of C alone. A
  // 4-byte buffer is refused and that length is reported.
  EXPECT_EQ(AdsGetRecord(table, image, &imageLength),
            static_cast<uint32_t>(ADS_E_BUFFER_TOO_SMALL));
  EXPECT_EQ(imageLength, 10u);
}

TEST_F(Fields, OemTablesStoreCodePage850AndReadAnsi) {
  // An OEM table stores character and memo text in code page 850 and converts it to and from ANSI
  // on this cursor.
  const AdsHandle table = OneRecord("T", "C,Character,6;M,Memo", ADS_TABLE_CDX, ADS_CHARS_OEM);
  const std::string ansi = "M\xFCller";  // "Müller" in code page 1252
  SetField(table, "C", ansi);
  SetField(table, "M", ansi + " \xE9t\xE9");
  // Written so that the second cursor opened below sees the stored bytes.
  ASSERT_EQ(AdsWriteRecord(table), ADS_OK);
  // Only the ü differs from the ANSI text; it is stored as its code page 850 byte.
  EXPECT_EQ(FieldBytes(table, "C"), (Bytes{'M', 0x81, 'l', 'l', 'e', 'r'}));
  EXPECT_EQ(FieldText(table, "C"), ansi);
  EXPECT_EQ(FieldText(table, "M"), ansi + " \xE9t\xE9");
  // Opened as ANSI the same table shows the stored code page 850 bytes.
  const AdsHandle raw = Open("T.dbf", 0, ADS_TABLE_DEFAULT, ADS_CHARS_ANSI);
  ASSERT_EQ(AdsGotoTop(raw), ADS_OK);
  EXPECT_EQ(FieldText(raw, "C"), "M\x81ller");
  // The memo's accented characters also come back unconverted, so memo text is converted just as
  // character fields are.
  EXPECT_EQ(FieldText(raw, "M"), "M\x81ller \x82t\x82");
}

TEST_F(Fields, MemoAndBlobValuesLiveOutsideTheRecord) {
  const AdsHandle table = OneRecord("T", "ID,Integer;M,Memo;B,Binary;P,Image;V,VarChar");
  // Built with an explicit length of 8 so the leading zero byte is kept.
  const std::string binary("\0\1\2\3\4\5\6\7", 8);
  const std::string large(200000, 'x');
  SetField(table, "M", "hello memo");
  SetField(table, "B", binary);
  SetField(table, "V", large);
  EXPECT_EQ(FieldText(table, "M"), "hello memo") << "the pending value reads back";
  ASSERT_EQ(AdsWriteRecord(table), ADS_OK);
  ASSERT_EQ(AdsCloseTable(table), ADS_OK);

  const AdsHandle reopened = Open("T");
  ASSERT_EQ(AdsGotoTop(reopened), ADS_OK);
  // P is never set, so it reports length 0 and empty. VarChar V reports the text data type, like
  // the memo.
  const struct {
    const char* field;
    uint32_t length;
    uint16_t dataType;
    bool empty;
  } cases[] = {{"M", 10, ADS_BLOB_TEXT, false},
               {"B", 8, ADS_BLOB_BINARY, false},
               {"P", 0, ADS_BLOB_IMAGE, true},
               {"V", 200000, ADS_BLOB_TEXT, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // Starting at 9 makes a call that never writes the length fail the check, above all for P's
    // expected 0.
    uint32_t length = 9;
    uint16_t dataType = 0;
    EXPECT_EQ(AdsGetMemoLength(reopened, c.field, &length), ADS_OK);
    EXPECT_EQ(length, c.length);
    // The binary length call agrees with the memo length for text fields as well.
    EXPECT_EQ(AdsGetBinaryLength(reopened, c.field, &length), ADS_OK);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(AdsGetMemoDataType(reopened, c.field, &dataType), ADS_OK);
    EXPECT_EQ(dataType, c.dataType);
    EXPECT_EQ(IsEmpty(reopened, c.field), c.empty);
    // The field's slot in the record is 9 bytes, and its first three bytes, lowest first, hold the
    // value's length. 200000 fits because three bytes reach 16777215, and P's slot gives 0.
    const Bytes stored = FieldBytes(reopened, c.field);
    EXPECT_EQ(stored.size(), 9u);
    EXPECT_EQ(stored[0] | stored[1] << 8 | stored[2] << 16, static_cast<int>(c.length))
        << "the record image holds the value's length";
  }
  EXPECT_EQ(FieldText(reopened, "M"), "hello memo");
  EXPECT_TRUE(FieldText(reopened, "V") == large) << "the 200000-byte value reads back whole";
  uint8_t piece[4];
  uint32_t length = sizeof piece;
  // Reading from offset 3 copies bytes 3 to 6 of the 8-byte value. From offset 6 only two bytes
  // remain, and from 100, past the end, the call still succeeds with length 0. The length is reset
  // before each call because it carries the buffer size in and the copied count out.
  EXPECT_EQ(AdsGetBinary(reopened, "B", 3, piece, &length), ADS_OK);
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(Bytes(piece, piece + 4), (Bytes{3, 4, 5, 6}));
  length = sizeof piece;
  EXPECT_EQ(AdsGetBinary(reopened, "B", 6, piece, &length), ADS_OK);
  EXPECT_EQ(length, 2u);
  length = sizeof piece;
  EXPECT_EQ(AdsGetBinary(reopened, "B", 100, piece, &length), ADS_OK);
  EXPECT_EQ(length, 0u);
  uint16_t dataType = 0;
  // Blob queries are refused for the Integer field. Raw setting is refused for a memo even though
  // 9 bytes match the memo's slot size.
  EXPECT_EQ(AdsGetMemoDataType(reopened, "ID", &dataType), static_cast<uint32_t>(ADS_E_FIELD_TYPE));
  EXPECT_EQ(AdsGetMemoLength(reopened, "ID", &length), static_cast<uint32_t>(ADS_E_FIELD_TYPE));
  EXPECT_EQ(AdsSetFieldRaw(reopened, "M", piece, 9), static_cast<uint32_t>(ADS_E_FIELD_TYPE));

  // Emptying a value removes it.
  EXPECT_EQ(AdsSetEmpty(reopened, "M"), ADS_OK);
  ASSERT_EQ(AdsWriteRecord(reopened), ADS_OK);
  // After the write, the memo reports empty and reads back as an empty string.
  EXPECT_TRUE(IsEmpty(reopened, "M"));
  EXPECT_EQ(FieldText(reopened, "M"), "");
}

TEST_F(Fields, RecordChecksumFollowsTheStoredRecordAndItsBlobs) {
  const AdsHandle table = OneRecord("T", "N,Integer;M,Memo");
  SetField(table, "M", "first");
  ASSERT_EQ(AdsWriteRecord(table), ADS_OK);
  uint32_t before = 0;
  // The third argument is 0 in every accepted call; the last check shows 1 refused.
  ASSERT_EQ(AdsGetRecordCRC(table, &before, 0), ADS_OK);
  uint32_t again = 0;
  ASSERT_EQ(AdsGetRecordCRC(table, &again, 0), ADS_OK);
  EXPECT_EQ(before, again);
  // A changed but unwritten N leaves the checksum as it was, so the checksum is computed from the
  // stored record.
  SetField(table, "N", "5");
  ASSERT_EQ(AdsGetRecordCRC(table, &again, 0), ADS_OK);
  EXPECT_EQ(before, again) << "a pending change is left out";

  // A second cursor on the same record changes only the memo. The first cursor's checksum then
  // changes, so the memo's content is included and the stored state is read again rather than
  // remembered.
  const AdsHandle other = Open("T");
  ASSERT_EQ(AdsGotoTop(other), ADS_OK);
  SetField(other, "M", "second");
  ASSERT_EQ(AdsWriteRecord(other), ADS_OK);
  uint32_t after = 0;
  ASSERT_EQ(AdsGetRecordCRC(table, &after, 0), ADS_OK);
  EXPECT_NE(before, after) << "another cursor changed the memo";
  EXPECT_EQ(AdsGetRecordCRC(table, &after, 1), static_cast<uint32_t>(ADS_E_INVALID_ARGUMENT));
}

}  // namespace
