// TAdsDictionary: tables, index files and referential-integrity rules.
#include "data/adsdictionary/ads_dictionary.h"

namespace data {

// Registers an existing table file under `name`. The types become engine codes through
// EngineTableType and EngineCharType, so ttAdsDefault is registered as NTX and any character type
// other than OEM as ANSI. The engine call takes both types before indexFiles and comments, which
// is a different order from this method's parameters.
void TAdsDictionary::AddTable(const std::string& name, const std::string& fileName,
                              const std::string& indexFiles, const std::string& comments,
                              TAdsTableTypes tableType, TAdsCharTypes charType) {
  // Every string reaches the engine through c_str(), so each must stay alive for the call; an
  // empty string is passed as "" and never as null.
  Check(AdsDDAddTable(handle_, name.c_str(), fileName.c_str(), EngineTableType(tableType),
                      EngineCharType(charType), indexFiles.c_str(), comments.c_str()));
}

void TAdsDictionary::RemoveTable(const std::string& name, bool deleteFiles) {
  // deleteFiles reaches the engine as a 16-bit 0 or 1 through EngineFlag.
  Check(AdsDDRemoveTable(handle_, name.c_str(), EngineFlag(deleteFiles)));
}

void TAdsDictionary::DeleteIndex(const std::string& table, const std::string& index) {
  // The table and the index are both given by name; as with every method in this file, the
  // engine's result goes to Check.
  Check(AdsDDDeleteIndex(handle_, table.c_str(), index.c_str()));
}

void TAdsDictionary::AddIndexFile(const std::string& table, const std::string& indexFile,
                                  const std::string& comment) {
  // The comment is stored with the index file's entry; an empty one is passed as "".
  Check(AdsDDAddIndexFile(handle_, table.c_str(), indexFile.c_str(), comment.c_str()));
}

void TAdsDictionary::RemoveIndexFile(const std::string& table, const std::string& indexFile,
                                     bool deleteFile) {
  // deleteFile goes through EngineFlag, the same as deleteFiles in RemoveTable.
  Check(AdsDDRemoveIndexFile(handle_, table.c_str(), indexFile.c_str(), EngineFlag(deleteFile)));
}

void TAdsDictionary::RemoveRefIntegrity(const std::string& name) {
  Check(AdsDDRemoveRefIntegrity(handle_, name.c_str()));
}

// updateRule and deleteRule are passed through unconverted, so callers must give the engine's own
// rule codes.
void TAdsDictionary::CreateRefIntegrity(const std::string& name, const std::string& failTable,
                                        const std::string& parentTable,
                                        const std::string& parentIndex,
                                        const std::string& childTable,
                                        const std::string& childIndex, uint16_t updateRule,
                                        uint16_t deleteRule) {
  Check(AdsDDCreateRefIntegrity(handle_, name.c_str(), failTable.c_str(), parentTable.c_str(),
                                parentIndex.c_str(), childTable.c_str(), childIndex.c_str(),
                                updateRule, deleteRule));
}

// Takes the same arguments as CreateRefIntegrity plus two texts, noPrimaryKeyError and
// cascadeError, which are passed after the rules.
void TAdsDictionary::CreateRefIntegrity62(const std::string& name, const std::string& failTable,
                                          const std::string& parentTable,
                                          const std::string& parentIndex,
                                          const std::string& childTable,
                                          const std::string& childIndex, uint16_t updateRule,
                                          uint16_t deleteRule, const std::string& noPrimaryKeyError,
                                          const std::string& cascadeError) {
  Check(AdsDDCreateRefIntegrity62(handle_, name.c_str(), failTable.c_str(), parentTable.c_str(),
                                  parentIndex.c_str(), childTable.c_str(), childIndex.c_str(),
                                  updateRule, deleteRule, noPrimaryKeyError.c_str(),
                                  cascadeError.c_str()));
}

void TAdsDictionary::GetRefIntegrityProperty(const std::string& name, uint16_t id, void* buffer,
                                             uint16_t* length) {
  // buffer and length go to the engine untouched, and nothing here checks them for null or size.
  Check(AdsDDGetRefIntegrityProperty(handle_, name.c_str(), id, buffer, length));
}

}  // namespace data
