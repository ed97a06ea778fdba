// The change counter of a table file: the 4-byte big-endian number at offset 24 of every SQLite
// database file, which SQLite increments whenever a transaction that modified the file ends
// (outside exclusive locking mode). A shared cursor compares it before each move to tell whether
// the file changed since it read records ahead, far more cheaply than by starting a read
// transaction. A counter read while another process commits may show the state before that
// commit, which is a state the file really had.
//
// The counter is read from a shared read-only mapping of the file's first page, so a look costs
// a memory load rather than a system call; the page cache keeps the mapping in step with every
// process's writes. Reading the mapping would fault only if the file were cut to nothing, which
// SQLite never does to a database (it keeps at least its first page); where the file is shorter
// than a header or cannot be mapped, the counter is read with pread instead.
//
// Threads: reads only; one owner at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class ChangeCounter {
 public:
  // Watches the SQLite file open on `descriptor`, which must stay open (or parked) while the
  // object lives; a negative descriptor watches nothing and reads 0.
  explicit ChangeCounter(int descriptor);
  ~ChangeCounter();
  ChangeCounter(const ChangeCounter&) = delete;
  ChangeCounter& operator=(const ChangeCounter&) = delete;

  // The counter now (0 when it cannot be read).
  uint32_t Read() const;

 private:
  int descriptor_;
  const volatile unsigned char* header_ = nullptr;  // the mapped first page, when mapped
  size_t mapped_bytes_ = 0;
};

}  // namespace engine
