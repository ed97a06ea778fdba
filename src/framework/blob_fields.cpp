/*
 * Blob values live outside the record, and every read or write here opens a fresh stream through
 * the dataset's OpenBlobStream in read or write mode. Byte, text and Variant access all go through
 * SaveToStream (read) or WriteBytes (write). Once the record is finished, FreeBuffers hands each
 * modified field to the dataset's CloseBlob.
 */
#include "framework/blob_fields.h"

#include "framework/dataset.h"
#include "framework/stream.h"

namespace framework {

TBlobField::TBlobField(TComponent* owner) : TBlobField(owner, ftBlob) {}

TBlobField::TBlobField(TComponent* owner, TFieldType type) : TField(owner) {
  SetDataType(type);
}

std::int64_t TBlobField::BlobSize() const {
  // OpenBlobStream takes a non-const field, hence the const_cast; the stream is opened read-only.
  auto stream = DataSet()->OpenBlobStream(const_cast<TBlobField&>(*this), bmRead);
  return stream->Size();
}

void TBlobField::LoadFromStream(TStream& stream) {
  auto blob = DataSet()->OpenBlobStream(*this, bmWrite);
  // Only the part from the source's current position to its end is copied.
  blob->CopyFrom(stream, stream.Size() - stream.Position());
}

void TBlobField::SaveToStream(TStream& stream) const {
  auto blob = DataSet()->OpenBlobStream(const_cast<TBlobField&>(*this), bmRead);
  const std::int64_t size = blob->Size();
  if (size > 0) {
    // Rewound before copying so the whole value is written; an empty blob writes nothing.
    blob->SetPosition(0);
    stream.CopyFrom(*blob, size);
  }
}

void TBlobField::WriteBytes(const void* data, std::int64_t count) {
  auto blob = DataSet()->OpenBlobStream(*this, bmWrite);
  blob->WriteBuffer(data, count);
}

void TBlobField::Clear() {
  // Opening a write stream and writing zero bytes leaves an empty value.
  WriteBytes(nullptr, 0);
}

TBytes TBlobField::AsBytes() const {
  TMemoryStream stream;
  SaveToStream(stream);
  return stream.Bytes();
}

void TBlobField::SetAsBytes(const TBytes& value) {
  WriteBytes(value.data(), static_cast<std::int64_t>(value.size()));
}

std::string TBlobField::AsString() const {
  const TBytes bytes = AsBytes();
  return std::string(bytes.begin(), bytes.end());
}

void TBlobField::SetAsString(const std::string& value) {
  WriteBytes(value.data(), static_cast<std::int64_t>(value.size()));
}

Variant TBlobField::AsVariant() const {
  if (IsNull()) return Variant::Null();
  // Memo types give a string Variant; all other blob types give bytes.
  if (DataType() == ftMemo || DataType() == ftFmtMemo) return Variant(AsString());
  return Variant(AsBytes());
}

void TBlobField::SetAsVariant(const Variant& value) {
  if (value.IsClear()) {
    Clear();
  } else {
    SetAsBytes(value.AsBytes());
  }
}

void TBlobField::FreeBuffers() {
  // The flag is reset before CloseBlob, so a later call without new writes does nothing.
  if (!modified_) return;
  modified_ = false;
  DataSet()->CloseBlob(*this);
}

TMemoField::TMemoField(TComponent* owner) : TBlobField(owner, ftMemo) {}

TGraphicField::TGraphicField(TComponent* owner) : TBlobField(owner, ftGraphic) {}

}  // namespace framework
