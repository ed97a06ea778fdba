/*
 * Implements the list-independent half of TStrings over the virtual Count, Get, Insert, Delete and
 * Clear, and TStringList's storage in a vector with optional sorted order. Multi-step operations
 * (Put, SetText, AddStrings, Assign, reading the Strings property) run inside BeginUpdate …
 * EndUpdate. They close the bracket again before rethrowing, so a failure never leaves the update
 * count raised. TStringList reports single changes through Changing and Changed only while no
 * bracket is open; an open bracket defers everything to one OnChanging and one OnChange from
 * SetUpdateState.
 */
#include "framework/strings.h"

#include <algorithm>

#include "framework/exception.h"
#include "framework/messages.h"
#include "framework/published_properties.h"
#include "framework/stream.h"
#include "framework/text.h"

namespace framework {

void TStrings::Put(int index, const std::string& text) {
  // Delete followed by Insert would announce two changes; the bracket makes them one.
  BeginUpdate();
  try {
    Delete(index);
    Insert(index, text);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

int TStrings::Add(const std::string& text) {
  const int index = Count();
  Insert(index, text);
  return index;
}

int TStrings::IndexOf(std::string_view text) const {
  for (int i = 0; i < Count(); ++i) {
    // SameText makes this search case-insensitive; TStringList overrides it to follow its own case
    // setting.
    if (SameText(Get(i), text)) return i;
  }
  return -1;
}

std::string TStrings::Text() const {
  std::string text;
  for (int i = 0; i < Count(); ++i) {
    text += Get(i);
    text += '\n';
  }
  return text;
}

void TStrings::SetText(std::string_view text) {
  BeginUpdate();
  try {
    Clear();
    std::size_t start = 0;
    // Each line ends at "\r\n", "\r" or "\n", and a final break adds no empty line. So "a\nb\n"
    // and "a\nb" both give two lines, and Text() reads back its own result. Empty text leaves the
    // list empty.
    while (start < text.size()) {
      std::size_t end = start;
      while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
      Add(std::string(text.substr(start, end - start)));
      // "\r\n" is consumed as one break, while "\n\r" counts as two.
      if (end < text.size() && text[end] == '\r') {
        ++end;
        if (end < text.size() && text[end] == '\n') ++end;
      } else if (end < text.size()) {
        ++end;
      }
      start = end;
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

std::string TStrings::Names(int index) const {
  const std::string line = Get(index);
  const std::size_t pos = line.find('=');
  // A line without "=" has an empty name and is never found by IndexOfName.
  return pos == std::string::npos ? "" : line.substr(0, pos);
}

int TStrings::IndexOfName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string line = Get(i);
    const std::size_t pos = line.find('=');
    if (pos != std::string::npos && SameText(std::string_view(line).substr(0, pos), name)) {
      return i;
    }
  }
  return -1;
}

std::string TStrings::Values(std::string_view name) const {
  const int index = IndexOfName(name);
  if (index < 0) return "";
  const std::string line = Get(index);
  // The value is everything after the first "=", so "a=b=c" has value "b=c".
  return line.substr(line.find('=') + 1);
}

void TStrings::SetValue(std::string_view name, std::string_view value) {
  const int index = IndexOfName(name);
  // An empty value removes the pair; an absent name with an empty value changes nothing.
  if (value.empty()) {
    if (index >= 0) Delete(index);
    return;
  }
  const std::string line = std::string(name) + "=" + std::string(value);
  if (index >= 0) {
    // On a sorted TStringList this reaches its Put, which raises EListError.
    Put(index, line);
  } else {
    Add(line);
  }
}

void TStrings::AddStrings(const TStrings& strings) {
  BeginUpdate();
  try {
    for (int i = 0; i < strings.Count(); ++i)
      Add(strings.Get(i));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

bool TStrings::Equals(const TStrings& strings) const {
  if (Count() != strings.Count()) return false;
  for (int i = 0; i < Count(); ++i) {
    if (Get(i) != strings.Get(i)) return false;
  }
  return true;
}

std::vector<std::string> TStrings::ToVector() const {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(Count()));
  for (int i = 0; i < Count(); ++i)
    lines.push_back(Get(i));
  return lines;
}

void TStrings::BeginUpdate() {
  // Only the outermost BeginUpdate calls SetUpdateState, before the count rises, and only the
  // matching EndUpdate calls it again. An EndUpdate without a BeginUpdate does nothing.
  if (update_count_ == 0) SetUpdateState(true);
  ++update_count_;
}

void TStrings::EndUpdate() {
  if (update_count_ == 0) return;
  --update_count_;
  if (update_count_ == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

void TStrings::ListIndexError(int index) const {
  throw EListError(Format(messages::kListIndexError, {IntToStr(index)}));
}

void TStrings::LoadFromStream(TStream& stream) {
  // Reads from the current position to the end; ReadBuffer raises EReadError if fewer bytes
  // arrive.
  std::string text(static_cast<std::size_t>(stream.Size() - stream.Position()), '\0');
  stream.ReadBuffer(text.data(), static_cast<std::int64_t>(text.size()));
  SetText(text);
}

void TStrings::SaveToStream(TStream& stream) const {
  const std::string text = Text();
  stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

void TStrings::Assign(const TPersistent& source) {
  const auto* strings = dynamic_cast<const TStrings*>(&source);
  if (strings == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // Assigning a list to itself would Clear the source before copying, so it returns at once.
  if (strings == this) return;
  BeginUpdate();
  try {
    Clear();
    AddStrings(*strings);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::DefineProperties(TFiler& filer) {
  filer.DefineProperty(
      "Strings",
      [this](const TFormValue& value) {
        // A value that is not a list, or a line that is not a string, raises EReadError; lines
        // added before a bad item stay in the list.
        if (value.kind != TFormValue::Kind::List) {
          throw EReadError(std::string(messages::kInvalidPropertyValue));
        }
        BeginUpdate();
        try {
          Clear();
          for (const TFormValue& line : value.list) {
            if (line.kind != TFormValue::Kind::String) {
              throw EReadError(std::string(messages::kInvalidPropertyValue));
            }
            Add(line.text);
          }
        } catch (...) {
          EndUpdate();
          throw;
        }
        EndUpdate();
      },
      [this] {
        std::vector<TFormValue> lines;
        for (int i = 0; i < Count(); ++i)
          lines.push_back(TFormValue::FromString(Get(i)));
        return TFormValue::FromList(std::move(lines));
      },
      Count() > 0);
}

std::string TStringList::Get(int index) const {
  if (index < 0 || index >= Count()) ListIndexError(index);
  return items_[static_cast<std::size_t>(index)];
}

void TStringList::Put(int index, const std::string& text) {
  // The sorted check comes first, so a sorted list refuses even a valid index.
  if (sorted_) throw EListError(std::string(messages::kSortedListError));
  if (index < 0 || index >= Count()) ListIndexError(index);
  Changing();
  items_[static_cast<std::size_t>(index)] = text;
  Changed();
}

void TStringList::Insert(int index, const std::string& text) {
  if (sorted_) throw EListError(std::string(messages::kSortedListError));
  if (index < 0 || index > Count()) ListIndexError(index);
  InsertItem(index, text);
}

void TStringList::InsertItem(int index, const std::string& text) {
  Changing();
  items_.insert(items_.begin() + index, text);
  Changed();
}

void TStringList::Delete(int index) {
  if (index < 0 || index >= Count()) ListIndexError(index);
  Changing();
  items_.erase(items_.begin() + index);
  Changed();
}

void TStringList::Clear() {
  // An already empty list sends no notifications.
  if (items_.empty()) return;
  Changing();
  items_.clear();
  Changed();
}

int TStringList::Add(const std::string& text) {
  if (!sorted_) {
    const int index = Count();
    InsertItem(index, text);
    return index;
  }
  int index = 0;
  // Find leaves `index` at the sorted place, which is where the new string is inserted even when
  // an equal one exists (dupAccept).
  if (Find(text, index)) {
    switch (duplicates_) {
      case dupIgnore:
        return index;
      case dupError:
        throw EListError(std::string(messages::kDuplicateString));
      case dupAccept:
        break;
    }
  }
  InsertItem(index, text);
  return index;
}

int TStringList::IndexOf(std::string_view text) const {
  if (sorted_) {
    int index = 0;
    return Find(text, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i) {
    if (CompareStrings(items_[static_cast<std::size_t>(i)], text) == 0) return i;
  }
  return -1;
}

bool TStringList::Find(std::string_view text, int& index) const {
  int low = 0;
  int high = Count() - 1;
  bool found = false;
  // This is a binary search, except on an equal entry. With dupAccept it keeps looking left and
  // ends at the first of the equal strings ([a, b, b, c] with "b" gives 1). With any other policy
  // it stops at the equal entry it hit.
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int order = CompareStrings(items_[static_cast<std::size_t>(middle)], text);
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (order == 0) {
        found = true;
        if (duplicates_ != dupAccept) low = middle;
      }
    }
  }
  // When nothing equal exists, low is the insertion point: "bb" in [a, b, c] gives 2.
  index = low;
  return found;
}

void TStringList::Sort() {
  Changing();
  // stable_sort keeps equal strings in their previous relative order.
  std::stable_sort(items_.begin(), items_.end(),
                   [this](const auto& a, const auto& b) { return CompareStrings(a, b) < 0; });
  Changed();
}

void TStringList::SetSorted(bool sorted) {
  if (sorted_ == sorted) return;
  // The list is sorted before the flag is set; turning sorting off leaves the current order.
  if (sorted) Sort();
  sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool case_sensitive) {
  if (case_sensitive_ == case_sensitive) return;
  case_sensitive_ = case_sensitive;
  // A sorted list is sorted again because the new comparison can change the order.
  if (sorted_) Sort();
}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const {
  // CompareText folds only ASCII letters.
  if (!case_sensitive_) return CompareText(a, b);
  const int order = a.compare(b);
  // The result is normalised to -1, 0 or 1.
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

void TStringList::SetUpdateState(bool updating) {
  if (updating) {
    if (OnChanging) OnChanging(*this);
  } else {
    if (OnChange) OnChange(*this);
  }
}

void TStringList::Changed() {
  // Inside an update bracket single changes stay silent; SetUpdateState announces them once when
  // the bracket closes.
  if (UpdateCount() == 0 && OnChange) OnChange(*this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(*this);
}

}  // namespace framework
