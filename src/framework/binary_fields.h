// Binary fields: TBytesField holds exactly Size() bytes; TVarBytesField holds up to Size()
// bytes after a 16-bit length. Their value is TBytes; as text, the bytes as characters.
//
// Threading: as TField.
#pragma once

#include "framework/field.h"

namespace framework {

class TBinaryField : public TField {
 public:
  using TField::TField;
  std::string ClassName() const override { return "TBinaryField"; }

  std::string AsString() const override;
  void SetAsString(const std::string& value) override;
  Variant AsVariant() const override;
  void SetAsVariant(const Variant& value) override;
};

class TBytesField : public TBinaryField {
 public:
  explicit TBytesField(TComponent* owner);
  std::string ClassName() const override { return "TBytesField"; }
  int DataSize() const override { return Size(); }
  TBytes AsBytes() const override;
  // Shorter values are padded with zero bytes; longer ones cut to Size().
  void SetAsBytes(const TBytes& value) override;
};

class TVarBytesField : public TBinaryField {
 public:
  explicit TVarBytesField(TComponent* owner);
  std::string ClassName() const override { return "TVarBytesField"; }
  int DataSize() const override { return Size() + 2; }
  TBytes AsBytes() const override;
  // Longer values are cut to Size().
  void SetAsBytes(const TBytes& value) override;
};

}  // namespace framework
