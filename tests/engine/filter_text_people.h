// The table the filter-text tests evaluate their texts over: fields of every type the
// generated filter texts compare, and four records — a name holding a double quote, a leap
// day, a time with milliseconds, a name that begins like another, and records whose other
// fields are empty. Records are numbered 1 to 4 in the order of the comments in the source.
#pragma once

#include "client_engine.h"

namespace enginetest {

// The field list for AdsCreateTable.
extern const char* const kFilterTextPeopleFields;

// Appends the four records to `table` (created with kFilterTextPeopleFields).
void AppendFilterTextPeople(AdsHandle table);

}  // namespace enginetest
