// The table the filter-text tests evaluate their texts over: fields of every type the
// generated filter texts compare, and four records — a name holding a double quote, a leap
// day, a time with milliseconds, a name that begins like another, and records whose other
// fields are empty. Records are numbered 1 to 4 in the order of the comments in the source.
#pragma once

#include <cstdint>
#include <vector>

#include "client_engine.h"

namespace enginetest {

// The field list for AdsCreateTable.
extern const char* const kFilterTextPeopleFields;

// Appends the four records to `table` (created with kFilterTextPeopleFields).
void AppendFilterTextPeople(AdsHandle table);

// A filter text of the shapes the dataset components generate, and the records of the table
// above it selects with '=' exact and not exact.
struct FilterTextCase {
  const char* filter;
  std::vector<uint32_t> exact;
  std::vector<uint32_t> inexact;
};

// Every generated shape (quotes, Chr(34), ctod, ctot, ctots, .TRUE., empty(), UPPER(),
// conjunctions) and range terms an index can serve.
const std::vector<FilterTextCase>& FilterTextCases();

}  // namespace enginetest
