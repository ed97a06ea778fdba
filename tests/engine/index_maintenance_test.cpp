// Index keys follow every change of the records: appends, updates, deletes, packs, encryption
// and decryption, checked against a model of the table after random changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "client_engine.h"
#include "index_fixture.h"

namespace {

using enginetest::AppendRecord;
using enginetest::LastError;
using enginetest::RecordNumber;
using enginetest::ScanBackward;
using enginetest::ScanForward;
using enginetest::SetField;

// One row of the model of table T. k must fit the 6-character K field, and deleted rows stay in
// the map under their record number until a pack.
struct Row {
  std::string k;  // up to 6 characters
  int n = 0;
  bool deleted = false;
};

using Model = std::map<uint32_t, Row>;

// Mirrors UPPER(K) in ByBoth. The cast to unsigned char keeps std::toupper defined for bytes above
// 127.
std::string Upper(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Padded(const std::string& text, size_t width) {
  // Fixed-width fields compare with trailing blanks, and a blank sorts before any letter, so "a"
  // ("a     ") comes before "ab". text must be no longer than width.
  return text + std::string(width - text.size(), ' ');
}

std::string Str6(int n) {
  char buffer[16];
  // Right-aligned in 6 characters like STR(N,6). Keys compare as bytes, so "     5" sorts before "
  // -20", because a blank comes before '-'.
  std::snprintf(buffer, sizeof buffer, "%6d", n);
  return buffer;
}

// The record numbers of the live rows in the order of the key `keyOf` (ties by record number),
// among the rows `admits` accepts.
template <typename Key, typename Admits>
std::vector<uint32_t> Expected(const Model& model, Key keyOf, Admits admits) {
  // Pairs compare by key first and then by record number, which gives equal keys in record order.
  std::vector<std::pair<decltype(keyOf(Row())), uint32_t>> keyed;
  for (const auto& [recno, row] : model) {
    if (!row.deleted && admits(row)) keyed.emplace_back(keyOf(row), recno);
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<uint32_t> order;
  for (const auto& entry : keyed)
    order.push_back(entry.second);
  return order;
}

class IndexMaintenance : public enginetest::IndexFixture {
 protected:
  void SetUp() override {
    Create("T", "K,Character,6;N,Integer");
    table_ = Open("T", ADS_OPEN_EXCLUSIVE);
    byK_ = CreateIndex(table_, "ByK", "K");
    byNDown_ = CreateIndex(table_, "ByNDown", "N", "", ADS_INDEX_DESCENDING);
    byBoth_ = CreateIndex(table_, "ByBoth", "UPPER(K)+STR(N,6)");
    // BigByK holds K only for rows whose N is above 50.
    bigByK_ = CreateIndex(table_, "BigByK", "K", "N > 50");
  }

  // Finds the four tags on a newly opened table_.
  void FindTags() {
    const std::pair<const char*, AdsHandle*> tags[] = {
        {"ByK", &byK_}, {"ByNDown", &byNDown_}, {"ByBoth", &byBoth_}, {"BigByK", &bigByK_}};
    for (const auto& [name, handle] : tags)
      ASSERT_EQ(AdsGetIndexHandle(table_, name, handle), ADS_OK) << name;
  }

  // Checks every tag's order, both ways, against the model.
  void Verify(const Model& model) {
    const auto all = [](const Row&) { return true; };
    const struct {
      AdsHandle index;
      std::vector<uint32_t> expected;
    } cases[] = {
        {byK_, Expected(
                   model, [](const Row& r) { return Padded(r.k, 6); }, all)},
        {byNDown_, Expected(
                       model, [](const Row& r) { return -r.n; }, all)},
        {byBoth_, Expected(
                      model, [](const Row& r) { return Upper(Padded(r.k, 6)) + Str6(r.n); }, all)},
        {bigByK_, Expected(
                      model, [](const Row& r) { return Padded(r.k, 6); },
                      [](const Row& r) { return r.n > 50; })},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(ScanForward(c.index), c.expected);
      // A backward walk must be the exact reverse of the forward one, under every tag.
      EXPECT_EQ(ScanBackward(c.index),
                std::vector<uint32_t>(c.expected.rbegin(), c.expected.rend()));
    }
  }

  AdsHandle byK_ = 0;
  AdsHandle byNDown_ = 0;
  AdsHandle byBoth_ = 0;
  AdsHandle bigByK_ = 0;
};

TEST_F(IndexMaintenance, KeysFollowRandomChanges) {
  // A fixed seed repeats the same change sequence, so a failing round can be reproduced.
  std::mt19937 random(20261212);
  // Mixing cases makes ByK and ByBoth disagree. In bytes 'B' sorts before 'a', but after UPPER,
  // "A" sorts before "B".
  const char* letters = "aAbBcC";
  auto randomKey = [&] {
    std::string key;
    const int length = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < length; ++i)
      key += letters[random() % 6];
    return key;
  };
  Model model;
  for (int round = 0; round < 12; ++round) {
    for (int step = 0; step < 15; ++step) {
      // An action of 0 to 4 appends, 5 to 7 updates and 8 or 9 deletes. An append is also forced
      // while no live row exists, so updates and deletes always have a target.
      const unsigned action = random() % 10;
      std::vector<uint32_t> live;
      for (const auto& [recno, row] : model) {
        if (!row.deleted) live.push_back(recno);
      }
      if (action < 5 || live.empty()) {
        // N ranges from -20 to 79, so rows fall on both sides of BigByK's N > 50 condition.
        const Row row{randomKey(), static_cast<int>(random() % 100) - 20, false};
        const uint32_t recno = AppendRecord(table_, {{"K", row.k}, {"N", std::to_string(row.n)}});
        model[recno] = row;
      } else if (action < 8) {
        const uint32_t recno = live[random() % live.size()];
        ASSERT_EQ(AdsGotoRecord(table_, recno), ADS_OK);
        Row& row = model[recno];
        // Each update changes one field: K with a new random key, or N with a new random number.
        if (random() % 2 == 0) {
          row.k = randomKey();
          SetField(table_, "K", row.k);
        } else {
          row.n = static_cast<int>(random() % 100) - 20;
          SetField(table_, "N", std::to_string(row.n));
        }
        ASSERT_EQ(AdsWriteRecord(table_), ADS_OK) << LastError().text;
      } else {
        const uint32_t recno = live[random() % live.size()];
        ASSERT_EQ(AdsGotoRecord(table_, recno), ADS_OK);
        ASSERT_EQ(AdsDeleteRecord(table_), ADS_OK) << LastError().text;
        model[recno].deleted = true;
      }
    }
    SCOPED_TRACE("round " + std::to_string(round));
    Verify(model);
    // Rounds 3, 7 and 11 also pack. The model renumbers the live rows from 1 in their old order,
    // so live records 2, 5 and 6 become 1, 2 and 3.
    if (round % 4 == 3) {
      ASSERT_EQ(AdsPackTable(table_), ADS_OK) << LastError().text;
      Model packed;
      uint32_t next = 1;
      for (const auto& [recno, row] : model) {
        if (!row.deleted) packed[next++] = row;
      }
      model = packed;
      Verify(model);
    }
  }
}

TEST_F(IndexMaintenance, EncryptionKeepsTheKeys) {
  Model model;
  const char* keys[] = {"bb", "Ab", "a", "cC", "B"};
  for (int i = 0; i < 5; ++i) {
    // N takes the values 0, 30, 60, 90 and 120, so BigByK holds records 3, 4 and 5.
    model[AppendRecord(table_, {{"K", keys[i]}, {"N", std::to_string(i * 30)}})] =
        Row{keys[i], i * 30, false};
  }
  ASSERT_EQ(AdsEnableEncryption(table_, "secret"), ADS_OK);
  ASSERT_EQ(AdsEncryptTable(table_), ADS_OK) << LastError().text;
  Verify(model);
  ASSERT_EQ(AdsGotoRecord(table_, 2), ADS_OK);
  SetField(table_, "K", "zz");
  ASSERT_EQ(AdsWriteRecord(table_), ADS_OK) << LastError().text;
  model[2].k = "zz";
  Verify(model);

  // Before the password is given, an encrypted table is still walked in key order.
  ASSERT_EQ(AdsCloseTable(table_), ADS_OK);
  // This reopen uses default options and gives no password.
  table_ = Open("T");
  AdsHandle byK = 0;
  ASSERT_EQ(AdsGetIndexHandle(table_, "ByK", &byK), ADS_OK);
  EXPECT_EQ(ScanForward(byK), Expected(
                                  model, [](const Row& r) { return Padded(r.k, 6); },
                                  [](const Row&) { return true; }));
  ASSERT_EQ(AdsCloseTable(table_), ADS_OK);

  table_ = Open("T", ADS_OPEN_EXCLUSIVE);
  ASSERT_EQ(AdsEnableEncryption(table_, "secret"), ADS_OK);
  ASSERT_EQ(AdsDecryptTable(table_), ADS_OK) << LastError().text;
  // The tag handles from the earlier cursors belong to closed tables, so they are looked up again.
  FindTags();
  Verify(model);
}

TEST_F(IndexMaintenance, UniqueAdtTagsRefuseDuplicateKeys) {
  // The key is UPPER(K), so "one" and "ONE" collide.
  const AdsHandle unique = CreateIndex(table_, "UniqueK", "UPPER(K)", "", ADS_INDEX_UNIQUE);
  AppendRecord(table_, {{"K", "one"}, {"N", "1"}});
  AppendRecord(table_, {{"K", "two"}, {"N", "2"}});

  ASSERT_EQ(AdsAppendRecord(table_), ADS_OK);
  SetField(table_, "K", "ONE");
  EXPECT_EQ(AdsWriteRecord(table_), static_cast<uint32_t>(ADS_E_DUPLICATE_KEY));
  EXPECT_NE(LastError().text.find("UniqueK"), std::string::npos) << LastError().text;
  // Cancelling discards the blank appended record along with its refused key.
  ASSERT_EQ(AdsCancelUpdate(table_), ADS_OK);
  EXPECT_EQ(ScanForward(unique), (std::vector<uint32_t>{1, 2}));
  // The refused write left no key in any tag, not even the non-unique ByK.
  EXPECT_EQ(ScanForward(byK_), (std::vector<uint32_t>{1, 2})) << "no other tag kept a key";

  ASSERT_EQ(AdsGotoRecord(table_, 2), ADS_OK);
  SetField(table_, "K", "One");
  EXPECT_EQ(AdsWriteRecord(table_), static_cast<uint32_t>(ADS_E_DUPLICATE_KEY));
  ASSERT_EQ(AdsCancelUpdate(table_), ADS_OK);
  // An update refused for a duplicate and then cancelled keeps the record's old value.
  EXPECT_EQ(enginetest::FieldText(table_, "K", ADS_TRIM_BOTH), "two");

  // A deleted record's key may be used again.
  ASSERT_EQ(AdsGotoRecord(table_, 1), ADS_OK);
  ASSERT_EQ(AdsDeleteRecord(table_), ADS_OK);
  EXPECT_EQ(AppendRecord(table_, {{"K", "one"}, {"N", "3"}}), 3u);
  // The new record 3 takes the key "ONE", which sorts before "TWO"; the deleted record 1 is no
  // longer walked.
  EXPECT_EQ(ScanForward(unique), (std::vector<uint32_t>{3, 2}));
}

TEST_F(IndexMaintenance, ATransactionRolledBackUndoesKeysAndNewTags) {
  // Record 1 is committed before the transaction begins, so the rollback keeps it.
  AppendRecord(table_, {{"K", "b"}, {"N", "60"}});
  ASSERT_EQ(AdsBeginTransaction(connection_), ADS_OK) << LastError().text;
  AppendRecord(table_, {{"K", "a"}, {"N", "70"}});
  ASSERT_EQ(AdsGotoRecord(table_, 1), ADS_OK);
  SetField(table_, "K", "c");
  ASSERT_EQ(AdsWriteRecord(table_), ADS_OK);
  AdsHandle byN = 0;
  ASSERT_EQ(AdsCreateIndex(table_, nullptr, "ByN", "N", nullptr, 0, &byN), ADS_OK)
      << LastError().text;
  EXPECT_EQ(ScanForward(byN), (std::vector<uint32_t>{1, 2}));
  // Inside the transaction record 1 is now "c" and record 2 is "a", so ByK walks 2 then 1, and ByN
  // walks 1 then 2 (N 60 before 70).
  EXPECT_EQ(ScanForward(byK_), (std::vector<uint32_t>{2, 1}));
  ASSERT_EQ(AdsRollbackTransaction(connection_), ADS_OK) << LastError().text;

  // The rollback undoes the append and the rename, leaving record 1 as "b" with N 60, which also
  // satisfies BigByK.
  EXPECT_EQ(ScanForward(byK_), (std::vector<uint32_t>{1}));
  EXPECT_EQ(ScanForward(bigByK_), (std::vector<uint32_t>{1}));
  uint32_t count = 0;
  ASSERT_EQ(AdsGetNumIndexes(table_, &count), ADS_OK);
  EXPECT_EQ(count, 4u) << "the tag created in the transaction is gone";
  EXPECT_EQ(AdsGotoTop(byN), static_cast<uint32_t>(ADS_E_INVALID_HANDLE));
  // Writes after the rollback keep the remaining tags.
  AppendRecord(table_, {{"K", "a"}, {"N", "80"}});
  // The append undone by the rollback frees record number 2 again. The new "a" takes it and sorts
  // before "b".
  EXPECT_EQ(ScanForward(byK_), (std::vector<uint32_t>{2, 1}));
}

class DbfIndexes : public enginetest::IndexFixture {
 protected:
  void SetUp() override {
    // The show-deleted setting is read without a table handle. It is saved here because the test
    // changes it, and TearDown puts it back.
    AdsGetDeleted(&saved_);
    CreatePeople(ADS_TABLE_CDX);
  }
  void TearDown() override {
    AdsShowDeleted(saved_);
    IndexFixture::TearDown();
  }
  uint16_t saved_ = 1;
};

TEST_F(DbfIndexes, UniqueTagsHoldTheFirstRecordOfEachKeyAndDeletedRecordsShowWhenShown) {
  // Record 7 repeats BAKER, so both ADAMS and BAKER now have two records.
  AppendRecord(table_, {{"NAME", "Baker"}, {"CODE", "8"}});
  const AdsHandle unique = CreateIndex(table_, "Names", "UPPER(NAME)", "", ADS_INDEX_UNIQUE);
  // Keys are ADAMS (records 2 and 6, codes 2 and 3), BAKER (records 5 and 7, codes 7 and 8), BROWN
  // 9, SMITH 5 and SMITHSON 1. Each key keeps its first record.
  EXPECT_EQ(enginetest::Codes(unique), (std::vector<int>{2, 7, 9, 5, 1}))
      << "ADAMS and BAKER appear once each, with their first records";
  ASSERT_EQ(AdsGotoRecord(table_, 5), ADS_OK);
  // Deletes record 5, the first BAKER, whose code is 7.
  ASSERT_EQ(AdsDeleteRecord(table_), ADS_OK);
  ASSERT_EQ(AdsShowDeleted(1), ADS_OK);
  EXPECT_EQ(enginetest::Codes(unique), (std::vector<int>{2, 7, 9, 5, 1}));
  ASSERT_EQ(AdsShowDeleted(0), ADS_OK);
  // The live record 7 does not take over the BAKER key.
  EXPECT_EQ(enginetest::Codes(unique), (std::vector<int>{2, 9, 5, 1}))
      << "a hidden first record hides its key";
  const AdsHandle byName = CreateIndex(table_, "All", "UPPER(NAME)");
  // A non-unique tag lists both ADAMS records, codes 2 and 3, and the live BAKER record 7 with
  // code 8, while the deleted record 5 stays hidden.
  EXPECT_EQ(enginetest::Codes(byName), (std::vector<int>{2, 3, 8, 9, 5, 1}));
}

}  // namespace
