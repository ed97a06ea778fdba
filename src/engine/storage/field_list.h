// The field-list text of AdsCreateTable: entries separated by ';', each
// "NAME,Type[,length[,decimals]]" with blanks around the parts ignored; Type is a type name
// (Logical, Numeric, Date, Character, Memo, Binary, Image, VarChar, CompactDate, Double,
// Integer, ShortInteger, Time, TimeStamp, AutoInc, Raw, CurDouble, Money, CIString,
// RowVersion, ModTime) in any letter case. Empty entries (a trailing ';') are ignored.
// Pure function; safe from any thread.
#pragma once

#include <string_view>
#include <vector>

#include "engine/storage/field_descriptor.h"

namespace engine {

// The fields of a field list, lengths and decimals as written (0 when absent). Fails with
// ADS_E_INVALID_FIELD_DEFINITION naming the entry for an unknown type name, a missing or
// malformed length where the type needs one, or an entry with more than four parts. The
// field rules (RecordLayout) are checked afterwards by the caller.
std::vector<FieldDescriptor> ParseFieldList(std::string_view text);

}  // namespace engine
