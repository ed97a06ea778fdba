#include "engine/dictionary/dictionary_indexes.h"

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace engine {

namespace {

const PropertySpec kIndexFileProperties[] = {
    kCommentProperty,
    {ADS_DD_INDEX_FILE_PATH, ValueKind::kText, PropertyAccess::kReadOnly},
};

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::span<const PropertySpec> IndexFileProperties() {
  return kIndexFileProperties;
}

ObjectId AddIndexFile(DictionaryFile& file, ObjectId table, std::string_view fileName,
                      std::string_view comment) {
  const std::string path = file.AbsolutePath(fileName);
  if (!platform::FileExists(path)) Fail(ADS_E_PATH_NOT_FOUND, path);
  const std::string name = platform::FileNamePart(path);
  const std::string checked = CheckedObjectName(name.c_str(), ADS_OBJECT_INDEX_FILE);
  const ObjectId indexFile = AddObject(file, ADS_OBJECT_INDEX_FILE, checked, table);
  WriteProperty(file, indexFile, kIndexFileProperties[1], file.RecordedPath(path));
  WriteProperty(file, indexFile, kCommentProperty, std::string(comment));
  return indexFile;
}

void AddIndexFiles(DictionaryFile& file, ObjectId table, std::string_view list) {
  while (!list.empty()) {
    const size_t end = list.find(';');
    const std::string_view entry = Trimmed(list.substr(0, end));
    if (!entry.empty()) AddIndexFile(file, table, entry, "");
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
  }
}

std::string IndexFilePath(const DictionaryFile& file, ObjectId indexFile) {
  const std::optional<std::string> recorded = ReadText(file, indexFile, ADS_DD_INDEX_FILE_PATH);
  if (!recorded) {
    Fail(ADS_E_TABLE_DAMAGED, "index file " + ObjectName(file, indexFile) + " has no path");
  }
  return file.AbsolutePath(*recorded);
}

std::vector<std::string> IndexFilePaths(const DictionaryFile& file, ObjectId table) {
  std::vector<std::string> paths;
  for (const CatalogueEntry& indexFile : ListObjects(file, ADS_OBJECT_INDEX_FILE, table))
    paths.push_back(IndexFilePath(file, indexFile.id));
  return paths;
}

void RemoveIndexFile(DictionaryFile& file, ObjectId indexFile, bool deleteFile) {
  const std::string path = IndexFilePath(file, indexFile);
  DictionaryTransaction transaction(file);
  RemoveObject(file, indexFile);
  if (deleteFile && platform::FileExists(path)) {
    const platform::FileStatus status = platform::DeleteFile(path);
    if (!status.ok()) Fail(ADS_E_FILE_OPERATION, status.message());
  }
  transaction.Commit();
}

}  // namespace engine
