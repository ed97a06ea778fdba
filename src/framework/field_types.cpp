/*
 * Holds the text forms of the field enumerations as constant tables indexed by ordinal: the stored
 * identifiers and the display names for each TFieldType, and the stored identifiers for each
 * TFieldKind. The span accessors hand out whole tables, while FieldTypeName looks up one name with
 * a range check.
 */
#include "framework/field_types.h"

#include <array>

namespace framework {

namespace {

// One entry per enumerator in declaration order, 38 in all, so the entry at a type's ordinal is
// its identifier.
constexpr std::array<std::string_view, 38> kIdentifiers = {
    "ftUnknown",    "ftString",     "ftSmallint", "ftInteger",     "ftWord",      "ftBoolean",
    "ftFloat",      "ftCurrency",   "ftBCD",      "ftDate",        "ftTime",      "ftDateTime",
    "ftBytes",      "ftVarBytes",   "ftAutoInc",  "ftBlob",        "ftMemo",      "ftGraphic",
    "ftFmtMemo",    "ftParadoxOle", "ftDBaseOle", "ftTypedBinary", "ftCursor",    "ftFixedChar",
    "ftWideString", "ftLargeint",   "ftADT",      "ftArray",       "ftReference", "ftDataSet",
    "ftOraBlob",    "ftOraClob",    "ftVariant",  "ftInterface",   "ftIDispatch", "ftGuid",
    "ftTimeStamp",  "ftFMTBcd"};

constexpr std::array<std::string_view, 38> kNames = {
    "Unknown",     "String",    "SmallInt",  "Integer",    "Word",     "Boolean",    "Float",
    "Currency",    "BCD",       "Date",      "Time",       "DateTime", "Bytes",      "VarBytes",
    "AutoInc",     "Blob",      "Memo",      "Graphic",    "FmtMemo",  "ParadoxOle", "dBaseOle",
    "TypedBinary", "Cursor",    "FixedChar", "WideString", "Largeint", "ADT",        "Array",
    "Reference",   "DataSet",   "OraBlob",   "OraClob",    "Variant",  "Interface",  "IDispatch",
    "Guid",        "TimeStamp", "FMTBcd"};

constexpr std::array<std::string_view, 5> kKinds = {"fkData", "fkCalculated", "fkLookup",
                                                    "fkInternalCalc", "fkAggregate"};

}  // namespace

std::span<const std::string_view> FieldTypeIdentifiers() {
  return kIdentifiers;
}

std::string_view FieldTypeName(TFieldType type) {
  const auto index = static_cast<std::size_t>(type);
  // For example, ftLargeint has ordinal 25 and yields "Largeint". A value cast from outside 0 to
  // 37 yields "Unknown", and so does a negative one, because it wraps to a huge size.
  return index < kNames.size() ? kNames[index] : "Unknown";
}

std::span<const std::string_view> FieldKindIdentifiers() {
  return kKinds;
}

}  // namespace framework
