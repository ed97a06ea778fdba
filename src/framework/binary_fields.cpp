/*
 * Binary field values are stored in the record buffer as a fixed block, or as a 16-bit length
 * followed by a fixed block, and are converted between that buffer and TBytes, text and Variant.
 * The text and Variant conversions in the base class go through the subclass's AsBytes and
 * SetAsBytes, so each subclass only defines its buffer layout.
 */
#include "framework/binary_fields.h"

#include <algorithm>
#include <cstring>

namespace framework {

std::string TBinaryField::AsString() const {
  // Each byte becomes one char, so embedded zero bytes stay in the string.
  const TBytes bytes = AsBytes();
  return std::string(bytes.begin(), bytes.end());
}

void TBinaryField::SetAsString(const std::string& value) {
  SetAsBytes(TBytes(value.begin(), value.end()));
}

Variant TBinaryField::AsVariant() const {
  // A null field gives a null Variant rather than an empty byte array.
  if (IsNull()) return Variant::Null();
  return Variant(AsBytes());
}

void TBinaryField::SetAsVariant(const Variant& value) {
  // A clear Variant empties the field instead of storing zero bytes.
  if (value.IsClear()) {
    Clear();
  } else {
    SetAsBytes(value.AsBytes());
  }
}

TBytesField::TBytesField(TComponent* owner) : TBinaryField(owner) {
  SetDataType(ftBytes);
  SetSize(16);
}

TBytes TBytesField::AsBytes() const {
  TBytes bytes(static_cast<std::size_t>(Size()));
  // When GetData reports no value, the result is empty rather than Size() zero bytes.
  if (!GetData(bytes.data())) return {};
  return bytes;
}

void TBytesField::SetAsBytes(const TBytes& value) {
  // Zero-filled first: with Size() 16 and a 3-byte value, the record gets the 3 bytes and then 13
  // zeros.
  TBytes bytes(static_cast<std::size_t>(Size()), 0);
  std::copy_n(value.begin(), std::min(value.size(), bytes.size()), bytes.begin());
  SetData(bytes.data());
}

TVarBytesField::TVarBytesField(TComponent* owner) : TBinaryField(owner) {
  SetDataType(ftVarBytes);
  SetSize(16);
}

TBytes TVarBytesField::AsBytes() const {
  // Layout of DataSize() bytes: two bytes of length in host byte order, then Size() bytes of data.
  TBytes buffer(static_cast<std::size_t>(DataSize()));
  if (!GetData(buffer.data())) return {};
  std::uint16_t length = 0;
  std::memcpy(&length, buffer.data(), 2);
  // The stored length is capped at Size(), so a bad length never reads past the buffer.
  length = std::min<std::uint16_t>(length, static_cast<std::uint16_t>(Size()));
  return TBytes(buffer.begin() + 2, buffer.begin() + 2 + length);
}

void TVarBytesField::SetAsBytes(const TBytes& value) {
  TBytes buffer(static_cast<std::size_t>(DataSize()), 0);
  // With Size() 16 and a 20-byte value, length 16 is stored and only the first 16 bytes are
  // copied.
  const auto length =
      static_cast<std::uint16_t>(std::min(value.size(), static_cast<std::size_t>(Size())));
  std::memcpy(buffer.data(), &length, 2);
  std::copy_n(value.begin(), length, buffer.begin() + 2);
  SetData(buffer.data());
}

}  // namespace framework
