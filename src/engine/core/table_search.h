// A table search (AdsFindFirstTable): the table files of a folder that match a mask, or on a
// dictionary connection the dictionary's tables whose names match it, taken once when the
// search starts and handed out one by one. Threads: used under the API lock.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/api/handle_table.h"
#include "engine/core/connection.h"

namespace engine {

struct FoundTable {
  std::string fileName;   // the file's name as on disk, extension included (on a dictionary
                          // connection: the dictionary name)
  std::string tableName;  // the file name without its extension (the dictionary name)
  std::string path;       // the file's absolute path
};

class TableSearch : public HandleObject {
 public:
  // Lists the files matching `mask` in the connection's folder (or in the folder the mask
  // names). An empty mask finds every ".adt" and ".dbf" file of the connection's folder. On a
  // dictionary connection it lists the dictionary's tables, in order of creation, whose names
  // match the file-name part of the mask (an empty mask: all of them).
  TableSearch(const Connection& connection, std::string_view mask);

  // The next table, or nothing after the last one.
  std::optional<FoundTable> Next();

 private:
  std::vector<FoundTable> found_;
  size_t next_ = 0;
};

}  // namespace engine
