// The enumerations that describe fields: data types (TFieldType, in the classic order, so
// "any later data type" keeps its meaning), field kinds and blob stream modes, with the names
// forms and messages use.
//
// Threading: constants only.
#pragma once

#include <span>
#include <string_view>

namespace framework {

enum TFieldType {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftBytes,
  ftVarBytes,
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftGraphic,
  ftFmtMemo,
  ftParadoxOle,
  ftDBaseOle,
  ftTypedBinary,
  ftCursor,
  ftFixedChar,
  ftWideString,
  ftLargeint,
  ftADT,
  ftArray,
  ftReference,
  ftDataSet,
  ftOraBlob,
  ftOraClob,
  ftVariant,
  ftInterface,
  ftIDispatch,
  ftGuid,
  ftTimeStamp,
  ftFMTBcd
};

// "ftUnknown", "ftString", … by ordinal (the names stored forms use).
std::span<const std::string_view> FieldTypeIdentifiers();
// "Unknown", "String", "SmallInt", … by ordinal (the names messages use).
std::string_view FieldTypeName(TFieldType type);

// Data: a value of the record; calculated and lookup: computed by the framework into the
// calculated area of a record buffer; internal calculation: computed and held by the
// descendant.
enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };
std::span<const std::string_view> FieldKindIdentifiers();

enum TBlobStreamMode { bmRead, bmWrite, bmReadWrite };

}  // namespace framework
