/*
 * Tests the in-memory stream: reading, writing, seeking and resizing, the all-or-nothing
 * ReadBuffer, and copying or loading from another stream.
 */
#include "framework/stream.h"

#include <gtest/gtest.h>

#include "framework/exception.h"

namespace framework {
namespace {

TEST(MemoryStreamTest, ReadWriteSeekAndSize) {
  TMemoryStream stream;
  EXPECT_EQ(stream.Write("abcdef", 6), 6);
  EXPECT_EQ(stream.Position(), 6);
  EXPECT_EQ(stream.Size(), 6);
  // Seeking -2 from the end of 6 bytes lands at 4, so reading 8 bytes returns only the last 2.
  stream.Seek(-2, TSeekOrigin::End);
  char buffer[8] = {};
  EXPECT_EQ(stream.Read(buffer, 8), 2);
  EXPECT_STREQ(buffer, "ef");
  EXPECT_EQ(stream.Read(buffer, 8), 0);
  stream.SetPosition(1);
  // Writing inside the data overwrites bytes instead of inserting them: "abcdef" becomes "aXYdef".
  stream.Write("XY", 2);
  EXPECT_EQ(std::string(stream.Bytes().begin(), stream.Bytes().end()), "aXYdef");
  stream.SetSize(2);
  EXPECT_EQ(stream.Position(), 2) << "position is cut back to the new end";
  stream.SetSize(4);
  EXPECT_EQ(stream.Bytes()[3], 0) << "growing adds zero bytes";
}

TEST(MemoryStreamTest, ReadBufferDemandsTheWholeCount) {
  TMemoryStream stream;
  stream.Write("ab", 2);
  stream.SetPosition(0);
  char buffer[4];
  // Only 2 bytes remain, so asking for 3 raises instead of returning a short count as Read does.
  EXPECT_THROW(stream.ReadBuffer(buffer, 3), EReadError);
}

TEST(MemoryStreamTest, CopyAndLoad) {
  TMemoryStream source;
  source.Write("hello", 5);
  TMemoryStream target;
  // A count of 0 copies the whole source, even though the source position was at its end after the
  // write.
  EXPECT_EQ(target.CopyFrom(source, 0), 5);
  EXPECT_EQ(target.Size(), 5);
  source.SetPosition(1);
  TMemoryStream loaded;
  // Loading starts at the source's current position: from position 1, "hello" gives "ello". The
  // loaded stream ends up at position 0.
  loaded.LoadFromStream(source);
  EXPECT_EQ(std::string(loaded.Bytes().begin(), loaded.Bytes().end()), "ello");
  EXPECT_EQ(loaded.Position(), 0);
  loaded.Clear();
  EXPECT_EQ(loaded.Size(), 0);
}

}  // namespace
}  // namespace framework
