// Creating, opening and describing tables through the C interface.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client_engine.h"
#include "table_fixture.h"

namespace {

using enginetest::LastError;
using enginetest::TableFixture;

// Adds nothing to the fixture; each test gets its own folder and connection.
class Tables : public TableFixture {};

// One field-list entry in the form name,type[,length[,decimals]], with the length each table kind
// is expected to give it; a dbfLength of 0 marks a type that DBF tables refuse.
struct FieldShape {
  const char* entry;
  uint16_t type;
  uint32_t adtLength;
  uint32_t dbfLength;  // 0: not a DBF type
};

// The order matters: FieldListFor lists fields in this order and ExpectShapes numbers them and
// sums their offsets the same way.
const FieldShape kShapes[] = {
    {"L,Logical", ADS_TYPE_LOGICAL, 1, 1},
    {"N,Numeric,10,2", ADS_TYPE_NUMERIC, 10, 10},
    {"D,Date", ADS_TYPE_DATE, 4, 8},
    {"C,Character,20", ADS_TYPE_CHARACTER, 20, 20},
    {"M,Memo", ADS_TYPE_MEMO, 9, 10},
    {"B,Binary", ADS_TYPE_BINARY, 9, 10},
    {"I,Image", ADS_TYPE_IMAGE, 9, 10},
    {"V,VarChar", ADS_TYPE_VARCHAR, 9, 0},
    {"CD,CompactDate", ADS_TYPE_COMPACT_DATE, 3, 3},
    {"DB,Double", ADS_TYPE_DOUBLE, 8, 8},
    {"IN,Integer", ADS_TYPE_INTEGER, 4, 4},
    {"SI,ShortInteger", ADS_TYPE_SHORT_INTEGER, 2, 2},
    {"T,Time", ADS_TYPE_TIME, 4, 0},
    {"TS,TimeStamp", ADS_TYPE_TIMESTAMP, 8, 0},
    {"AI,AutoInc", ADS_TYPE_AUTOINC, 4, 0},
    {"R,Raw,6", ADS_TYPE_RAW, 6, 0},
    {"CU,CurDouble", ADS_TYPE_CURDOUBLE, 8, 8},
    {"MO,Money", ADS_TYPE_MONEY, 8, 0},
    {"CI,CIString,12", ADS_TYPE_CISTRING, 12, 0},
    {"RV,RowVersion", ADS_TYPE_ROWVERSION, 8, 0},
    {"MT,ModTime", ADS_TYPE_MODTIME, 8, 0},
};

// Field numbers start at 1, so FieldName(table, 2) is the second field.
std::string FieldName(AdsHandle table, uint16_t number) {
  char name[200];
  uint16_t length = sizeof name;
  EXPECT_EQ(AdsGetFieldName(table, number, name, &length), ADS_OK) << LastError().text;
  return std::string(name, length);
}

// Checks every field's type, length and offset against the shapes for one table type.
void ExpectShapes(AdsHandle table, bool adt) {
  // Offsets add up the expected lengths. For ADT: L at 0, N at 1, D at 11, C at 15, M at 35. For
  // DBF, D's 8 bytes put C at 19 and M at 39.
  uint32_t offset = 0;
  uint16_t number = 0;
  for (const FieldShape& shape : kShapes) {
    const uint32_t expected = adt ? shape.adtLength : shape.dbfLength;
    // Entries that this table kind leaves out are skipped without counting, so number stays the
    // field's ordinal, as in FieldListFor.
    if (expected == 0) continue;
    ++number;
    SCOPED_TRACE(shape.entry);
    uint16_t type = 0;
    uint32_t length = 0;
    uint32_t fieldOffset = 0;
    EXPECT_EQ(AdsGetFieldType(table, ADS_FIELD(number), &type), ADS_OK);
    EXPECT_EQ(AdsGetFieldLength(table, ADS_FIELD(number), &length), ADS_OK);
    EXPECT_EQ(AdsGetFieldOffset(table, ADS_FIELD(number), &fieldOffset), ADS_OK);
    EXPECT_EQ(type, shape.type);
    EXPECT_EQ(length, expected);
    EXPECT_EQ(fieldOffset, offset);
    offset += expected;
  }
  uint32_t count = 0;
  uint32_t recordLength = 0;
  EXPECT_EQ(AdsGetNumFields(table, &count), ADS_OK);
  EXPECT_EQ(AdsGetRecordLength(table, &recordLength), ADS_OK);
  EXPECT_EQ(count, number);
  // The record length must equal the sum of the field lengths, so fields sit back to back with
  // nothing between them.
  EXPECT_EQ(recordLength, offset);
}

std::string FieldListFor(bool adt) {
  std::string list;
  for (const FieldShape& shape : kShapes) {
    if (!adt && shape.dbfLength == 0) continue;
    // Every entry ends with ";", the last one too, and Create must accept that trailing separator.
    list += std::string(shape.entry) + ";";
  }
  return list;
}

TEST_F(Tables, CreatesEveryAdtTypeWithTheDocumentedLayout) {
  Create("ALLTYPES", FieldListFor(true));
  // Created as ALLTYPES but opened as alltypes.adt, which works only if names are matched without
  // case and the extension is allowed.
  const AdsHandle table = Open("alltypes.adt");
  ExpectShapes(table, true);
  EXPECT_EQ(FieldName(table, 2), "N");
  // Preset to 9 so the 0 reported for C below shows the engine wrote it; "n" also checks
  // case-blind lookup.
  uint16_t decimals = 9;
  EXPECT_EQ(AdsGetFieldDecimals(table, "n", &decimals), ADS_OK);
  EXPECT_EQ(decimals, 2);
  EXPECT_EQ(AdsGetFieldDecimals(table, "C", &decimals), ADS_OK);
  EXPECT_EQ(decimals, 0);
}

TEST_F(Tables, CreatesTheDbfSubsetWithDbfLengths) {
  for (uint16_t type : {ADS_TABLE_NTX, ADS_TABLE_CDX}) {
    const std::string name = "dbf" + std::to_string(type);
    // For both DBF kinds the file gets the .dbf extension, which the next line checks.
    Create(name, FieldListFor(false), type);
    ASSERT_TRUE(std::filesystem::exists(folder_.Join(name + ".dbf")));
    const AdsHandle table = Open(name + ".dbf", 0, type);
    ExpectShapes(table, false);
    uint16_t reported = 0;
    EXPECT_EQ(AdsGetTableType(table, &reported), ADS_OK);
    EXPECT_EQ(reported, type);
  }
}

TEST_F(Tables, DbfTablesRefuseTypesOnlyAdtHas) {
  for (const FieldShape& shape : kShapes) {
    if (shape.dbfLength != 0) continue;
    SCOPED_TRACE(shape.entry);
    // Each type that only ADT has must be refused and must leave no refused.dbf file behind.
    EXPECT_EQ(AdsCreateTable(connection_, "refused", nullptr, ADS_TABLE_CDX, ADS_CHARS_ANSI, 0, 1,
                             shape.entry, nullptr),
              static_cast<uint32_t>(ADS_E_INVALID_FIELD_DEFINITION));
    EXPECT_FALSE(std::filesystem::exists(folder_.Join("refused.dbf")));
  }
}

TEST_F(Tables, BadFieldListsAreRefusedAndCreateNothing) {
  const struct {
    const char* fields;
    const char* why;
  } cases[] = {
      {"", "no field"},
      {"NAME", "no type"},
      {"NAME,Text,10", "unknown type name"},
      {"NAME,Character", "character without length"},
      {"NAME,Character,0", "length 0"},
      {"NAME,Character,65001", "length above 65000"},
      {"NAME,Character,ten", "length not a number"},
      {"AMOUNT,Numeric,40", "numeric longer than 32"},
      {"AMOUNT,Numeric,5,4", "decimals leave no room"},
      {"A,Integer;a,Double", "names equal but for case"},
      {"A,Integer,4,0,9", "too many parts"},
      {",Integer", "empty name"},
      {"A,Character,40000;B,Character,30000", "record longer than 65000 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Preset to a non-zero value so the test shows a refused create also zeroes the handle.
    AdsHandle table = 77;
    EXPECT_EQ(AdsCreateTable(connection_, "BAD", nullptr, ADS_TABLE_ADT, ADS_CHARS_ANSI, 0, 1,
                             c.fields, &table),
              static_cast<uint32_t>(ADS_E_INVALID_FIELD_DEFINITION));
    EXPECT_EQ(table, 0u);
    EXPECT_FALSE(std::filesystem::exists(folder_.Join("BAD.adt")));
  }
}

TEST_F(Tables, CreateNeverOverwritesAFile) {
  folder_.WriteFile("KEEP.adt", "precious bytes");
  EXPECT_EQ(AdsCreateTable(connection_, "KEEP", nullptr, ADS_TABLE_ADT, ADS_CHARS_ANSI, 0, 1,
                           "A,Integer", nullptr),
            static_cast<uint32_t>(ADS_E_TABLE_EXISTS));
  EXPECT_EQ(folder_.ReadFile("KEEP.adt"), "precious bytes");
  // The error text names the table that already exists.
  EXPECT_NE(LastError().text.find("KEEP"), std::string::npos);
}

TEST_F(Tables, CreateInAMissingFolderFails) {
  EXPECT_EQ(AdsCreateTable(connection_, "nowhere/T", nullptr, ADS_TABLE_ADT, ADS_CHARS_ANSI, 0, 1,
                           "A,Integer", nullptr),
            static_cast<uint32_t>(ADS_E_PATH_NOT_FOUND));
}

TEST_F(Tables, CreateCanOpenTheNewTableAtOnce) {
  AdsHandle table = 0;
  // Passing a handle pointer makes create also open the table, which is then checked to be a table
  // handle.
  ASSERT_EQ(AdsCreateTable(connection_, "NEW", nullptr, ADS_TABLE_ADT, ADS_CHARS_ANSI, 0, 1,
                           "ID,AutoInc;NAME,Character,10", &table),
            ADS_OK);
  uint16_t kind = 0;
  EXPECT_EQ(AdsGetHandleType(table, &kind), ADS_OK);
  EXPECT_EQ(kind, ADS_HANDLE_TABLE);
  EXPECT_EQ(AdsCloseTable(table), ADS_OK);
}

TEST_F(Tables, NamesResolveLikeTheCallersWriteThem) {
  folder_.MakeFolder("Company/C1");
  Create("Company/C1/Employee", "ID,Integer");
  // A CDX table is stored as Legacy.dbf, which the last two cases open by name.
  Create("Company/C1/Legacy", "ID,Integer", ADS_TABLE_CDX);
  const struct {
    const char* name;
    uint16_t type;
  } cases[] = {
      {"Company/C1/Employee", ADS_TABLE_ADT},
      {"COMPANY\\c1\\EMPLOYEE.ADT", ADS_TABLE_DEFAULT},
      {"company/C1/employee", ADS_TABLE_DEFAULT},
      {"Company/C1/LEGACY", ADS_TABLE_CDX},
      {"Company\\C1\\legacy.DBF", ADS_TABLE_DEFAULT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AdsHandle table = 0;
    EXPECT_EQ(TryOpen(c.name, 0, &table, c.type), ADS_OK) << LastError().text;
    EXPECT_EQ(AdsCloseTable(table), ADS_OK);
  }
}

TEST_F(Tables, OpenFailuresHaveTheirOwnCodes) {
  Create("ADTTABLE", "A,Integer");
  folder_.WriteFile("TEXT.adt", "this is a letter, not a table");
  folder_.WriteFile("EMPTY.adt", "");
  folder_.MakeFolder("FOLDER.adt");
  Create("FOREIGN", "A,Integer");
  {
    // Another program's SQLite database: our file with a different application id.
    std::fstream file(folder_.Join("FOREIGN.adt"), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(68);
    file.write("\0\0\0\7", 4);
  }
  // A snapshot so the last check can show that a failed open does not write the file.
  const std::string foreign = folder_.ReadFile("FOREIGN.adt");
  const struct {
    const char* name;
    uint16_t type;
    uint32_t expected;
  } cases[] = {
      {"MISSING", ADS_TABLE_ADT, ADS_E_PATH_NOT_FOUND},
      {"TEXT", ADS_TABLE_ADT, ADS_E_NOT_A_TABLE},
      {"EMPTY", ADS_TABLE_ADT, ADS_E_NOT_A_TABLE},
      {"FOLDER", ADS_TABLE_ADT, ADS_E_NOT_A_TABLE},
      {"FOREIGN", ADS_TABLE_ADT, ADS_E_NOT_A_TABLE},
      {"ADTTABLE.adt", ADS_TABLE_CDX, ADS_E_TABLE_TYPE_MISMATCH},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Preset to a non-zero value to prove each failure zeroes the handle; the last error code must
    // match the returned code too.
    AdsHandle table = 99;
    EXPECT_EQ(TryOpen(c.name, 0, &table, c.type), c.expected);
    EXPECT_EQ(table, 0u);
    EXPECT_EQ(LastError().code, c.expected);
  }
  EXPECT_EQ(folder_.ReadFile("TEXT.adt"), "this is a letter, not a table");
  EXPECT_EQ(folder_.ReadFile("EMPTY.adt"), "");
  EXPECT_TRUE(folder_.ReadFile("FOREIGN.adt") == foreign) << "a foreign file is never written";
}

TEST_F(Tables, BadCodesAndHandlesAreRefused) {
  Create("T", "A,Integer");
  AdsHandle table = 0;
  // Type 7 is not a table type the engine accepts, so the argument is refused.
  EXPECT_EQ(AdsOpenTable(connection_, "T", nullptr, 7, 0, 0, 1, 0, &table),
            static_cast<uint32_t>(ADS_E_INVALID_ARGUMENT));
  // An offset from the real handle is not a connection, and a connection handle is not a table
  // handle.
  EXPECT_EQ(AdsOpenTable(connection_ + 1000, "T", nullptr, 0, 0, 0, 1, 0, &table),
            static_cast<uint32_t>(ADS_E_INVALID_CONNECTION));
  EXPECT_EQ(AdsCloseTable(12345), static_cast<uint32_t>(ADS_E_INVALID_HANDLE));
  EXPECT_EQ(AdsGotoTop(connection_), static_cast<uint32_t>(ADS_E_INVALID_HANDLE));
}

TEST_F(Tables, OpenOptionsAreReportedWithPermissionBits) {
  Create("T", "A,Integer");
  const struct {
    uint32_t options;
    uint32_t reported;
  } cases[] = {
      {0, ADS_OPEN_UPDATE_ALLOWED | ADS_OPEN_INSERT_ALLOWED},
      {ADS_OPEN_EXCLUSIVE, ADS_OPEN_EXCLUSIVE | ADS_OPEN_UPDATE_ALLOWED | ADS_OPEN_INSERT_ALLOWED},
      {ADS_OPEN_READ_ONLY, ADS_OPEN_READ_ONLY},
      {ADS_OPEN_EXCLUSIVE | ADS_OPEN_READ_ONLY, ADS_OPEN_EXCLUSIVE | ADS_OPEN_READ_ONLY},
      {ADS_OPEN_IGNORE_COLLATION_MISMATCH, ADS_OPEN_UPDATE_ALLOWED | ADS_OPEN_INSERT_ALLOWED},
      {ADS_OPEN_REBUILD_ON_COLLATION_MISMATCH, ADS_OPEN_UPDATE_ALLOWED | ADS_OPEN_INSERT_ALLOWED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const AdsHandle table = Open("T", c.options);
    uint32_t reported = 0;
    EXPECT_EQ(AdsGetTableOpenOptions(table, &reported), ADS_OK);
    EXPECT_EQ(reported, c.reported);
    uint16_t permissions = 0;
    EXPECT_EQ(AdsGetColumnPermissions(table, "A", &permissions), ADS_OK);
    const bool readOnly = (c.options & ADS_OPEN_READ_ONLY) != 0;
    EXPECT_EQ(permissions,
              readOnly ? ADS_COLUMN_READ : ADS_COLUMN_READ | ADS_COLUMN_UPDATE | ADS_COLUMN_INSERT);
    EXPECT_EQ(AdsCloseTable(table), ADS_OK);
  }
}

TEST_F(Tables, ReadOnlyCursorRefusesChanges) {
  Create("T", "A,Integer");
  const AdsHandle writer = Open("T");
  enginetest::AppendRecord(writer, {{"A", "1"}});
  // A second cursor on the same connection sees the record the writer appended.
  const AdsHandle reader = Open("T", ADS_OPEN_READ_ONLY);
  ASSERT_EQ(AdsGotoTop(reader), ADS_OK);
  const std::string one = "2";
  EXPECT_EQ(AdsSetField(reader, "A", one.data(), 1), static_cast<uint32_t>(ADS_E_TABLE_READ_ONLY));
  EXPECT_EQ(AdsAppendRecord(reader), static_cast<uint32_t>(ADS_E_TABLE_READ_ONLY));
  EXPECT_EQ(AdsDeleteRecord(reader), static_cast<uint32_t>(ADS_E_TABLE_READ_ONLY));
  EXPECT_EQ(AdsLockRecord(reader, 1), static_cast<uint32_t>(ADS_E_TABLE_READ_ONLY));
  // After the refused calls, the stored value is still 1.
  EXPECT_EQ(enginetest::FieldText(reader, "A"), "1");
}

TEST_F(Tables, ExclusiveAndSharedOpensExcludeEachOther) {
  Create("T", "A,Integer");
  enginetest::ScopedConnection other(folder_.Path());
  const struct {
    uint32_t first;
    uint32_t second;
    uint32_t expected;
  } cases[] = {
      {0, 0, ADS_OK},
      {0, ADS_OPEN_READ_ONLY, ADS_OK},
      {0, ADS_OPEN_EXCLUSIVE, ADS_E_TABLE_IN_USE},
      {ADS_OPEN_EXCLUSIVE, 0, ADS_E_TABLE_IN_USE},
      {ADS_OPEN_EXCLUSIVE, ADS_OPEN_EXCLUSIVE, ADS_E_TABLE_IN_USE},
      {ADS_OPEN_EXCLUSIVE | ADS_OPEN_READ_ONLY, ADS_OPEN_READ_ONLY, ADS_E_TABLE_IN_USE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
    const AdsHandle first = Open("T", c.first);
    AdsHandle second = 0;
    EXPECT_EQ(AdsOpenTable(other.handle(), "T", nullptr, 0, 0, 0, 1, c.second, &second),
              c.expected);
    if (c.expected != ADS_OK) {
      // The refusal's error text names the table.
      EXPECT_NE(LastError().text.find("T"), std::string::npos);
    }
    // Closes second even when the open failed and left it 0; that close's result is not checked.
    AdsCloseTable(second);
    EXPECT_EQ(AdsCloseTable(first), ADS_OK);
  }
  // Closing frees the table for an exclusive open.
  AdsHandle again = 0;
  // Opening exclusively here works only if every loop round closed both handles.
  EXPECT_EQ(TryOpen("T", ADS_OPEN_EXCLUSIVE, &again), ADS_OK);
}

TEST_F(Tables, DisconnectClosesTheConnectionsTables) {
  Create("T", "A,Integer");
  AdsHandle other = enginetest::Connect(folder_.Path());
  AdsHandle table = 0;
  ASSERT_EQ(AdsOpenTable(other, "T", nullptr, 0, 0, 0, 1, ADS_OPEN_EXCLUSIVE, &table), ADS_OK);
  // Disconnecting closes the exclusive table, so its handle dies and the fixture connection can
  // open it exclusively.
  ASSERT_EQ(AdsDisconnect(other), ADS_OK);
  uint16_t kind = 0;
  EXPECT_EQ(AdsGetHandleType(table, &kind), static_cast<uint32_t>(ADS_E_INVALID_HANDLE));
  AdsHandle reopened = 0;
  EXPECT_EQ(TryOpen("T", ADS_OPEN_EXCLUSIVE, &reopened), ADS_OK);
}

TEST_F(Tables, UnknownFieldsAreReportedByNameOrNumber) {
  Create("T", "A,Integer;B,Character,5");
  const AdsHandle table = Open("T");
  uint16_t type = 0;
  EXPECT_EQ(AdsGetFieldType(table, "b", &type), ADS_OK);
  EXPECT_EQ(type, ADS_TYPE_CHARACTER);
  EXPECT_EQ(AdsGetFieldType(table, "MISSING", &type), static_cast<uint32_t>(ADS_E_FIELD_NOT_FOUND));
  EXPECT_NE(LastError().text.find("MISSING"), std::string::npos);
  // With two fields, ordinal 3 is out of range, and so is 0, since ordinals start at 1.
  EXPECT_EQ(AdsGetFieldType(table, ADS_FIELD(3), &type),
            static_cast<uint32_t>(ADS_E_FIELD_NOT_FOUND));
  EXPECT_EQ(AdsGetFieldType(table, ADS_FIELD(0), &type),
            static_cast<uint32_t>(ADS_E_FIELD_NOT_FOUND));
  char name[4];
  // A length of 0 makes even a 4-byte buffer too small for the name.
  uint16_t length = 0;
  EXPECT_EQ(AdsGetFieldName(table, 1, name, &length),
            static_cast<uint32_t>(ADS_E_BUFFER_TOO_SMALL));
}

TEST_F(Tables, CharacterTypeComesFromTheFileUnlessTheOpenSaysOtherwise) {
  Create("OEMTAB", "S,Character,4", ADS_TABLE_CDX, ADS_CHARS_OEM);
  const struct {
    uint16_t asked;
    uint16_t reported;
  } cases[] = {
      {0, ADS_CHARS_OEM}, {ADS_CHARS_ANSI, ADS_CHARS_ANSI}, {ADS_CHARS_OEM, ADS_CHARS_OEM}};
  for (const auto& c : cases) {
    const AdsHandle table = Open("OEMTAB.dbf", 0, ADS_TABLE_DEFAULT, c.asked);
    uint16_t reported = 0;
    EXPECT_EQ(AdsGetTableCharType(table, &reported), ADS_OK);
    EXPECT_EQ(reported, c.reported);
    AdsCloseTable(table);
  }
}

}  // namespace
