// Database properties: values, defaults, lengths, access and the settings the engine refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client_engine.h"
#include "dictionary_test_support.h"

namespace {

using dicttest::DatabaseShort;
using dicttest::DatabaseText;
using dicttest::LastError;
using dicttest::SetDatabaseShort;
using dicttest::SetDatabaseText;

class DictionaryProperties : public dicttest::DictionaryFixture {};

// Every property reads 0 before it is set. Boolean properties read back as 0 or 1, so
// ADS_DD_VERIFY_ACCESS_RIGHTS set to 7 reads 1. Setting 0 is accepted even for
// ADS_DD_ENCRYPT_INDEXES, which refuses 1.
TEST_F(DictionaryProperties, SixteenBitPropertiesHaveDefaultsAndKeepWhatIsSet) {
  const struct {
    uint16_t id;
    uint16_t value;
    uint16_t expected;  // booleans read back as 0 or 1
  } cases[] = {
      {ADS_DD_LOGIN_REQUIRED, 1, 1},     {ADS_DD_VERIFY_ACCESS_RIGHTS, 7, 1},
      {ADS_DD_ENCRYPT_NEW_TABLES, 1, 1}, {ADS_DD_VERSION_MAJOR, 12, 12},
      {ADS_DD_VERSION_MINOR, 345, 345},  {ADS_DD_ENABLE_INTERNET, 1, 1},
      {ADS_DD_INTERNET_SECURITY, 2, 2},  {ADS_DD_MAX_FAILED_ATTEMPTS, 5, 5},
      {ADS_DD_LOGINS_DISABLED, 0, 0},    {ADS_DD_ENCRYPT_INDEXES, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(DatabaseShort(admin_, c.id), 0u) << "default";
    ASSERT_EQ(SetDatabaseShort(admin_, c.id, c.value), ADS_OK) << LastError().text;
    EXPECT_EQ(DatabaseShort(admin_, c.id), c.expected);
  }
}

// Reading before any value is set gives ADS_E_PROPERTY_NOT_SET. Setting the empty text returns the
// property to that state. The length is reset before the last read because each get rewrites it.
TEST_F(DictionaryProperties, TextPropertiesAreNotSetUntilGivenAndClearedByTheEmptyText) {
  for (uint16_t id : {ADS_DD_TABLE_PASSWORD, ADS_DD_DEFAULT_TABLE_PATH, ADS_DD_TEMP_TABLE_PATH,
                      ADS_DD_LOGINS_DISABLED_MESSAGE}) {
    SCOPED_TRACE(id);
    char buffer[50];
    uint16_t length = sizeof buffer;
    EXPECT_EQ(AdsDDGetDatabaseProperty(admin_, id, buffer, &length), ADS_E_PROPERTY_NOT_SET);
    ASSERT_EQ(SetDatabaseText(admin_, id, ".\\"), ADS_OK) << LastError().text;
    EXPECT_EQ(DatabaseText(admin_, id), ".\\");
    ASSERT_EQ(SetDatabaseText(admin_, id, ""), ADS_OK);
    length = sizeof buffer;
    EXPECT_EQ(AdsDDGetDatabaseProperty(admin_, id, buffer, &length), ADS_E_PROPERTY_NOT_SET);
  }
}

// The literal holds 9 characters plus a terminator. A length of 10 stores the whole text; a length
// of 5 stores only the first five characters.
TEST_F(DictionaryProperties, TextLengthMayCountTheTerminatorOrNot) {
  const char value[] = "QPLMX4830";
  ASSERT_EQ(AdsDDSetDatabaseProperty(admin_, ADS_DD_TABLE_PASSWORD, value, 10), ADS_OK);
  EXPECT_EQ(DatabaseText(admin_, ADS_DD_TABLE_PASSWORD), "QPLMX4830");
  ASSERT_EQ(AdsDDSetDatabaseProperty(admin_, ADS_DD_TABLE_PASSWORD, value, 5), ADS_OK);
  EXPECT_EQ(DatabaseText(admin_, ADS_DD_TABLE_PASSWORD), "QPLMX");
}

// A 4-byte buffer is too small for 9 characters, and the needed length comes back as 9, without a
// terminator. A null buffer with length 0 probes the size the same way. A 16-bit property needs 2
// bytes, so a 1-byte buffer also fails.
TEST_F(DictionaryProperties, ShortBuffersAndSizeProbesGetTheLengthNeeded) {
  ASSERT_EQ(SetDatabaseText(admin_, ADS_DD_TABLE_PASSWORD, "QPLMX4830"), ADS_OK);
  char buffer[4];
  uint16_t length = sizeof buffer;
  EXPECT_EQ(AdsDDGetDatabaseProperty(admin_, ADS_DD_TABLE_PASSWORD, buffer, &length),
            ADS_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(length, 9u);
  length = 0;
  EXPECT_EQ(AdsDDGetDatabaseProperty(admin_, ADS_DD_TABLE_PASSWORD, nullptr, &length),
            ADS_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(length, 9u);
  uint8_t oneByte = 0;
  length = 1;
  EXPECT_EQ(AdsDDGetDatabaseProperty(admin_, ADS_DD_LOGIN_REQUIRED, &oneByte, &length),
            ADS_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(length, 2u);
}

TEST_F(DictionaryProperties, AWrongLengthChangesNothing) {
  ASSERT_EQ(SetDatabaseShort(admin_, ADS_DD_MAX_FAILED_ATTEMPTS, 3), ADS_OK);
  // The variable is 4 bytes wide. The lengths 0, 1 and 4 all differ from the 2 this 16-bit
  // property takes, so each set is refused and the stored 3 stays.
  const uint32_t four = 9;
  for (uint16_t length : {0, 1, 4}) {
    SCOPED_TRACE(length);
    EXPECT_EQ(AdsDDSetDatabaseProperty(admin_, ADS_DD_MAX_FAILED_ATTEMPTS, &four, length),
              ADS_E_INVALID_ARGUMENT);
    EXPECT_EQ(DatabaseShort(admin_, ADS_DD_MAX_FAILED_ATTEMPTS), 3u);
  }
  // A null value is refused even with the right length.
  EXPECT_EQ(AdsDDSetDatabaseProperty(admin_, ADS_DD_MAX_FAILED_ATTEMPTS, nullptr, 2),
            ADS_E_INVALID_ARGUMENT);
}

TEST_F(DictionaryProperties, UnknownAndWriteOnlyPropertiesAreRefused) {
  uint16_t value = 1;
  uint16_t length = sizeof value;
  // Property ids 107 and 9999 are not known to the engine. The administrator password can be set
  // but never read back.
  EXPECT_EQ(AdsDDSetDatabaseProperty(admin_, 107, &value, 2), ADS_E_INVALID_PROPERTY);
  EXPECT_EQ(AdsDDGetDatabaseProperty(admin_, 9999, &value, &length), ADS_E_INVALID_PROPERTY);
  char buffer[20];
  length = sizeof buffer;
  EXPECT_EQ(AdsDDGetDatabaseProperty(admin_, ADS_DD_ADMIN_PASSWORD, buffer, &length),
            ADS_E_WRITE_ONLY_PROPERTY);
}

// Turning on index encryption or naming a query log table is unsupported. The empty text is still
// accepted for the log table, and the refused set leaves index encryption at 0.
TEST_F(DictionaryProperties, SettingsTheEngineDoesNotOfferAreRefused) {
  EXPECT_EQ(SetDatabaseShort(admin_, ADS_DD_ENCRYPT_INDEXES, 1), ADS_E_UNSUPPORTED);
  EXPECT_EQ(SetDatabaseText(admin_, ADS_DD_QUERY_LOG_TABLE, "QLOG"), ADS_E_UNSUPPORTED);
  EXPECT_EQ(SetDatabaseText(admin_, ADS_DD_QUERY_LOG_TABLE, ""), ADS_OK);
  EXPECT_EQ(DatabaseShort(admin_, ADS_DD_ENCRYPT_INDEXES), 0u);
}

// A plain user may neither change a database property nor read the table password; the failed set
// leaves login-required at 0. Reading the comment is still allowed.
TEST_F(DictionaryProperties, OnlyTheAdministratorChangesThemOrReadsTheTablePassword) {
  CreateUser("clerk", "pw");
  ASSERT_EQ(SetDatabaseText(admin_, ADS_DD_TABLE_PASSWORD, "secret"), ADS_OK);
  const AdsHandle clerk = Connect("clerk", "pw");
  EXPECT_EQ(SetDatabaseShort(clerk, ADS_DD_LOGIN_REQUIRED, 1), ADS_E_PERMISSION_DENIED);
  EXPECT_EQ(DatabaseShort(admin_, ADS_DD_LOGIN_REQUIRED), 0u);
  char buffer[20];
  uint16_t length = sizeof buffer;
  EXPECT_EQ(AdsDDGetDatabaseProperty(clerk, ADS_DD_TABLE_PASSWORD, buffer, &length),
            ADS_E_PERMISSION_DENIED);
  EXPECT_EQ(DatabaseText(clerk, ADS_DD_COMMENT), "test database");
}

// A folder connection and the zero handle are both refused as invalid for dictionary properties.
TEST_F(DictionaryProperties, OtherHandlesAreNotDictionaryConnections) {
  const AdsHandle folder = enginetest::Connect(folder_.Path());
  uint16_t value = 1;
  EXPECT_EQ(AdsDDSetDatabaseProperty(folder, ADS_DD_LOGIN_REQUIRED, &value, 2),
            ADS_E_INVALID_HANDLE);
  EXPECT_EQ(AdsDDSetDatabaseProperty(0, ADS_DD_LOGIN_REQUIRED, &value, 2), ADS_E_INVALID_HANDLE);
  AdsDisconnect(folder);
}

// A value set through one connection is read by a second connection to the same dictionary, and a
// change made through the second is seen by the first.
TEST_F(DictionaryProperties, ValuesAreSharedByEveryConnectionToTheFile) {
  ASSERT_EQ(SetDatabaseShort(admin_, ADS_DD_VERSION_MAJOR, 4), ADS_OK);
  const AdsHandle second = Connect("ADSSYS", "");
  EXPECT_EQ(DatabaseShort(second, ADS_DD_VERSION_MAJOR), 4u);
  ASSERT_EQ(SetDatabaseShort(second, ADS_DD_VERSION_MAJOR, 5), ADS_OK);
  EXPECT_EQ(DatabaseShort(admin_, ADS_DD_VERSION_MAJOR), 5u);
}

// While PAY is encrypted, a different table password is refused, but setting the same value is
// accepted. After encryption is turned off, the password may change.
TEST_F(DictionaryProperties, TheTablePasswordCannotChangeUnderEncryptedTables) {
  ASSERT_EQ(SetDatabaseText(admin_, ADS_DD_TABLE_PASSWORD, "first"), ADS_OK);
  AddTable("PAY", "pay.adt");
  uint16_t on = 1;
  ASSERT_EQ(AdsDDSetTableProperty(admin_, "PAY", ADS_DD_TABLE_ENCRYPTION, &on, 2, 0, ""), ADS_OK)
      << LastError().text;
  EXPECT_EQ(SetDatabaseText(admin_, ADS_DD_TABLE_PASSWORD, "second"), ADS_E_OBJECT_IN_USE);
  EXPECT_EQ(SetDatabaseText(admin_, ADS_DD_TABLE_PASSWORD, "first"), ADS_OK) << "the same value";
  EXPECT_EQ(DatabaseText(admin_, ADS_DD_TABLE_PASSWORD), "first");
  uint16_t off = 0;
  ASSERT_EQ(AdsDDSetTableProperty(admin_, "PAY", ADS_DD_TABLE_ENCRYPTION, &off, 2, 0, ""), ADS_OK);
  EXPECT_EQ(SetDatabaseText(admin_, ADS_DD_TABLE_PASSWORD, "second"), ADS_OK);
}

}  // namespace
