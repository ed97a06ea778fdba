/*
 * Supplies the shared data for the filter-text tests: four fixed records and a table of filter
 * texts, each paired with the record numbers it selects. The expected numbers hold only for a
 * table created with kFilterTextPeopleFields and filled once by AppendFilterTextPeople, because
 * records are numbered by append order. Each case carries two answers, one for exact and one for
 * inexact string comparison with '='.
 */
#include "filter_text_people.h"

#include "table_fixture.h"

namespace enginetest {

const char* const kFilterTextPeopleFields =
    "NAME,Character,20;CINAME,CIString,12;AMOUNT,Numeric,10,2;PRICE,Double;"
    "CUR,CurDouble;MONEY,Money;BORN,Date;ACTIVE,Logical;WAKE,Time;STAMP,TimeStamp";

// Fields left out of a record stay empty, and several cases depend on that: records 3 and 4 have
// no BORN, and record 4's only value is a zero AMOUNT.
void AppendFilterTextPeople(AdsHandle table) {
  // 1: every field set, a leap day and the last second of a century.
  AppendRecord(table, {{"NAME", "Smith"},
                       {"CINAME", "MiXed"},
                       {"AMOUNT", "12.50"},
                       {"PRICE", "-0.25"},
                       {"CUR", "0.00001"},
                       {"MONEY", "19.99"},
                       {"BORN", "02/29/2000"},
                       {"ACTIVE", "T"},
                       {"WAKE", "06:30:00"},
                       {"STAMP", "12/31/1999 23:59:59"}});
  // 2: a double quote in the name, a huge price, milliseconds.
  AppendRecord(table, {{"NAME", "O\"Brien"},
                       {"CINAME", "other"},
                       {"AMOUNT", "-3"},
                       {"PRICE", "1e20"},
                       {"BORN", "12/31/2023"},
                       {"ACTIVE", "F"},
                       {"WAKE", "23:59:59.5"},
                       {"STAMP", "01/01/2000 00:00:00"}});
  // 3: a name that begins with record 1's, everything else empty.
  AppendRecord(table, {{"NAME", "Smithson"}});
  // 4: only a zero amount.
  AppendRecord(table, {{"AMOUNT", "0"}});
}

const std::vector<FilterTextCase>& FilterTextCases() {
  // The static list is built on the first call and returned by reference. Inexact comparison
  // matches when the field begins with the right-hand text: NAME="Smi" selects nothing exactly but
  // records 1 and 3 inexactly. NAME="" exactly selects only record 4's blank name, but inexactly
  // selects every record. Empty values take part too: ACTIVE=.FALSE. includes the unset records 3
  // and 4, empty(AMOUNT) counts record 4's zero, and -3 < AMOUNT <= 12.5 includes records 3 and 4.
  static const std::vector<FilterTextCase> cases = {
      {"(NAME=\"Smith\")", {1}, {1, 3}},
      {"(NAME=\"Smi\")", {}, {1, 3}},
      {"(NAME=\"\")", {4}, {1, 2, 3, 4}},
      {"(name=\"Smith\")", {1}, {1, 3}},
      {"(UPPER(NAME)=UPPER(\"smith\"))", {1}, {1, 3}},
      {"(NAME=\"O\"+ Chr(34) + \"Brien\")", {2}, {2}},
      {"(NAME=\"O\"+ Chr(34) + \"\")", {}, {2}},
      {"(CINAME=\"mixed\")", {1}, {1}},
      {"(UPPER(CINAME)=UPPER(\"MIXED\"))", {1}, {1}},
      {"(ACTIVE=.TRUE.)", {1}, {1}},
      {"(ACTIVE=.FALSE.)", {2, 3, 4}, {2, 3, 4}},
      {"(AMOUNT=12.5)", {1}, {1}},
      {"(AMOUNT=-3)", {2}, {2}},
      {"(PRICE=-0.25)", {1}, {1}},
      {"(PRICE=1E20)", {2}, {2}},
      {"(CUR=1E-5)", {1}, {1}},
      {"(MONEY=19.99)", {1}, {1}},
      {"(BORN=ctod(\"02/29/2000\"))", {1}, {1}},
      {"(BORN=ctod(\"2000-02-29\"))", {1}, {1}},
      {"(BORN=ctod(\"29.02.2000\"))", {1}, {1}},
      {"(BORN=ctod(\"2023/12/31\"))", {2}, {2}},
      {"(WAKE=ctot(\"06:30:00\"))", {1}, {1}},
      {"(WAKE=ctot(\"23:59:59.5\"))", {2}, {2}},
      {"(STAMP=ctots(\"12/31/1999 23:59:59\"))", {1}, {1}},
      {"(STAMP=ctots(\"2000-01-01\"))", {2}, {2}},
      {"(empty(NAME))", {4}, {4}},
      {"(empty(BORN))", {3, 4}, {3, 4}},
      {"(empty(AMOUNT))", {3, 4}, {3, 4}},
      {"(NAME=\"Smith\") AND (AMOUNT=12.5)", {1}, {1}},
      {"(NAME=\"Smith\") AND (empty(BORN))", {}, {3}},
      {"(NAME=\"Smith\") and (ACTIVE=.TRUE.) AND (BORN=ctod(\"02/29/2000\"))", {1}, {1}},
      {"NAME = \"Smi\" .OR. AMOUNT < 0", {2}, {1, 2, 3}},
      {"AMOUNT > 0 .AND. AMOUNT <= 12.5", {1}, {1}},
      {"12.5 >= AMOUNT .AND. -3 < AMOUNT", {1, 3, 4}, {1, 3, 4}},
      {"NAME >= \"Smith\" .AND. NAME < \"T\"", {1, 3}, {1, 3}},
      {"NAME > \"Smith\"", {3}, {3}},
      {"NAME <= \"Smith\"", {1, 2, 4}, {1, 2, 3, 4}},
      {"BORN > ctod(\"01/01/2001\")", {2}, {2}},
      {"CONTAINS(NAME, 'Smi*')", {1, 3}, {1, 3}},
  };
  return cases;
}

}  // namespace enginetest
