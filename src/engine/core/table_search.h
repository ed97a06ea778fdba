// A table search (AdsFindFirstTable): the table files of a folder that match a mask, taken
// once when the search starts and handed out one by one. Threads: used under the API lock.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/api/handle_table.h"
#include "engine/core/connection.h"

namespace engine {

struct FoundTable {
  std::string fileName;   // the file's name as on disk, extension included
  std::string tableName;  // the file name without its extension
  std::string path;       // the file's absolute path
};

class TableSearch : public HandleObject {
 public:
  // Lists the files matching `mask` in the connection's folder (or in the folder the mask
  // names). An empty mask finds every ".adt" and ".dbf" file of the connection's folder.
  TableSearch(const Connection& connection, std::string_view mask);

  // The next table, or nothing after the last one.
  std::optional<FoundTable> Next();

 private:
  std::string folder_;
  std::vector<std::string> names_;
  size_t next_ = 0;
};

}  // namespace engine
