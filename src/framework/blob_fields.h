// Blob fields (TBlobField, TMemoField, TGraphicField): values too large for the record,
// read and written through the stream the dataset opens for the field (OpenBlobStream).
// Writing through a stream marks the field Modified; after the record is posted or cancelled
// the dataset's close-blob hook is called for every modified blob field.
//
// Threading: as TField.
#pragma once

#include "framework/field.h"

namespace framework {

class TStream;

class TBlobField : public TField {
 public:
  explicit TBlobField(TComponent* owner);
  std::string ClassName() const override { return "TBlobField"; }

  bool IsBlob() const override { return true; }
  int DataSize() const override { return 0; }
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  // Bytes of the value, read through a stream.
  std::int64_t BlobSize() const;

  // Replaces the value by the rest of `stream`; writes the whole value to `stream`.
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;

  // Empties the value (a write stream with no bytes).
  void Clear() override;
  std::string AsString() const override;
  void SetAsString(const std::string& value) override;
  TBytes AsBytes() const override;
  void SetAsBytes(const TBytes& value) override;
  Variant AsVariant() const override;
  void SetAsVariant(const Variant& value) override;

 protected:
  TBlobField(TComponent* owner, TFieldType type);

 private:
  void FreeBuffers() override;
  void WriteBytes(const void* data, std::int64_t count);

  bool modified_ = false;
};

class TMemoField : public TBlobField {
 public:
  explicit TMemoField(TComponent* owner);
  std::string ClassName() const override { return "TMemoField"; }
};

class TGraphicField : public TBlobField {
 public:
  explicit TGraphicField(TComponent* owner);
  std::string ClassName() const override { return "TGraphicField"; }
};

}  // namespace framework
