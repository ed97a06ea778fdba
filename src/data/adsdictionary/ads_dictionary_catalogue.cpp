// TAdsDictionary: listing the dictionary's objects, the raw object search, and the properties
// of tables, fields, indexes and index files.
#include <array>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "data/adsdata/ads_database_error.h"
#include "data/adsdictionary/ads_dictionary.h"
#include "framework/text.h"

namespace data {

namespace {

// Object names arrive in a buffer one character longer than the engine is told it may write,
// so that a name of the longest length still ends with a NUL.
using NameBuffer = std::array<char, ADS_MAX_OBJECT_NAME + 1>;
constexpr uint16_t kNameCapacity = ADS_MAX_OBJECT_NAME;

// The index property that names the index file holding the index, and the trigger property
// that names a trigger's table.
constexpr uint16_t kIndexFileProperty = 400;
constexpr uint16_t kTriggerTableProperty = 1408;

// Index file names may be long paths: read into a buffer of 65,535 characters.
constexpr uint16_t kIndexFileCapacity = 65534;

std::string TextOf(const NameBuffer& buffer) {
  return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

// An open dictionary search, closed when leaving by an error; the normal end closes it through
// Close so that a failure to close is raised.
class SearchHandle {
 public:
  explicit SearchHandle(AdsHandle dictionary) : dictionary_(dictionary) {}
  ~SearchHandle() {
    if (search_ != 0) AdsDDFindClose(dictionary_, search_);
  }
  SearchHandle(const SearchHandle&) = delete;
  SearchHandle& operator=(const SearchHandle&) = delete;

  AdsHandle* Receiver() { return &search_; }
  AdsHandle Get() const { return search_; }
  void Close() {
    CheckEngineResult(nullptr, AdsDDFindClose(dictionary_, std::exchange(search_, 0)));
  }

 private:
  AdsHandle dictionary_;
  AdsHandle search_ = 0;
};

// Calls `found` with each name of `objectType` under `parent`, in the engine's order; the end of
// the search (5137) is no error.
void EnumerateObjects(AdsHandle dictionary, uint16_t objectType, const std::string& parent,
                      const std::function<void(const std::string&)>& found) {
  NameBuffer name{};
  uint16_t length = kNameCapacity;
  SearchHandle search(dictionary);
  uint32_t result = AdsDDFindFirstObject(dictionary, objectType, parent.c_str(), name.data(),
                                         &length, search.Receiver());
  if (result == ADS_E_NO_MORE_OBJECTS) return;
  CheckEngineResult(nullptr, result);
  found(TextOf(name));
  for (;;) {
    length = kNameCapacity;
    result = AdsDDFindNextObject(dictionary, search.Get(), name.data(), &length);
    if (result == ADS_E_NO_MORE_OBJECTS) break;
    CheckEngineResult(nullptr, result);
    found(TextOf(name));
  }
  search.Close();
}

// A trigger found under `table` by its bare name, named so that the engine finds this one even
// when other tables have a trigger of the same name.
std::string TriggerOfTable(const std::string& table, const std::string& trigger) {
  if (table.empty() || trigger.find("::") != std::string::npos) return trigger;
  return table + "::" + trigger;
}

// An entry of the table, view and link list: ":LINK::NAME" for an object reached through a link,
// the bare name for a local one.
struct LinkedName {
  std::string link;
  std::string name;
};

constexpr size_t kMaxLinkedNameLength = 999;

LinkedName SplitLinkedName(const std::string& entry) {
  if (entry.empty() || entry.front() != ':') return {"", entry};
  const size_t separator = entry.find("::");
  if (separator == std::string::npos) return {"", entry.substr(1, kMaxLinkedNameLength)};
  return {entry.substr(1, separator == 0 ? 0 : separator - 1),
          entry.substr(separator + 2, kMaxLinkedNameLength)};
}

}  // namespace

void TAdsDictionary::GetObjectNames(uint16_t objectType, const std::string& parent,
                                    framework::TStrings& list) {
  EnumerateObjects(handle_, objectType, parent, [&](const std::string& name) { list.Add(name); });
}

void TAdsDictionary::GetTriggerNamesForTable(uint16_t objectType, const std::string& table,
                                             framework::TStrings& list) {
  EnumerateObjects(handle_, objectType, table, [&](const std::string& name) {
    NameBuffer owner{};
    uint16_t length = kNameCapacity;
    Check(AdsDDGetTriggerProperty(handle_, TriggerOfTable(table, name).c_str(),
                                  kTriggerTableProperty, owner.data(), &length));
    if (framework::SameText(TextOf(owner), table)) list.Add(name);
  });
}

void TAdsDictionary::GetTableNames(framework::TStrings& list) {
  GetObjectNames(ADS_OBJECT_TABLE, "", list);
}

void TAdsDictionary::GetTableViewLinkNames(framework::TStrings& linkList,
                                           framework::TStrings& nameList) {
  framework::TStringList entries;
  GetObjectNames(ADS_OBJECT_TABLE_VIEW_LINK, "", entries);
  for (int i = 0; i < entries.Count(); ++i) {
    const LinkedName linked = SplitLinkedName(entries[i]);
    linkList.Add(linked.link);
    nameList.Add(linked.name);
  }
}

void TAdsDictionary::GetIndexFileIndexNames(const std::string& table, const std::string& indexFile,
                                            framework::TStrings& list) {
  framework::TStringList indexes;
  GetIndexNames(table, indexes);
  const std::string wanted = framework::UpperCase(indexFile);
  std::vector<char> holder(size_t{kIndexFileCapacity} + 1, '\0');
  for (int i = 0; i < indexes.Count(); ++i) {
    const std::string index = indexes[i];
    holder[0] = '\0';
    uint16_t length = kIndexFileCapacity;
    Check(AdsDDGetIndexProperty(handle_, table.c_str(), index.c_str(), kIndexFileProperty,
                                holder.data(), &length));
    if (framework::UpperCase(holder.data()) == wanted) list.Add(index);
  }
}

void TAdsDictionary::GetIndexNames(const std::string& table, framework::TStrings& list) {
  GetObjectNames(ADS_OBJECT_INDEX, table, list);
}

void TAdsDictionary::GetIndexFileNames(const std::string& table, framework::TStrings& list) {
  GetObjectNames(ADS_OBJECT_INDEX_FILE, table, list);
}

void TAdsDictionary::GetIndexFileProperty(const std::string& table, const std::string& indexFile,
                                          uint16_t id, void* buffer, uint16_t* length) {
  Check(AdsDDGetIndexFileProperty(handle_, table.c_str(), indexFile.c_str(), id, buffer, length));
}

void TAdsDictionary::GetIndexProperty(const std::string& table, const std::string& index,
                                      uint16_t id, void* buffer, uint16_t* length) {
  Check(AdsDDGetIndexProperty(handle_, table.c_str(), index.c_str(), id, buffer, length));
}

void TAdsDictionary::GetProcedureProperty(const std::string& procedure, uint16_t id, void* buffer,
                                          uint16_t* length) {
  Check(AdsDDGetProcedureProperty(handle_, procedure.c_str(), id, buffer, length));
}

void TAdsDictionary::GetViewNames(framework::TStrings& list) {
  GetObjectNames(ADS_OBJECT_VIEW, "", list);
}

void TAdsDictionary::GetProcedureNames(framework::TStrings& list) {
  GetObjectNames(ADS_OBJECT_PROCEDURE, "", list);
}

void TAdsDictionary::GetFieldNames(const std::string& table, framework::TStrings& list) {
  GetObjectNames(ADS_OBJECT_FIELD, table, list);
}

void TAdsDictionary::GetRINames(framework::TStrings& list) {
  GetObjectNames(ADS_OBJECT_RI_RULE, "", list);
}

void TAdsDictionary::SetTableProperty(const std::string& table, uint16_t id, const void* value,
                                      uint16_t length, uint16_t validateOption,
                                      const std::string& failTable) {
  Check(AdsDDSetTableProperty(handle_, table.c_str(), id, value, length, validateOption,
                              failTable.c_str()));
}

void TAdsDictionary::GetTableProperty(const std::string& table, uint16_t id, void* buffer,
                                      uint16_t* length) {
  Check(AdsDDGetTableProperty(handle_, table.c_str(), id, buffer, length));
}

void TAdsDictionary::SetFieldProperty(const std::string& table, const std::string& field,
                                      uint16_t id, const void* value, uint16_t length,
                                      uint16_t validateOption, const std::string& failTable) {
  Check(AdsDDSetFieldProperty(handle_, table.c_str(), field.c_str(), id, value, length,
                              validateOption, failTable.c_str()));
}

void TAdsDictionary::GetFieldProperty(const std::string& table, const std::string& field,
                                      uint16_t id, void* buffer, uint16_t* length) {
  Check(AdsDDGetFieldProperty(handle_, table.c_str(), field.c_str(), id, buffer, length));
}

void TAdsDictionary::FindFirstObject(uint16_t objectType, const std::string& parent, char* name,
                                     uint16_t& length, AdsHandle& findHandle) {
  Check(AdsDDFindFirstObject(handle_, objectType, parent.c_str(), name, &length, &findHandle));
}

void TAdsDictionary::FindNextObject(AdsHandle findHandle, char* name, uint16_t& length) {
  Check(AdsDDFindNextObject(handle_, findHandle, name, &length));
}

void TAdsDictionary::FindClose(AdsHandle findHandle) {
  Check(AdsDDFindClose(handle_, findHandle));
}

}  // namespace data
