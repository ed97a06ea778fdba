// The fixed message texts of the framework, in one place. Texts with %s or %d are patterns for
// Format (text.h); the components raise them character for character.
//
// Threading: constants only.
#pragma once

#include <string_view>

namespace framework::messages {

// Lists, streams, components and the class registry.
inline constexpr std::string_view kListIndexError = "List index out of bounds (%d)";
// Texts with no %s or %d, such as this one and the stream errors below, are complete messages and
// are raised without arguments.
inline constexpr std::string_view kSortedListError = "Operation not allowed on sorted list";
inline constexpr std::string_view kDuplicateString = "String list does not allow duplicates";
inline constexpr std::string_view kReadError = "Stream read error";
inline constexpr std::string_view kWriteError = "Stream write error";
// Two %s arguments, filled in the order the wording reads: the class being assigned from, then the
// class being assigned to.
inline constexpr std::string_view kAssignError = "Cannot assign a %s to a %s";
inline constexpr std::string_view kDuplicateName = "A component named %s already exists";
inline constexpr std::string_view kInvalidName = "'%s' is not a valid component name";
inline constexpr std::string_view kClassNotFound = "Class %s not found";
inline constexpr std::string_view kPropertyDoesNotExist = "Property %s does not exist";
// Takes no arguments; TParam's Value reader throws it as EReadError for a saved form value of a
// kind it cannot store.
inline constexpr std::string_view kInvalidPropertyValue = "Invalid property value";
inline constexpr std::string_view kReadingProperty = "Error reading %s.%s: %s";
inline constexpr std::string_view kComponentNotFound = "Component '%s' not found";
// The %s comes first and the %d second, so Format needs the message text before the line number.
inline constexpr std::string_view kParseError = "%s on line %d";

// Conversions.
inline constexpr std::string_view kInvalidInteger = "'%s' is not a valid integer value";
// Also raised as EConvertError by TBCDField::SetAsString, with the rejected text as its one
// argument, when the text does not parse as a currency amount.
inline constexpr std::string_view kInvalidFloat = "'%s' is not a valid floating point value";
inline constexpr std::string_view kInvalidDate = "'%s' is not a valid date";
inline constexpr std::string_view kInvalidTime = "'%s' is not a valid time";
inline constexpr std::string_view kInvalidDateTime = "'%s' is not a valid date and time";
// Two %s: the variant's own type first, then the type that was asked for.
inline constexpr std::string_view kVariantConvert =
    "Could not convert variant of type (%s) into type (%s)";
inline constexpr std::string_view kCurrencyOverflow = "Currency value out of range";

// Datasets, fields, definitions and parameters.
inline constexpr std::string_view kFieldNotFound = "Field '%s' not found";
inline constexpr std::string_view kDataSetOpen = "Cannot perform this operation on an open dataset";
inline constexpr std::string_view kDataSetClosed =
    "Cannot perform this operation on a closed dataset";
inline constexpr std::string_view kDataSetEmpty =
    "Cannot perform this operation on an empty dataset";
inline constexpr std::string_view kDataSetReadOnly = "Cannot modify a read-only dataset";
inline constexpr std::string_view kNotEditing = "Dataset not in edit or insert mode";
inline constexpr std::string_view kCircularDataLink = "Circular Data Link";
inline constexpr std::string_view kFieldRequired = "Field '%s' must have a value";
inline constexpr std::string_view kFieldReadOnly = "Field '%s' cannot be modified";
inline constexpr std::string_view kNotIndexField =
    "Field '%s' is not indexed and cannot be modified";
inline constexpr std::string_view kRecordNotFound = "Record not found";
inline constexpr std::string_view kFieldAccessError = "Cannot access field '%s' as type %s";
// Four arguments, which TIntegerField::CheckRange passes in the order value, field display name,
// low bound, high bound; for example 300 written to a field with MinValue 1 and MaxValue 100 gives
// "300 is not a valid value for field 'X'. The allowed range is 1 to 100".
inline constexpr std::string_view kFieldRangeError =
    "%s is not a valid value for field '%s'. The allowed range is %s to %s";
inline constexpr std::string_view kInvalidBoolValue =
    "'%s' is not a valid boolean value for field '%s'";
inline constexpr std::string_view kDuplicateFieldName = "Duplicate field name '%s'";
// Three %s in order: field name, expected type, actual type.
inline constexpr std::string_view kFieldTypeMismatch =
    "Type mismatch for field '%s', expecting: %s actual: %s";
inline constexpr std::string_view kFieldNameMissing = "Field name missing";
inline constexpr std::string_view kFieldTypeUnknown = "Field '%s' is of an unknown type";
inline constexpr std::string_view kLookupInfoError =
    "Lookup information for field '%s' is incomplete";
inline constexpr std::string_view kFieldIndexError = "Field index out of range";
inline constexpr std::string_view kFieldDefNotFound = "Field definition '%s' not found";
// Each of these three index messages takes one %s: the index name, or for kNoIndexForFields the
// field list separated by ";".
inline constexpr std::string_view kIndexNotFound = "Index '%s' not found";
inline constexpr std::string_view kNoIndexForFields = "No index for fields '%s'";
inline constexpr std::string_view kDuplicateIndexName = "Duplicate index name '%s'";
// TParams::ParamByName fills the %s with the name as the caller spelt it, which may differ in case
// from the stored name.
inline constexpr std::string_view kParameterNotFound = "Parameter '%s' not found";
inline constexpr std::string_view kNoDataSet = "Missing DataSet property";
inline constexpr std::string_view kBlobNotSupported = "Dataset does not support blob streams";
inline constexpr std::string_view kLoginCancelled = "Cannot connect to database '%s'";

}  // namespace framework::messages
