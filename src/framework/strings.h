// TStrings: an ordered list of 8-bit strings, the common type of the lines of a memo, the SQL
// text of a query, the items of a list. TStringList keeps its strings itself and adds sorting,
// a duplicates policy, case sensitivity and change notification. `Text` joins the lines, each
// followed by a line break ("\n"); setting it splits at "\r\n", "\n" or "\r".
//
// Update brackets: BeginUpdate … EndUpdate suppress change notification; a string list fires
// OnChanging when the outermost bracket opens and OnChange when it closes, so a batch of
// changes is announced once.
//
// Threading: a list is used by one thread at a time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/persistent.h"

namespace framework {

class TStream;

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStrings : public TPersistent {
 public:
  std::string ClassName() const override { return "TStrings"; }

  virtual int Count() const = 0;
  // The string at `index`; raises EListError "List index out of bounds (n)" outside the list.
  virtual std::string Get(int index) const = 0;
  // Replaces the string at `index`.
  virtual void Put(int index, const std::string& text);
  // Inserts `text` before position `index` (Count() appends).
  virtual void Insert(int index, const std::string& text) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  // Appends `text` and returns its index.
  virtual int Add(const std::string& text);
  // The index of the first string equal to `text` (case-insensitive here), or -1.
  virtual int IndexOf(std::string_view text) const;

  std::string Strings(int index) const { return Get(index); }
  std::string operator[](int index) const { return Get(index); }

  // All lines, each followed by "\n".
  std::string Text() const;
  void SetText(std::string_view text);

  // Name=value pairs: the name of line `index`, the value for `name` ("" when absent), the
  // index of the line named `name` (case-insensitive) or -1. SetValue replaces or appends the
  // pair; an empty value removes it.
  std::string Names(int index) const;
  std::string Values(std::string_view name) const;
  void SetValue(std::string_view name, std::string_view value);
  int IndexOfName(std::string_view name) const;

  void AddStrings(const TStrings& strings);
  // Same count and the same strings in the same order (case-sensitive).
  bool Equals(const TStrings& strings) const;
  std::vector<std::string> ToVector() const;

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return update_count_; }

  // Replaces the lines by the lines of a stream, at its position to its end.
  void LoadFromStream(TStream& stream);
  // Writes Text() to the stream.
  void SaveToStream(TStream& stream) const;

  // Copies the lines of another TStrings inside one update bracket.
  void Assign(const TPersistent& source) override;
  // Stores the lines as the defined property "Strings" = ( 'line' … ).
  void DefineProperties(TFiler& filer) override;

 protected:
  // Called when the outermost update bracket opens (true) and closes (false).
  virtual void SetUpdateState(bool updating);
  [[noreturn]] void ListIndexError(int index) const;

 private:
  int update_count_ = 0;
};

class TStringList : public TStrings {
 public:
  std::string ClassName() const override { return "TStringList"; }

  int Count() const override { return static_cast<int>(items_.size()); }
  std::string Get(int index) const override;
  // Refused on a sorted list (EListError "Operation not allowed on sorted list").
  void Put(int index, const std::string& text) override;
  // Refused on a sorted list as Put.
  void Insert(int index, const std::string& text) override;
  void Delete(int index) override;
  void Clear() override;
  // On a sorted list the string goes to its sorted place; an equal string already present is
  // kept once (dupIgnore, returning its index), added again (dupAccept) or refused with
  // EListError "String list does not allow duplicates" (dupError).
  int Add(const std::string& text) override;
  int IndexOf(std::string_view text) const override;

  // Binary search of a sorted list: true and the index when found, else false and the index
  // where `text` would go.
  bool Find(std::string_view text, int& index) const;
  void Sort();

  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
  bool CaseSensitive() const { return case_sensitive_; }
  void SetCaseSensitive(bool case_sensitive);

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  void SetUpdateState(bool updating) override;
  void Changed();
  void Changing();
  int CompareStrings(std::string_view a, std::string_view b) const;

 private:
  void InsertItem(int index, const std::string& text);

  std::vector<std::string> items_;
  bool sorted_ = false;
  bool case_sensitive_ = false;
  TDuplicates duplicates_ = dupIgnore;
};

}  // namespace framework
