/*
 * Enforces referential-integrity rules when a record of a dictionary table is inserted, updated or
 * deleted. RulesOfTable loads the rules and splits them by the table's role. EnforceRules first
 * checks, for rules where the table is the child, that a new or changed key has a live parent. For
 * rules where it is the parent, it passes a key change or deletion on to the live children by the
 * rule's code: refuse, cascade, set the field default or empty the key. Changes to children go
 * through rule cursors that share the connection's files; nested enforcement is limited by a
 * thread-local depth counter. CheckExistingChildren applies a rule to records already stored.
 */
#include "engine/dictionary/rule_enforcement.h"

#include <optional>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "engine/dictionary/dictionary_tables.h"
#include "engine/dictionary/object_properties.h"
#include "engine/dictionary/rule_cursors.h"
#include "engine/expr/image_record_accessor.h"
#include "engine/index/key_range.h"

namespace engine {

namespace {

// Cascades that set off further cascades end here rather than run on through a cycle of rules.
constexpr int kMaxCascadeDepth = 16;
// Nesting depth per thread. CascadeLevel raises and lowers it, so it returns to its earlier value
// after each EnforceRules call, whether that call returns or throws.
thread_local int cascadeDepth = 0;

// Scoped counter for one EnforceRules call. Past kMaxCascadeDepth the constructor undoes its own
// increment before failing, because the destructor does not run for a constructor that throws. For
// example, the 17th nested call fails and leaves the depth at 16.
class CascadeLevel {
 public:
  CascadeLevel() {
    if (++cascadeDepth > kMaxCascadeDepth) {
      --cascadeDepth;
      Fail(ADS_E_RI_VIOLATION,
           "rules cascade more than " + std::to_string(kMaxCascadeDepth) + " tables deep");
    }
  }
  ~CascadeLevel() { --cascadeDepth; }
  CascadeLevel(const CascadeLevel&) = delete;
  CascadeLevel& operator=(const CascadeLevel&) = delete;
};

// Missing properties become empty text, code 0 or kNoObject rather than errors. The initializer
// order must follow LoadedRule's members.
LoadedRule LoadRule(const DictionaryFile& file, const CatalogueEntry& rule) {
  const auto text = [&](int id) { return ReadText(file, rule.id, id).value_or(std::string()); };
  const auto code = [&](int id) {
    return static_cast<uint16_t>(ReadShort(file, rule.id, id).value_or(0));
  };
  return {rule.name,
          ReferenceTarget(file, rule.id, ADS_DD_RI_PARENT_TABLE).value_or(kNoObject),
          ReferenceTarget(file, rule.id, ADS_DD_RI_CHILD_TABLE).value_or(kNoObject),
          text(ADS_DD_RI_PARENT_INDEX),
          text(ADS_DD_RI_CHILD_INDEX),
          code(ADS_DD_RI_UPDATE_RULE),
          code(ADS_DD_RI_DELETE_RULE),
          text(ADS_DD_RI_FAIL_TABLE),
          text(ADS_DD_RI_NO_PARENT_MESSAGE),
          text(ADS_DD_RI_CASCADE_MESSAGE)};
}

// The key of a record image as its tag orders it (the stored bytes of a descending tag turned
// back), or nothing when the record has no key in the tag.
std::optional<std::string> ValueKey(IndexOrder& order, TableCursor& cursor, CharType chars,
                                    const unsigned char* image, int64_t recno) {
  // Memo fields are read from the cursor's table by record number; the other fields come from the
  // given image.
  ImageRecordAccessor record(cursor.Layout(), chars, [&](size_t field, std::string& out) {
    cursor.ReadMemo(recno, field, out);
  });
  record.Bind(image, recno, false);
  std::string key;
  // No key in the tag: callers treat the record as needing no check or passing-on.
  if (!order.Tag().KeyOf(record, key)) return std::nullopt;
  order.Tag().ToStored(key);
  return key;
}

// Converts a value key into the form stored in the index, for searching the tag.
std::string StoredKey(const IndexOrder& order, std::string valueKey) {
  order.Tag().ToStored(valueKey);
  return valueKey;
}

// True when every field the tag's key is made of is empty: such a child needs no parent.
bool KeyFieldsEmpty(const IndexOrder& order, const RecordLayout& layout,
                    const unsigned char* image) {
  // `any` keeps a tag without segments from counting as empty. A segment that is not a field name,
  // or that names no field of the layout, makes the key count as not empty, so the child is
  // checked.
  bool any = false;
  for (const KeySegment& segment : order.Tag().Segments()) {
    const std::optional<size_t> field = layout.FindField(segment.fieldName);
    if (segment.fieldName.empty() || !field || !layout.IsFieldEmpty(*field, image)) return false;
    any = true;
  }
  return any;
}

std::vector<int64_t> LiveRecordsWithKey(TableCursor& cursor, IndexOrder& order,
                                        const std::string& valueKey) {
  KeyRange range;
  // Prefix match on the stored form of the key. The records found are read again, so deleted or
  // unreadable ones are left out.
  range.RequirePrefix(StoredKey(order, valueKey));
  std::vector<int64_t> live;
  std::vector<unsigned char> image;
  bool deleted = false;
  for (int64_t recno : order.RecordsIn(range)) {
    if (cursor.ReadRecord(recno, deleted, image) && !deleted) live.push_back(recno);
  }
  return live;
}

bool HoldsKey(IndexOrder& parentOrder, const std::string& valueKey) {
  // Asks the parent tag's current keys for a live record with the stored form of the key.
  return parentOrder.CurrentKeys().HasOtherLiveRecord(StoredKey(parentOrder, valueKey), 0);
}

std::string NoParentText(const DictionaryFile& file, const LoadedRule& rule) {
  if (!rule.noParentMessage.empty()) return rule.noParentMessage;
  return "a record of " + ObjectName(file, rule.child) + " has no parent in " +
         ObjectName(file, rule.parent) + " (rule " + rule.name + ")";
}

// A child record about to be stored needs its parent.
void CheckChild(const DictionaryFile& file, const LoadedRule& rule, TableCursor& cursor,
                CharType chars, CursorChange change,
                const std::shared_ptr<ConnectionFiles>& files) {
  IndexOrder& order = RuleOrder(cursor, rule.childIndex, rule.name);
  const unsigned char* image = cursor.Image();
  const int64_t recno = cursor.RecordNumber();
  // These three exits all pass without opening the parent table: empty key fields, no key in the
  // tag, and an update that keeps the stored key.
  if (KeyFieldsEmpty(order, cursor.Layout(), image)) return;
  const std::optional<std::string> key = ValueKey(order, cursor, chars, image, recno);
  if (!key) return;
  if (change == CursorChange::kUpdate) {
    std::vector<unsigned char> stored;
    bool deleted = false;
    // Compares with the record as stored. An update that leaves the key unchanged is not checked
    // again, so an existing orphan can still be edited in other fields.
    if (cursor.ReadRecord(recno, deleted, stored) &&
        ValueKey(order, cursor, chars, stored.data(), recno) == key) {
      return;
    }
  }
  // The parent is opened read-only, with no exempt rule and through the same connection files, so
  // the lookup runs over the connection's view of the parent.
  const std::unique_ptr<TableCursor> parent = OpenRuleCursor(file, rule.parent, false, "", files);
  if (HoldsKey(RuleOrder(*parent, rule.parentIndex, rule.name), *key)) return;
  // The rejected record is copied to the fail table before the change is refused.
  if (!rule.failTable.empty()) CopyToFailTable(file, rule.failTable, cursor);
  Fail(ADS_E_RI_VIOLATION, NoParentText(file, rule));
}

// The key fields of a child the rule changes.
std::vector<size_t> KeyFields(const IndexOrder& order, const RecordLayout& layout,
                              const LoadedRule& rule) {
  // Field order follows the tag's segments, and ApplyToChild pairs child and parent fields by that
  // position. Any segment that is not a plain field fails the rule.
  std::vector<size_t> fields;
  for (const KeySegment& segment : order.Tag().Segments()) {
    const std::optional<size_t> field = layout.FindField(segment.fieldName);
    if (!field) {
      Fail(ADS_E_RI_VIOLATION, "the rule " + rule.name +
                                   " cannot change keys that are not plain "
                                   "fields");
    }
    fields.push_back(*field);
  }
  return fields;
}

// Changes one child record (the child cursor's current one) as the rule's code says.
void ApplyToChild(const DictionaryFile& file, const LoadedRule& rule, uint16_t code,
                  CursorChange change, TableCursor& parent, IndexOrder& parentOrder,
                  TableCursor& child, IndexOrder& childOrder) {
  // A cascaded delete removes the child outright, whatever its key fields are.
  if (code == ADS_RI_CASCADE && change == CursorChange::kDelete) {
    child.Delete();
    return;
  }
  const std::vector<size_t> childFields = KeyFields(childOrder, child.Layout(), rule);
  const std::vector<size_t> parentFields =
      code == ADS_RI_CASCADE ? KeyFields(parentOrder, parent.Layout(), rule) : childFields;
  std::string text;
  for (size_t i = 0; i < childFields.size(); ++i) {
    const size_t field = childFields[i];
    if (code == ADS_RI_CASCADE) {
      // Cascaded update: each key value is copied as text from the parent cursor's current record
      // into the paired child field.
      parent.ReadFieldText(parentFields[i], text);
      child.SetFieldText(field, text);
      continue;
    }
    const std::optional<ObjectId> entry =
        FindObject(file, ADS_OBJECT_FIELD, child.Layout().Field(field).name, rule.child);
    // Set-default uses the field's recorded default when the dictionary has one. Any other code,
    // or a missing default, empties the field.
    const std::optional<std::string> fallback = code == ADS_RI_SET_DEFAULT && entry
                                                    ? ReadText(file, *entry, ADS_DD_FIELD_DEFAULT)
                                                    : std::nullopt;
    if (fallback) {
      child.SetFieldText(field, *fallback);
    } else {
      child.SetFieldEmpty(field);
    }
  }
  child.Write();
}

// A parent record whose key changes or that is deleted passes the change on to its children.
void CarryOnParentChange(const DictionaryFile& file, const LoadedRule& rule, TableCursor& cursor,
                         CharType chars, CursorChange change,
                         const std::shared_ptr<ConnectionFiles>& files) {
  IndexOrder& order = RuleOrder(cursor, rule.parentIndex, rule.name);
  const int64_t recno = cursor.RecordNumber();
  std::vector<unsigned char> stored;
  bool deleted = false;
  // The stored record gives the old key. A record not stored yet, or already deleted, has no
  // children to pass anything to.
  if (!cursor.ReadRecord(recno, deleted, stored) || deleted) return;
  const std::optional<std::string> oldKey = ValueKey(order, cursor, chars, stored.data(), recno);
  if (!oldKey) return;
  if (change == CursorChange::kUpdate &&
      ValueKey(order, cursor, chars, cursor.Image(), recno) == oldKey) {
    return;
  }
  const uint16_t code = change == CursorChange::kDelete ? rule.deleteRule : rule.updateRule;
  // Writable except for restrict. The cursor exempts this rule, so child writes whose new key the
  // parent's pending change is about to satisfy are not refused by it.
  const std::unique_ptr<TableCursor> children =
      OpenRuleCursor(file, rule.child, code != ADS_RI_RESTRICT, rule.name, files);
  IndexOrder& childOrder = RuleOrder(*children, rule.childIndex, rule.name);
  // All affected children are collected before any is changed, so rewriting child keys cannot
  // disturb the scan.
  const std::vector<int64_t> affected = LiveRecordsWithKey(*children, childOrder, *oldKey);
  if (affected.empty()) return;
  const std::string refusal = rule.cascadeMessage.empty()
                                  ? "table " + ObjectName(file, rule.child) +
                                        " has records that depend on it (rule " + rule.name + ")"
                                  : rule.cascadeMessage;
  // Restrict refuses as soon as one live child exists.
  if (code == ADS_RI_RESTRICT) Fail(ADS_E_RI_VIOLATION, refusal);
  // Any engine error from a child change, the cascade-depth limit included, is reported as an RI
  // violation carrying the rule's message and the cause.
  try {
    for (int64_t child : affected) {
      children->GotoRecord(child);
      ApplyToChild(file, rule, code, change, cursor, order, *children, childOrder);
    }
  } catch (const EngineError& error) {
    Fail(ADS_E_RI_VIOLATION, refusal + " (" + error.what() + ")");
  }
}

}  // namespace

TableRules RulesOfTable(const DictionaryFile& file, ObjectId table) {
  TableRules rules;
  // Every rule is loaded on each call. A rule whose parent and child are the same table lands in
  // both lists.
  for (const CatalogueEntry& entry : ListObjects(file, ADS_OBJECT_RI_RULE)) {
    const LoadedRule rule = LoadRule(file, entry);
    if (rule.parent == table) rules.asParent.push_back(rule);
    if (rule.child == table) rules.asChild.push_back(rule);
  }
  return rules;
}

void EnforceRules(const DictionaryFile& file, const TableRules& rules, TableCursor& cursor,
                  CharType storedChars, CursorChange change,
                  const std::shared_ptr<ConnectionFiles>& files) {
  // A table without rules skips the depth count entirely.
  if (rules.asParent.empty() && rules.asChild.empty()) return;
  const CascadeLevel level;
  // Child checks run first, for inserts and updates. Passing changes on to children follows, for
  // updates and deletes only.
  if (change != CursorChange::kDelete) {
    for (const LoadedRule& rule : rules.asChild)
      CheckChild(file, rule, cursor, storedChars, change, files);
  }
  if (change == CursorChange::kInsert) return;
  for (const LoadedRule& rule : rules.asParent)
    CarryOnParentChange(file, rule, cursor, storedChars, change, files);
}

void CheckExistingChildren(const DictionaryFile& file, const LoadedRule& rule) {
  // The child cursor is writable only when orphans can be moved to a fail table. No connection
  // files are passed here.
  const bool move = !rule.failTable.empty();
  const std::unique_ptr<TableCursor> children = OpenRuleCursor(file, rule.child, move, rule.name);
  const std::unique_ptr<TableCursor> parent = OpenRuleCursor(file, rule.parent, false, "");
  IndexOrder& childOrder = RuleOrder(*children, rule.childIndex, rule.name);
  IndexOrder& parentOrder = RuleOrder(*parent, rule.parentIndex, rule.name);
  // Keys are built with the child table's recorded character type.
  const CharType chars = static_cast<CharType>(RecordedCharType(file, rule.child));
  std::vector<int64_t> orphans;
  // Orphans are collected during the scan and moved after it, so the scan does not run over
  // records it is changing.
  children->ForEachRecord([&](int64_t recno, bool deleted, const unsigned char* image) {
    if (deleted || KeyFieldsEmpty(childOrder, children->Layout(), image)) return;
    const std::optional<std::string> key = ValueKey(childOrder, *children, chars, image, recno);
    if (key && !HoldsKey(parentOrder, *key)) orphans.push_back(recno);
  });
  if (orphans.empty()) return;
  // Without a fail table the check fails with the orphan count, for example "3 records of ...".
  // With one, each orphan is copied there and then deleted.
  if (!move) {
    Fail(ADS_E_RI_VIOLATION, std::to_string(orphans.size()) + " records of " +
                                 ObjectName(file, rule.child) + " have no parent in " +
                                 ObjectName(file, rule.parent));
  }
  for (int64_t recno : orphans) {
    children->GotoRecord(recno);
    CopyToFailTable(file, rule.failTable, *children);
    children->Delete();
  }
}

}  // namespace engine
