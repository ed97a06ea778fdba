/*
 * Builds TStream's position, size and whole-block operations on the three virtual calls Read,
 * Write and Seek, and implements TMemoryStream over a byte vector plus a position. Position and
 * Size are derived by seeking, so a subclass only needs Seek to report positions correctly.
 * ReadBuffer and WriteBuffer turn short transfers into exceptions, and CopyFrom and the memory
 * stream's load and save build on them.
 */
#include "framework/stream.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/exception.h"
#include "framework/messages.h"

namespace framework {

std::int64_t TStream::Position() {
  return Seek(0, TSeekOrigin::Current);
}

void TStream::SetPosition(std::int64_t position) {
  Seek(position, TSeekOrigin::Beginning);
}

std::int64_t TStream::Size() {
  // Seeking to the end moves the position, so it is saved first and restored afterwards.
  const std::int64_t position = Position();
  const std::int64_t size = Seek(0, TSeekOrigin::End);
  Seek(position, TSeekOrigin::Beginning);
  return size;
}

void TStream::SetSize(std::int64_t) {
  throw EStreamError("Stream size cannot be changed");
}

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
  // A zero count skips Read entirely, so an empty or null buffer is never passed to it.
  if (count != 0 && Read(buffer, count) != count) {
    throw EReadError(std::string(messages::kReadError));
  }
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
  if (count != 0 && Write(buffer, count) != count) {
    throw EWriteError(std::string(messages::kWriteError));
  }
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
  // Zero means the whole source: it is rewound and its size taken, whatever its position was.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  std::vector<std::uint8_t> block(64 * 1024);
  std::int64_t left = count;
  while (left > 0) {
    // Copies in 64 KiB blocks: 150000 bytes go as 65536, 65536 and 18928.
    const std::int64_t n = std::min<std::int64_t>(left, static_cast<std::int64_t>(block.size()));
    source.ReadBuffer(block.data(), n);
    WriteBuffer(block.data(), n);
    left -= n;
  }
  return count;
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
  // The position may lie past the end after Seek; the clamp then makes the read return 0.
  const std::int64_t available = Size() - position_;
  const std::int64_t n = std::max<std::int64_t>(0, std::min(count, available));
  if (n > 0) {
    std::memcpy(buffer, bytes_.data() + position_, static_cast<std::size_t>(n));
    position_ += n;
  }
  return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  const std::int64_t end = position_ + count;
  // Writing past the end grows the vector, and resize zero-fills any gap between the old end and
  // the position.
  if (end > Size()) bytes_.resize(static_cast<std::size_t>(end));
  std::memcpy(bytes_.data() + position_, buffer, static_cast<std::size_t>(count));
  position_ = end;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  std::int64_t base = 0;
  if (origin == TSeekOrigin::Current) base = position_;
  if (origin == TSeekOrigin::End) base = Size();
  // Only the lower bound is clamped; seeking beyond the end is allowed.
  position_ = std::max<std::int64_t>(0, base + offset);
  return position_;
}

void TMemoryStream::SetSize(std::int64_t size) {
  bytes_.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, size)));
  position_ = std::min(position_, Size());
}

void TMemoryStream::Clear() {
  bytes_.clear();
  position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream) {
  const std::int64_t count = stream.Size() - stream.Position();
  // The bytes are sized first, then filled; ReadBuffer raises if the source delivers fewer bytes.
  bytes_.assign(static_cast<std::size_t>(std::max<std::int64_t>(0, count)), 0);
  stream.ReadBuffer(bytes_.data(), static_cast<std::int64_t>(bytes_.size()));
  position_ = 0;
}

void TMemoryStream::SaveToStream(TStream& stream) const {
  stream.WriteBuffer(bytes_.data(), static_cast<std::int64_t>(bytes_.size()));
}

}  // namespace framework
