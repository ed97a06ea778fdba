// TStream: a sequence of bytes with a position, read and written in blocks. Read and Write
// move as many bytes as they can and return the count; ReadBuffer and WriteBuffer demand the
// whole count and raise EReadError "Stream read error" / EWriteError "Stream write error".
// TMemoryStream holds its bytes in memory; it grows as it is written and can be sized.
//
// Threading: a stream is used by one thread at a time.
#pragma once

#include <cstdint>
#include <vector>

namespace framework {

enum class TSeekOrigin { Beginning, Current, End };

class TStream {
 public:
  TStream() = default;
  virtual ~TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;

  // Reads up to `count` bytes into `buffer`; returns the number read (0 at the end).
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  // Writes up to `count` bytes; returns the number written.
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  // Moves the position; returns the new position.
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

  std::int64_t Position();
  void SetPosition(std::int64_t position);
  virtual std::int64_t Size();
  // Changes the size where the stream supports it; the default raises EStreamError.
  virtual void SetSize(std::int64_t size);

  void ReadBuffer(void* buffer, std::int64_t count);
  void WriteBuffer(const void* buffer, std::int64_t count);
  // Copies `count` bytes from `source` at its position (0: the whole source from its start);
  // returns the count copied.
  std::int64_t CopyFrom(TStream& source, std::int64_t count);
};

class TMemoryStream : public TStream {
 public:
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() override { return static_cast<std::int64_t>(bytes_.size()); }
  // Resizes the bytes (new ones are zero); the position stays, at most at the new end.
  void SetSize(std::int64_t size) override;

  // Empties the stream and sets the position to 0.
  void Clear();
  std::uint8_t* Memory() { return bytes_.data(); }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  // Replaces the contents by the rest of `stream` from its position; position 0 afterwards.
  void LoadFromStream(TStream& stream);
  // Writes all bytes to `stream`.
  void SaveToStream(TStream& stream) const;

 private:
  std::vector<std::uint8_t> bytes_;
  std::int64_t position_ = 0;
};

}  // namespace framework
