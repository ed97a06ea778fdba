/*
 * Builds the PEOPLE table that the index tests share, and gives them helpers to walk an order.
 * CreatePeople creates the table for the requested type, opens it into table_ and appends every
 * row of People(). CreateIndex wraps AdsCreateIndex and fails the current test when the tag is
 * refused. TearDown closes table_ unless a test has set it back to 0. Walk moves an order from one
 * end to the other while reading a field; Codes parses that field, CODE, as numbers, and Count
 * reads a record count.
 */
#include "index_fixture.h"

namespace enginetest {

const std::vector<FieldValues>& IndexFixture::People() {
  // Built once per process and shared by all tests. Dates are month/day/year, and record 4 has no
  // BORN, so its date stays as the append leaves it.
  static const std::vector<FieldValues> people = {
      {{"NAME", "Smith"},
       {"CITY", "Berlin"},
       {"AMOUNT", "12.50"},
       {"BORN", "03/01/1990"},
       {"CODE", "5"}},
      {{"NAME", "adams"},
       {"CITY", "paris"},
       {"AMOUNT", "-3"},
       {"BORN", "12/31/1985"},
       {"CODE", "2"}},
      {{"NAME", "Brown"},
       {"CITY", "Berlin"},
       {"AMOUNT", "100"},
       {"BORN", "01/15/2000"},
       {"CODE", "9"}},
      {{"NAME", "Smithson"}, {"CITY", "ROME"}, {"AMOUNT", "0"}, {"CODE", "1"}},
      {{"NAME", "Baker"},
       {"CITY", "Paris"},
       {"AMOUNT", "7.25"},
       {"BORN", "07/04/1976"},
       {"CODE", "7"}},
      {{"NAME", "Adams"},
       {"CITY", "Rome"},
       {"AMOUNT", "55"},
       {"BORN", "02/29/2000"},
       {"CODE", "3"}},
  };
  return people;
}

void IndexFixture::CreatePeople(uint16_t type, uint32_t options) {
  Create("PEOPLE",
         "NAME,Character,12;CITY," + std::string(type == ADS_TABLE_ADT ? "CIString" : "Character") +
             ",10;AMOUNT,Numeric,8,2;BORN,Date;CODE,Integer",
         type);
  table_ = Open(type == ADS_TABLE_ADT ? "PEOPLE.adt" : "PEOPLE.dbf", options);
  for (const FieldValues& person : People())
    AppendRecord(table_, person);
}

AdsHandle IndexFixture::CreateIndex(AdsHandle table, const std::string& tag,
                                    const std::string& expression, const std::string& condition,
                                    uint32_t options, const std::string& file) {
  AdsHandle index = 0;
  // An empty file name becomes nullptr, which puts the tag in the table's own index file. An empty
  // condition is passed as "".
  EXPECT_EQ(AdsCreateIndex(table, file.empty() ? nullptr : file.c_str(), tag.c_str(),
                           expression.c_str(), condition.c_str(), options, &index),
            ADS_OK)
      << tag << ": " << LastError().text;
  return index;
}

void IndexFixture::TearDown() {
  // A table_ of 0 means the test already closed its table and cleared the handle.
  if (table_ != 0) AdsCloseTable(table_);
}

std::vector<std::string> Walk(AdsHandle order, const char* field, bool forward) {
  std::vector<std::string> texts;
  EXPECT_EQ(forward ? AdsGotoTop(order) : AdsGotoBottom(order), ADS_OK) << LastError().text;
  for (;;) {
    uint16_t atEnd = 0;
    EXPECT_EQ(forward ? AdsAtEOF(order, &atEnd) : AdsAtBOF(order, &atEnd), ADS_OK);
    // The cap of 100000 records ends an order that never reaches its end, so a failing skip makes
    // a test fail instead of hang.
    if (atEnd != 0 || texts.size() > 100000) return texts;
    texts.push_back(FieldText(order, field, ADS_TRIM_BOTH));
    EXPECT_EQ(AdsSkip(order, forward ? 1 : -1), ADS_OK) << LastError().text;
  }
}

std::vector<int> Codes(AdsHandle order, bool forward) {
  std::vector<int> codes;
  for (const std::string& text : Walk(order, "CODE", forward))
    codes.push_back(std::stoi(text));
  return codes;
}

uint32_t Count(AdsHandle handle, uint16_t option) {
  uint32_t count = 0;
  EXPECT_EQ(AdsGetRecordCount(handle, option, &count), ADS_OK) << LastError().text;
  return count;
}

}  // namespace enginetest
