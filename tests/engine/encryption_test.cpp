// Table encryption through the C interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_engine.h"
#include "table_fixture.h"

namespace {

using enginetest::AppendRecord;
using enginetest::FieldText;
using enginetest::LastError;
using enginetest::SetField;

// Every AdsEnableEncryption call in these tests uses this password, except those checking "" and
// "wrong".
constexpr const char* kPassword = "QPLMX4830";

class Encryption : public enginetest::TableFixture {
 protected:
  // Table T with `count` records holding NAME "secret-<n>" and a memo "memo-<n>".
  void Fill(int count) {
    // PIC gets three bytes including a NUL. They are built with an explicit length, because a
    // plain literal would stop at the \0.
    Create("T", "NAME,Character,20;NOTE,Memo;PIC,Binary");
    const AdsHandle table = Open("T");
    for (int i = 1; i <= count; ++i) {
      AppendRecord(table, {{"NAME", "secret-" + std::to_string(i)},
                           {"NOTE", "memo-" + std::to_string(i)},
                           {"PIC", std::string("\0\1\2", 3)}});
    }
    // Fill leaves T closed, so each test chooses how to open it.
    ASSERT_EQ(AdsCloseTable(table), ADS_OK);
  }

  bool FileHolds(const std::string& text) {
    // Searches the raw bytes of T.adt as read from disk.
    return folder_.ReadFile("T.adt").find(text) != std::string::npos;
  }

  static uint16_t Flag(uint32_t (*call)(AdsHandle, uint16_t*), AdsHandle table) {
    // The 9 is neither 0 nor 1, so a call that wrote nothing is caught.
    uint16_t value = 9;
    EXPECT_EQ(call(table, &value), ADS_OK);
    return value;
  }

  void EncryptT() {
    // Encrypting needs an exclusive open, and the password must be enabled before AdsEncryptTable.
    const AdsHandle table = Open("T", ADS_OPEN_EXCLUSIVE);
    ASSERT_EQ(AdsEnableEncryption(table, kPassword), ADS_OK);
    ASSERT_EQ(AdsEncryptTable(table), ADS_OK) << LastError().text;
    ASSERT_EQ(AdsCloseTable(table), ADS_OK);
  }
};

TEST_F(Encryption, EncryptingNeedsAnExclusiveOpenAndAPassword) {
  Fill(2);
  AdsHandle table = Open("T");
  ASSERT_EQ(AdsEnableEncryption(table, kPassword), ADS_OK);
  // Without ADS_OPEN_EXCLUSIVE the encrypt call is refused, even with the password enabled.
  EXPECT_EQ(AdsEncryptTable(table), static_cast<uint32_t>(ADS_E_EXCLUSIVE_REQUIRED));
  ASSERT_EQ(AdsCloseTable(table), ADS_OK);
  table = Open("T", ADS_OPEN_EXCLUSIVE);
  // The password enabled on the previous handle does not carry over to this one.
  EXPECT_EQ(Flag(AdsIsEncryptionEnabled, table), 0);
  EXPECT_EQ(AdsEncryptTable(table), static_cast<uint32_t>(ADS_E_ENCRYPTION_NOT_ENABLED));
  EXPECT_EQ(AdsEnableEncryption(table, ""), static_cast<uint32_t>(ADS_E_INVALID_ARGUMENT));
  EXPECT_EQ(Flag(AdsIsTableEncrypted, table), 0);
  // None of the refused calls changed the file.
  EXPECT_TRUE(FileHolds("secret-1"));
}

TEST_F(Encryption, AnEncryptedFileHoldsNoPlainValues) {
  Fill(3);
  const AdsHandle table = Open("T", ADS_OPEN_EXCLUSIVE);
  ASSERT_EQ(AdsEnableEncryption(table, kPassword), ADS_OK);
  EXPECT_EQ(Flag(AdsIsEncryptionEnabled, table), 1);
  ASSERT_EQ(AdsEncryptTable(table), ADS_OK);
  EXPECT_EQ(Flag(AdsIsTableEncrypted, table), 1);
  ASSERT_EQ(AdsGotoTop(table), ADS_OK);
  // The character field comes back padded to its width of 20.
  EXPECT_EQ(FieldText(table, "NAME"), "secret-1            ") << "the password holder reads plain";
  EXPECT_EQ(FieldText(table, "NOTE"), "memo-1");
  ASSERT_EQ(AdsCloseTable(table), ADS_OK);
  // Checked after closing, on the file's own bytes.
  EXPECT_FALSE(FileHolds("secret-"));
  EXPECT_FALSE(FileHolds("memo-"));
}

TEST_F(Encryption, WithoutThePasswordReadsGiveStoredBytesAndWritesFail) {
  Fill(2);
  EncryptT();
  const AdsHandle table = Open("T");
  // "Encrypted" describes the table, while "enabled" belongs to this handle, which has no
  // password.
  EXPECT_EQ(Flag(AdsIsTableEncrypted, table), 1);
  EXPECT_EQ(Flag(AdsIsEncryptionEnabled, table), 0);
  ASSERT_EQ(AdsGotoTop(table), ADS_OK);
  const std::string stored = FieldText(table, "NAME");
  // The stored bytes keep the field's width but contain no plain text.
  EXPECT_EQ(stored.size(), 20u);
  EXPECT_EQ(stored.find("secret"), std::string::npos);
  uint32_t count = 0;
  EXPECT_EQ(AdsGetRecordCount(table, ADS_IGNORE_FILTERS, &count), ADS_OK);
  EXPECT_EQ(count, 2u) << "navigation works before the password";
  uint32_t memoLength = 0;
  EXPECT_EQ(AdsGetMemoLength(table, "NOTE", &memoLength), ADS_OK);
  // 6 is the length of "memo-1", so encryption keeps memo lengths.
  EXPECT_EQ(memoLength, 6u) << "the stored memo is as long as the plain one";
  EXPECT_NE(FieldText(table, "NOTE"), "memo-1");

  const std::string value = "x";
  // Every change is refused while the handle lacks the password.
  EXPECT_EQ(AdsSetField(table, "NAME", value.data(), 1),
            static_cast<uint32_t>(ADS_E_ENCRYPTION_NOT_ENABLED));
  EXPECT_EQ(AdsAppendRecord(table), static_cast<uint32_t>(ADS_E_ENCRYPTION_NOT_ENABLED));
  EXPECT_EQ(AdsDeleteRecord(table), static_cast<uint32_t>(ADS_E_ENCRYPTION_NOT_ENABLED));

  // A wrong password leaves the handle disabled, and reads still return the same stored bytes.
  EXPECT_EQ(AdsEnableEncryption(table, "wrong"), static_cast<uint32_t>(ADS_E_WRONG_PASSWORD));
  EXPECT_EQ(Flag(AdsIsEncryptionEnabled, table), 0);
  EXPECT_EQ(FieldText(table, "NAME"), stored);

  ASSERT_EQ(AdsEnableEncryption(table, kPassword), ADS_OK);
  // Once the password is enabled, the current record reads plain without moving.
  EXPECT_EQ(FieldText(table, "NAME"), "secret-1            ") << "the current record reads plain";
  EXPECT_EQ(FieldText(table, "NOTE"), "memo-1");
  SetField(table, "NOTE", "changed memo");
  ASSERT_EQ(AdsWriteRecord(table), ADS_OK);
  ASSERT_EQ(AdsAppendRecord(table), ADS_OK);
  SetField(table, "NAME", "secret-3");
  ASSERT_EQ(AdsWriteRecord(table), ADS_OK);
  ASSERT_EQ(AdsCloseTable(table), ADS_OK);
  // Both the changed memo and the new record are stored encrypted.
  EXPECT_FALSE(FileHolds("changed memo"));
  EXPECT_FALSE(FileHolds("secret-3"));
}

TEST_F(Encryption, StoredBytesOfEveryTypeReadWithoutFailing) {
  Create("ALL",
         "L,Logical;N,Numeric,8,2;D,Date;C,Character,10;CD,CompactDate;DB,Double;IN,Integer;"
         "SI,ShortInteger;T,Time;TS,TimeStamp;AI,AutoInc;R,Raw,4;CU,CurDouble;MO,Money;"
         "CI,CIString,6;RV,RowVersion;MT,ModTime;M,Memo");
  AdsHandle table = Open("ALL", ADS_OPEN_EXCLUSIVE);
  AppendRecord(table, {{"L", "T"},
                       {"N", "1.5"},
                       {"D", "01/02/2003"},
                       {"C", "abc"},
                       {"CD", "01/02/2003"},
                       {"DB", "2.5"},
                       {"IN", "7"},
                       {"SI", "8"},
                       {"T", "10:00"},
                       {"TS", "01/02/2003 10:00"},
                       {"R", "raw"},
                       {"CU", "3.5"},
                       {"MO", "4.25"},
                       {"CI", "ci"},
                       {"M", "memo"}});
  ASSERT_EQ(AdsEnableEncryption(table, kPassword), ADS_OK);
  ASSERT_EQ(AdsEncryptTable(table), ADS_OK);
  ASSERT_EQ(AdsCloseTable(table), ADS_OK);
  table = Open("ALL");
  ASSERT_EQ(AdsGotoTop(table), ADS_OK);
  // The definition has 18 fields, read by position on a handle without the password. AI, RV and MT
  // were never set. Only success is checked, not values, so no type's stored bytes may make
  // AdsGetField or AdsIsEmpty fail.
  for (uint16_t number = 1; number <= 18; ++number) {
    SCOPED_TRACE(number);
    char value[300];
    uint32_t length = sizeof value;
    EXPECT_EQ(AdsGetField(table, ADS_FIELD(number), value, &length, ADS_TRIM_BOTH), ADS_OK);
    uint16_t empty = 0;
    EXPECT_EQ(AdsIsEmpty(table, ADS_FIELD(number), &empty), ADS_OK);
  }
}

TEST_F(Encryption, EncryptAndDecryptAreIdempotentAndRoundTrip) {
  Fill(50);
  const AdsHandle table = Open("T", ADS_OPEN_EXCLUSIVE);
  // Decrypting a plain table succeeds.
  EXPECT_EQ(AdsDecryptTable(table), ADS_OK) << "decrypting a plain table changes nothing";
  ASSERT_EQ(AdsEnableEncryption(table, kPassword), ADS_OK);
  ASSERT_EQ(AdsEncryptTable(table), ADS_OK);
  const std::string once = folder_.ReadFile("T.adt");
  ASSERT_EQ(AdsEncryptTable(table), ADS_OK) << "encrypting an encrypted table changes nothing";
  // Compares the whole file byte for byte with the first encryption.
  EXPECT_TRUE(folder_.ReadFile("T.adt") == once);
  ASSERT_EQ(AdsDecryptTable(table), ADS_OK);
  EXPECT_EQ(Flag(AdsIsTableEncrypted, table), 0);
  ASSERT_EQ(AdsCloseTable(table), ADS_OK);
  EXPECT_TRUE(FileHolds("secret-50"));

  const AdsHandle reader = Open("T");
  ASSERT_EQ(AdsGotoTop(reader), ADS_OK);
  for (int i = 1; i <= 50; ++i) {
    // ADS_TRIM_RIGHT strips the padding. PIC must round-trip with its embedded NUL.
    ASSERT_EQ(FieldText(reader, "NAME", ADS_TRIM_RIGHT), "secret-" + std::to_string(i));
    ASSERT_EQ(FieldText(reader, "NOTE"), "memo-" + std::to_string(i));
    ASSERT_EQ(FieldText(reader, "PIC"), std::string("\0\1\2", 3));
    ASSERT_EQ(AdsSkip(reader, 1), ADS_OK);
  }
}

TEST_F(Encryption, DecryptingNeedsThePassword) {
  Fill(1);
  EncryptT();
  const AdsHandle table = Open("T", ADS_OPEN_EXCLUSIVE);
  // An exclusive open is not enough to decrypt; the password must be enabled first.
  EXPECT_EQ(AdsDecryptTable(table), static_cast<uint32_t>(ADS_E_ENCRYPTION_NOT_ENABLED));
  EXPECT_EQ(Flag(AdsIsTableEncrypted, table), 1);
  ASSERT_EQ(AdsEnableEncryption(table, kPassword), ADS_OK);
  EXPECT_EQ(AdsDecryptTable(table), ADS_OK);
  EXPECT_EQ(Flag(AdsIsTableEncrypted, table), 0);
}

TEST_F(Encryption, PackKeepsEncryptedRecordsAndBlobs) {
  Fill(4);
  EncryptT();
  const AdsHandle table = Open("T", ADS_OPEN_EXCLUSIVE);
  ASSERT_EQ(AdsEnableEncryption(table, kPassword), ADS_OK);
  // Record 2 is deleted and packed away, so the record now at position 2 is the former third. Its
  // memo must still decrypt.
  ASSERT_EQ(AdsGotoRecord(table, 2), ADS_OK);
  ASSERT_EQ(AdsDeleteRecord(table), ADS_OK);
  ASSERT_EQ(AdsPackTable(table), ADS_OK);
  ASSERT_EQ(AdsGotoRecord(table, 2), ADS_OK);
  EXPECT_EQ(FieldText(table, "NAME", ADS_TRIM_RIGHT), "secret-3");
  EXPECT_EQ(FieldText(table, "NOTE"), "memo-3");
}

}  // namespace
