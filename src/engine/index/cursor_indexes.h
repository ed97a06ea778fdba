// The index tags open on one table cursor, and their upkeep.
//
// A cursor opens with the structural index of its table (every tag in the table file) and
// may open extra index files (AdsOpenIndex), each attached to its connection. The open tags
// are IndexOrders (index_order.h): the structural ones in order of creation, then each extra
// file's in order of opening.
//
// Upkeep. Every change of a record through the cursor reports the record's image before and
// after (RecordChanging, RecordChanged) inside the change's transaction: the keys of every open tag
// are moved, unique ADT tags refuse a key that another live record holds (ADS_E_DUPLICATE_KEY).
// Structural tags are open on every cursor, so they always reflect the table. An extra file
// reflects the table only while every writer has it open; the table counts its record changes (its
// data version, index_stamps.h) and each file records the version its keys reflect, so a file that
// missed a change is found stale and rebuilt before its keys are used. Tag lists changed by
// other cursors are noticed through the table's index generation: a shared cursor looks at it
// in every write transaction and whenever it lists its tags.
//
// Threads: one cursor's, under the API lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/index/index_file.h"
#include "engine/index/index_order.h"
#include "engine/index/record_evaluator.h"
#include "engine/index/record_source.h"
#include "engine/storage/table_file.h"

namespace engine {

class CursorIndexes {
 public:
  // The indexes of the cursor on `table` (records read through `source`), named in expressions
  // also by `aliases`. Loads the structural tags; fails as IndexTag does for a tag that no
  // longer compiles.
  CursorIndexes(TableFile& table, CharType storedChars, std::vector<std::string> aliases,
                RecordSource& source, bool exclusive);
  ~CursorIndexes();
  CursorIndexes(const CursorIndexes&) = delete;
  CursorIndexes& operator=(const CursorIndexes&) = delete;

  RecordEvaluator& Evaluator() { return evaluator_; }

  // Every open tag (see the header comment for the order).
  std::vector<std::shared_ptr<IndexOrder>> Orders();
  // The open tag named `name` (without regard to case); null when there is none.
  std::shared_ptr<IndexOrder> Find(std::string_view name);

  // Creates the tag `definition` and builds its keys, in one transaction: in the structural
  // index when `path` is empty, else in the extra index file `path` (created when missing,
  // opened when not open). Fails with ADS_E_NAME_EXISTS when an open tag has the name,
  // ADS_E_DUPLICATE_KEY when a unique ADT tag meets a key twice, as IndexTag for the
  // expressions, ADS_E_ENCRYPTION_NOT_ENABLED when records cannot be read; nothing is created
  // then (a file made for the tag is removed again).
  std::shared_ptr<IndexOrder> CreateTag(const std::string& path, TagDefinition definition);

  // Opens the extra index file `path` (rebuilt first when stale) and returns its tags. Fails
  // with ADS_E_INDEX_FILE_OPEN when it is open on the cursor already, and as IndexFile's
  // constructor.
  std::vector<std::shared_ptr<IndexOrder>> OpenFile(const std::string& path);

  // Closes the extra index file that holds `order`, returning all its tags (now closed).
  // ADS_E_STRUCTURAL_INDEX for a structural tag.
  std::vector<std::shared_ptr<IndexOrder>> CloseFile(const IndexOrder& order);

  // The tag through which the cursor was last positioned; null for natural order.
  IndexOrder* LastPositionedBy() const { return last_positioned_by_; }
  void NotePositionedBy(IndexOrder* order) { last_positioned_by_ = order; }

  // Rebuilds the keys of every tag of the file holding `order` (or of every open file when
  // null) from the records, in one transaction per file.
  void Rebuild(const IndexOrder* order);

  // Reads the tag lists of the open files again (after a rollback, which may have undone the
  // creation of tags, or changes by others): new tags are loaded, vanished ones closed and their
  // handles released.
  void Reload();

  // Makes sure `file` reflects the table, rebuilding it when it is stale.
  void RequireCurrent(IndexFile& file);

  // Inside a write transaction: whether record changes must be reported (RecordChanging).
  bool TracksChanges();

  // Inside a write transaction, before record `recno` changes: notes its keys from its
  // stored image `before` (null for a new record). Memo values are read as stored now.
  void RecordChanging(int64_t recno, const unsigned char* before, bool beforeDeleted);
  // In the same transaction, once the record is stored as `after` (with its memo values):
  // moves its keys. Fails with ADS_E_DUPLICATE_KEY; the transaction must then be rolled back.
  void RecordChanged(int64_t recno, const unsigned char* after, bool afterDeleted);

  // Inside a pack's transaction, after the records were renumbered (temp.pack_numbers maps
  // old numbers to new ones): renumbers or rebuilds the keys of every open tag.
  void RecordsRenumbered();

 private:
  struct OpenIndexFile {
    std::unique_ptr<IndexFile> file;
    std::vector<std::shared_ptr<IndexOrder>> orders;
  };

  void LoadTags(OpenIndexFile& entry);
  void Refresh();
  void RefreshIfShared();
  std::shared_ptr<IndexOrder> MakeOrder(IndexFile& file, const StoredTag& stored);
  std::shared_ptr<IndexOrder> MakeOrder(IndexFile& file, int64_t number,
                                        std::unique_ptr<IndexTag> tag);
  OpenIndexFile* FindFile(const std::string& path);
  OpenIndexFile& AttachFile(const std::string& path);
  // Closes the tags of an attached extra file and detaches it.
  void DetachFile(OpenIndexFile& entry);
  // Creates an empty extra index file for the table (recording the table's identity).
  void CreateExtraFile(const std::string& path);
  // Records the compiled `tag` in the file and builds its keys, in one transaction.
  std::shared_ptr<IndexOrder> AddTag(OpenIndexFile& entry, const TagDefinition& definition,
                                     std::unique_ptr<IndexTag> tag);
  void CloseOrders(OpenIndexFile& entry);
  void FillKeys(IndexOrder& order, bool enforceUnique);
  void RebuildFile(OpenIndexFile& entry);
  void RenumberKeys(IndexOrder& order);
  // The key a tag held for the record being changed.
  struct OldKey {
    IndexOrder* order;
    bool present;
    bool deleted;
    std::string key;
  };
  void MoveKeys(OldKey& old, int64_t recno, const unsigned char* after, bool afterDeleted);
  // Inside a write transaction after a change of records: counts it in the table's data
  // version and records the new version in every open extra file that was current.
  void CountDataChange(const std::vector<IndexFile*>& currentFiles);
  std::vector<IndexFile*> CurrentExtraFiles();

  TableFile& table_;
  CharType stored_chars_;
  std::vector<std::string> aliases_;
  RecordSource& source_;
  bool exclusive_;
  RecordEvaluator evaluator_;
  std::vector<OpenIndexFile> files_;  // the structural index first
  int64_t generation_ = 0;
  bool has_extra_indexes_ = false;
  IndexOrder* last_positioned_by_ = nullptr;
  std::vector<OldKey> old_keys_;         // of the change under way
  std::vector<IndexFile*> changing_in_;  // the extra files it is recorded in
  std::string new_key_;
};

}  // namespace engine
