// Calculated and lookup fields, filtering and searching in TDataSet.
#include "framework/dataset.h"
#include "framework/messages.h"
#include "framework/text.h"

namespace framework {

// Switches to dsCalcFields with calc_buffer_ on the given buffer, clears the calculated area,
// fills the lookup fields, then runs OnCalcFields so the handler can read lookup values already
// set. The buffer and state are restored on both the normal and the exception path.
void TDataSet::CalculateFields(TRecordBuffer buffer) {
  if (calc_fields_size_ == 0) return;
  const TDataSetState saved_state = SetTempState(dsCalcFields);
  const TRecordBuffer saved_buffer = calc_buffer_;
  calc_buffer_ = buffer;
  try {
    ClearCalculatedArea(buffer);
    for (TField* field : fields_) {
      if (field->FieldKind() == fkLookup) CalculateLookupValue(*field);
    }
    if (OnCalcFields) OnCalcFields(*this);
  } catch (...) {
    calc_buffer_ = saved_buffer;
    RestoreState(saved_state);
    throw;
  }
  calc_buffer_ = saved_buffer;
  RestoreState(saved_state);
}

void TDataSet::CalculateLookupValue(TField& field) {
  TDataSet* lookup = field.LookupDataSet();
  if (lookup == nullptr || !lookup->Active()) return;
  const std::vector<TField*> keys = GetFieldList(field.KeyFields());
  std::vector<Variant> values;
  for (const TField* key : keys) {
    // A null key field skips the lookup, which leaves the field as cleared.
    if (key->IsNull()) return;
    values.push_back(key->AsVariant());
  }
  // One key is passed as a plain value and several as an array, which are the shapes RecordMatches
  // accepts.
  const Variant key_values = values.size() == 1 ? values[0] : Variant(std::move(values));
  const Variant result =
      lookup->Lookup(field.LookupKeyFields(), key_values, field.LookupResultField());
  // A clear result, such as the Null that Lookup returns when nothing matches, leaves the field
  // untouched.
  if (!result.IsClear()) field.SetAsVariant(result);
}

void TDataSet::SetFilter(const std::string& text) {
  filter_text_ = text;
}

void TDataSet::SetFiltered(bool filtered) {
  filtered_ = filtered;
}

void TDataSet::SetFilterOptions(TFilterOptions options) {
  filter_options_ = options;
}

bool TDataSet::AcceptsRecord(TRecordBuffer buffer) {
  // Without a handler every record is accepted. A handler may set accept to false while
  // filter_buffer_ points at the candidate record.
  if (!OnFilterRecord) return true;
  const TDataSetState saved_state = SetTempState(dsFilter);
  const TRecordBuffer saved_buffer = filter_buffer_;
  filter_buffer_ = buffer;
  bool accept = true;
  try {
    OnFilterRecord(*this, accept);
  } catch (...) {
    filter_buffer_ = saved_buffer;
    RestoreState(saved_state);
    throw;
  }
  filter_buffer_ = saved_buffer;
  RestoreState(saved_state);
  return accept;
}

bool TDataSet::ScanRecords(bool restart, bool forward, const std::function<bool()>& accept) {
  // The buffer just past the buffer_count_ counted ones serves as scratch space for each fetched
  // record, so the records on view are not overwritten.
  const TRecordBuffer spare = buffers_[static_cast<std::size_t>(buffer_count_)];
  if (restart) {
    if (forward) {
      MoveBeforeFirst();
    } else {
      MoveAfterLast();
    }
  } else {
    // Without a restart, the scan starts from the current record.
    UpdateCursorPos();
  }
  CursorPosChanged();
  const TDataSetState saved_state = SetTempState(dsFilter);
  const TRecordBuffer saved_buffer = filter_buffer_;
  filter_buffer_ = spare;
  bool taken = false;
  try {
    // Stops at the first record the callback accepts, or as soon as a fetch no longer returns
    // grOK, as at either end.
    while (!taken && FetchRecord(spare, forward ? gmNext : gmPrior) == grOK)
      taken = accept();
  } catch (...) {
    filter_buffer_ = saved_buffer;
    RestoreState(saved_state);
    throw;
  }
  filter_buffer_ = saved_buffer;
  RestoreState(saved_state);
  return taken;
}

bool TDataSet::RecordMatches(const std::vector<TField*>& fields, const Variant& values,
                             TLocateOptions options) const {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // A single field takes values whole unless values is an array. Otherwise items go by position,
    // and at() throws when there are fewer items than fields.
    const Variant& wanted = fields.size() == 1 && !values.IsArray() ? values : values.Items().at(i);
    const TField& field = *fields[i];
    // A clear wanted value and a null field match only each other.
    if (wanted.IsClear() || field.IsNull()) {
      if (!(wanted.IsClear() && field.IsNull())) return false;
      continue;
    }
    const bool text = field.DataType() == ftString || field.DataType() == ftFixedChar ||
                      field.DataType() == ftMemo || wanted.Type() == VarType::String;
    if (!text) {
      if (!(field.AsVariant() == wanted)) return false;
      continue;
    }
    std::string have = field.AsString();
    std::string want = wanted.AsString();
    // loPartialKey cuts the field text to the wanted length, so "abcdef" matches "abc".
    if (options.Contains(loPartialKey) && have.size() > want.size()) have.resize(want.size());
    const bool equal = options.Contains(loCaseInsensitive) ? SameText(have, want) : have == want;
    if (!equal) return false;
  }
  return true;
}

bool TDataSet::Locate(std::string_view key_fields, const Variant& key_values,
                      TLocateOptions options) {
  CheckBrowseMode();
  const std::vector<TField*> fields = GetFieldList(key_fields);
  DoBeforeScroll();
  const bool found =
      ScanRecords(true, true, [&] { return RecordMatches(fields, key_values, options); });
  // DoBeforeScroll has already fired. Only a hit resyncs around the record and fires
  // DoAfterScroll.
  if (!found) return false;
  Resync({rmExact, rmCenter});
  DoAfterScroll();
  return true;
}

Variant TDataSet::Lookup(std::string_view key_fields, const Variant& key_values,
                         std::string_view result_fields) {
  CheckBrowseMode();
  const std::vector<TField*> fields = GetFieldList(key_fields);
  Variant result = Variant::Null();
  // Matching here is exact and case-sensitive. The first match supplies the result_fields values,
  // and Null remains when none matches.
  ScanRecords(true, true, [&] {
    if (!RecordMatches(fields, key_values, {})) return false;
    result = FieldValues(result_fields);
    return true;
  });
  CursorPosChanged();
  return result;
}

bool TDataSet::FindInDirection(bool restart, bool forward) {
  CheckBrowseMode();
  DoBeforeScroll();
  // found_ keeps the outcome. The callback filters the scratch buffer that ScanRecords placed in
  // filter_buffer_.
  found_ = ScanRecords(restart, forward, [this] { return AcceptsRecord(filter_buffer_); });
  if (!found_) {
    CursorPosChanged();
    return false;
  }
  Resync({rmExact, rmCenter});
  DoAfterScroll();
  return true;
}

}  // namespace framework
