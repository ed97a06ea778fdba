// Record locks and table sharing through the C interface: between two connections of this
// process and between two processes (fork).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client_engine.h"
#include "table_fixture.h"

namespace {

using enginetest::AppendRecord;
using enginetest::FieldText;
using enginetest::LastError;
using enginetest::RecordNumber;
using enginetest::ScanForward;
using enginetest::SetField;

// A forked child process that talks to the test through two pipes of 32-bit values. The child
// runs its function and leaves with _exit, so it never returns into the test framework.
class ChildProcess {
 public:
  // Both pipes exist before fork, so each process inherits all four ends; each side then closes
  // the ends it does not use, so a read sees end of file once the other side's write end is
  // closed.
  explicit ChildProcess(const std::function<void(ChildProcess&)>& body) {
    if (pipe(to_child_) != 0 || pipe(to_parent_) != 0) ADD_FAILURE() << "no pipes";
    pid_ = fork();
    if (pid_ == 0) {
      close(to_child_[1]);
      close(to_parent_[0]);
      in_child_ = true;
      body(*this);
      // _exit skips the test framework's exit handlers and this object's destructor in the child.
      _exit(0);
    }
    close(to_child_[0]);
    close(to_parent_[1]);
  }
  // Waiting here means a child never outlives the test that made it.
  ~ChildProcess() { Wait(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void Send(uint32_t value) {
    // The child writes toward the parent and the parent toward the child, each through the end it
    // kept.
    const int descriptor = in_child_ ? to_parent_[1] : to_child_[1];
    if (write(descriptor, &value, sizeof value) != sizeof value) ADD_FAILURE() << "pipe write";
  }
  // Closes the parent's pipe ends and waits until the child has ended (and with it, its
  // descriptors and locks).
  void Wait() {
    // pid_ is -1 after a wait, so a second call does nothing.
    if (pid_ <= 0) return;
    // Closing the parent's write end lets a child blocked in Receive get end of file and leave.
    close(to_child_[1]);
    close(to_parent_[0]);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  // The next value from the other side; 0xFFFFFFFF when it has gone.
  uint32_t Receive() {
    const int descriptor = in_child_ ? to_child_[0] : to_parent_[0];
    uint32_t value = 0xFFFFFFFF;
    // A short read, end of file included, gives the same 0xFFFFFFFF answer.
    if (read(descriptor, &value, sizeof value) != sizeof value) return 0xFFFFFFFF;
    return value;
  }

 private:
  int to_child_[2] = {-1, -1};
  int to_parent_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool in_child_ = false;
};

// The connect's result is not checked; the child reports the results of the calls that follow
// instead.
AdsHandle ConnectQuietly(const std::string& folder) {
  AdsHandle connection = 0;
  AdsConnect60(folder.c_str(), ADS_SERVER_LOCAL, nullptr, nullptr, 0, &connection);
  return connection;
}

uint32_t OpenIn(AdsHandle connection, const char* name, uint32_t options, AdsHandle* table) {
  return AdsOpenTable(connection, name, nullptr, 0, 0, 0, 1, options, table);
}

class Locks : public enginetest::TableFixture {
 protected:
  // A table T of `count` records whose N field holds the record number.
  void Fill(int count) {
    // T is closed once filled, so each test opens its own cursors on it.
    Create("T", "N,Integer");
    const AdsHandle table = Open("T");
    for (int i = 1; i <= count; ++i)
      AppendRecord(table, {{"N", std::to_string(i)}});
    ASSERT_EQ(AdsCloseTable(table), ADS_OK);
  }
};

TEST_F(Locks, ConnectionsOfOneProcessSeeEachOthersLocks) {
  Fill(3);
  const AdsHandle first = Open("T");
  // A second connection in this process opens its own cursor on T.
  enginetest::ScopedConnection other(folder_.Path());
  AdsHandle second = 0;
  ASSERT_EQ(OpenIn(other.handle(), "T", 0, &second), ADS_OK);

  ASSERT_EQ(AdsLockRecord(first, 2), ADS_OK);
  EXPECT_EQ(AdsLockRecord(first, 2), ADS_OK) << "locking a held record again succeeds";
  // The refusal's text names the table.
  EXPECT_EQ(AdsLockRecord(second, 2), static_cast<uint32_t>(ADS_E_RECORD_LOCKED));
  EXPECT_NE(LastError().text.find("T"), std::string::npos) << LastError().text;
  EXPECT_EQ(AdsLockRecord(second, 1), ADS_OK);

  ASSERT_EQ(AdsGotoRecord(second, 2), ADS_OK);
  SetField(second, "N", "20");
  // Another cursor's lock bars writes and deletes, and the pending change can still be cancelled.
  EXPECT_EQ(AdsWriteRecord(second), static_cast<uint32_t>(ADS_E_RECORD_LOCKED));
  EXPECT_EQ(AdsCancelUpdate(second), ADS_OK);
  EXPECT_EQ(AdsDeleteRecord(second), static_cast<uint32_t>(ADS_E_RECORD_LOCKED));

  ASSERT_EQ(AdsGotoRecord(first, 2), ADS_OK);
  SetField(first, "N", "22");
  EXPECT_EQ(AdsWriteRecord(first), ADS_OK) << "the holder writes its locked record";
  // Releasing with 0 frees record 2, as second's lock below shows, and a second release with
  // nothing held still succeeds.
  EXPECT_EQ(AdsUnlockRecord(first, 0), ADS_OK);
  EXPECT_EQ(AdsUnlockRecord(first, 0), ADS_OK) << "unlocking a record not held succeeds";
  EXPECT_EQ(AdsLockRecord(second, 2), ADS_OK);
  EXPECT_EQ(FieldText(second, "N"), "22") << "locking reads the record afresh";

  // Closing a cursor releases its locks.
  EXPECT_EQ(AdsLockRecord(first, 1), static_cast<uint32_t>(ADS_E_RECORD_LOCKED));
  ASSERT_EQ(AdsCloseTable(second), ADS_OK);
  EXPECT_EQ(AdsLockRecord(first, 1), ADS_OK);
}

TEST_F(Locks, LockArgumentsAreChecked) {
  Fill(2);
  const AdsHandle table = Open("T");
  // Record 0 means the current record, so it fails until the cursor is placed; 3 is past the two
  // records.
  EXPECT_EQ(AdsLockRecord(table, 0), static_cast<uint32_t>(ADS_E_NO_CURRENT_RECORD));
  EXPECT_EQ(AdsLockRecord(table, 3), static_cast<uint32_t>(ADS_E_INVALID_RECORD_NUMBER));
  ASSERT_EQ(AdsGotoTop(table), ADS_OK);
  EXPECT_EQ(AdsLockRecord(table, 0), ADS_OK);
  ASSERT_EQ(AdsCloseTable(table), ADS_OK);
  // A cursor opened exclusively still takes and drops record locks.
  const AdsHandle exclusive = Open("T", ADS_OPEN_EXCLUSIVE);
  EXPECT_EQ(AdsLockRecord(exclusive, 2), ADS_OK);
  EXPECT_EQ(AdsUnlockRecord(exclusive, 2), ADS_OK);
}

TEST_F(Locks, AnotherProcessIsRefusedAnExcludedOpen) {
  Fill(1);
  const std::string folder = folder_.Path();
  const auto tryBoth = [&folder](ChildProcess& child) {
    const AdsHandle connection = ConnectQuietly(folder);
    AdsHandle table = 0;
    child.Send(OpenIn(connection, "T", 0, &table));
    AdsCloseTable(table);
    child.Send(OpenIn(connection, "T", ADS_OPEN_EXCLUSIVE, &table));
    AdsCloseTable(table);
  };
  // An exclusive holder refuses both opens; a shared holder refuses only the exclusive one.
  const struct {
    uint32_t held;
    uint32_t shared;
    uint32_t exclusive;
  } cases[] = {
      {ADS_OPEN_EXCLUSIVE, ADS_E_TABLE_IN_USE, ADS_E_TABLE_IN_USE},
      {0, ADS_OK, ADS_E_TABLE_IN_USE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    const AdsHandle held = Open("T", c.held);
    // The child starts while held is open, and both answers are read before held closes; the
    // child's destructor waits at the end of each pass.
    ChildProcess child(tryBoth);
    EXPECT_EQ(child.Receive(), c.shared);
    EXPECT_EQ(child.Receive(), c.exclusive);
    ASSERT_EQ(AdsCloseTable(held), ADS_OK);
  }
  // Once the parent holds T no longer, both opens succeed.
  ChildProcess afterClose(tryBoth);
  EXPECT_EQ(afterClose.Receive(), static_cast<uint32_t>(ADS_OK));
  EXPECT_EQ(afterClose.Receive(), static_cast<uint32_t>(ADS_OK));
}

TEST_F(Locks, RecordLocksHoldAcrossProcesses) {
  Fill(3);
  const AdsHandle table = Open("T");
  ASSERT_EQ(AdsLockRecord(table, 1), ADS_OK);
  const std::string folder = folder_.Path();
  // The parent holds record 1, so the child's lock and write on it are refused, while record 2 is
  // free.
  ChildProcess child([&folder](ChildProcess& self) {
    const AdsHandle connection = ConnectQuietly(folder);
    AdsHandle other = 0;
    OpenIn(connection, "T", 0, &other);
    self.Send(AdsLockRecord(other, 1));
    AdsGotoRecord(other, 1);
    const std::string value = "10";
    AdsSetField(other, "N", value.data(), 2);
    self.Send(AdsWriteRecord(other));
    AdsCancelUpdate(other);
    self.Send(AdsLockRecord(other, 2));
    self.Receive();  // holds record 2 until the parent has tried it
  });
  EXPECT_EQ(child.Receive(), static_cast<uint32_t>(ADS_E_RECORD_LOCKED));
  EXPECT_EQ(child.Receive(), static_cast<uint32_t>(ADS_E_RECORD_LOCKED));
  EXPECT_EQ(child.Receive(), static_cast<uint32_t>(ADS_OK));
  EXPECT_EQ(AdsLockRecord(table, 2), static_cast<uint32_t>(ADS_E_RECORD_LOCKED));
  // Any value wakes the child; once it has ended, its lock on record 2 is gone.
  child.Send(1);
  child.Wait();
  EXPECT_EQ(AdsLockRecord(table, 2), ADS_OK) << "the child's locks ended with it";
  ASSERT_EQ(AdsGotoRecord(table, 1), ADS_OK);
  // The child's refused write left N at 1.
  EXPECT_EQ(FieldText(table, "N"), "1");
}

TEST_F(Locks, AppendsOfTwoProcessesGetDistinctNumbers) {
  Fill(2);
  const AdsHandle table = Open("T");
  // The parent's append stays unwritten while the child appends, so both appends are pending at
  // once and must still get different numbers.
  ASSERT_EQ(AdsAppendRecord(table), ADS_OK);
  const uint32_t mine = RecordNumber(table);
  SetField(table, "N", "100");
  const std::string folder = folder_.Path();
  ChildProcess child([&folder](ChildProcess& self) {
    const AdsHandle connection = ConnectQuietly(folder);
    AdsHandle other = 0;
    OpenIn(connection, "T", 0, &other);
    AdsAppendRecord(other);
    uint32_t number = 0;
    AdsGetRecordNum(other, ADS_IGNORE_FILTERS, &number);
    const std::string value = "200";
    AdsSetField(other, "N", value.data(), 3);
    self.Send(number);
    self.Send(AdsWriteRecord(other));
  });
  const uint32_t theirs = child.Receive();
  EXPECT_EQ(child.Receive(), static_cast<uint32_t>(ADS_OK));
  // Two records were filled, so the parent's append is record 3.
  EXPECT_EQ(mine, 3u);
  EXPECT_NE(theirs, mine);
  ASSERT_EQ(AdsWriteRecord(table), ADS_OK);
  // Four records in all, the child's among them, each keeping its own N.
  std::vector<uint32_t> numbers = ScanForward(table);
  EXPECT_EQ(numbers.size(), 4u);
  EXPECT_NE(std::find(numbers.begin(), numbers.end(), theirs), numbers.end());
  ASSERT_EQ(AdsGotoRecord(table, mine), ADS_OK);
  EXPECT_EQ(FieldText(table, "N"), "100");
  ASSERT_EQ(AdsGotoRecord(table, theirs), ADS_OK);
  EXPECT_EQ(FieldText(table, "N"), "200");
}

}  // namespace
