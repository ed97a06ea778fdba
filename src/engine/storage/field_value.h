// Conversion of one field's value between its record-image form and text.
//
// Text forms, by field type: logical "T" or "F"; numeric the stored digits (right-aligned,
// blank-padded, '.' as decimal point); date and compact date "MM/DD/YYYY"; time
// "HH:MM:SS" with ".mmm" when there are milliseconds; time stamp and modification time
// date, blank, time; double and currency double the shortest text that reads back to the
// same number; integer, short integer, auto-increment and row version decimal integers; money
// a decimal number with four decimals; string and raw the stored bytes. An empty field gives
// the empty text (a DBF string gives its blanks).
//
// Text accepted when storing: the forms above, and also "YYYYMMDD" for dates, "Y", "N", "1",
// "0", ".T.", ".F.", "TRUE" and "FALSE" (any case) for logicals, a leading '+' for numbers.
// Blank or empty text stores the field's empty value, except for string and raw fields, which
// store the text as given (blank-padded and zero-padded to the field's length).
//
// Memo and blob fields are not handled here (see blob_store.h). Pure functions; safe from any
// thread.
#pragma once

#include <string>
#include <string_view>

#include "engine/storage/record_layout.h"

namespace engine {

// Replaces `out` with the text form of field `index` of `image`.
// REQUIRES: the field is not a memo or blob field.
void FormatFieldText(const RecordLayout& layout, size_t index, const unsigned char* image,
                     std::string& out);

// Stores `text` into field `index` of `image`. Fails, leaving the image unchanged, with
// ADS_E_INVALID_FIELD_VALUE when the text is not a value of the field's type and with
// ADS_E_VALUE_TOO_LARGE when the value does not fit the field; both texts name the field.
// REQUIRES: the field is not a memo or blob field.
void StoreFieldText(const RecordLayout& layout, size_t index, std::string_view text,
                    unsigned char* image);

// The record-image bytes of a time stamp: Julian day, then milliseconds since midnight.
void EncodeTimeStamp(int32_t julianDay, int32_t milliseconds, unsigned char* place);

}  // namespace engine
