#include "filter_text_people.h"

#include "table_fixture.h"

namespace enginetest {

const char* const kFilterTextPeopleFields =
    "NAME,Character,20;CINAME,CIString,12;AMOUNT,Numeric,10,2;PRICE,Double;"
    "CUR,CurDouble;MONEY,Money;BORN,Date;ACTIVE,Logical;WAKE,Time;STAMP,TimeStamp";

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

}  // namespace enginetest
