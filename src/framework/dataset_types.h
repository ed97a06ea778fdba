// The enumerations and small types of datasets: states, data events, fetch modes and
// results, bookmark flags, resync and locate options, record buffers and bookmarks.
//
// Threading: constants and plain values.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/set_of.h"

namespace framework {

enum TDataSetState {
  dsInactive,
  dsBrowse,
  dsEdit,
  dsInsert,
  dsSetKey,
  dsCalcFields,
  dsFilter,
  dsNewValue,
  dsOldValue,
  dsCurValue,
  dsBlockRead,
  dsInternalCalc,
  dsOpening
};

enum TDataEvent {
  deFieldChange,
  deRecordChange,
  deDataSetChange,
  deDataSetScroll,
  deLayoutChange,
  deUpdateRecord,
  deUpdateState,
  deCheckBrowseMode,
  dePropertyChange,
  deFieldListChange,
  deFocusControl,
  deParentScroll,
  deConnectChange,
  deReconcileError,
  deDisabledStateChange
};

enum TGetMode { gmCurrent, gmNext, gmPrior };
enum TGetResult { grOK, grBOF, grEOF, grError };
// Stored in every record buffer by the descendant: where the buffer's record stands.
enum TBookmarkFlag { bfCurrent, bfBOF, bfEOF, bfInserted };

enum TResyncModeFlag { rmExact, rmCenter };
using TResyncMode = SetOf<TResyncModeFlag>;

enum TDataAction { daFail, daAbort, daRetry };

enum TLocateOption { loCaseInsensitive, loPartialKey };
using TLocateOptions = SetOf<TLocateOption>;

enum TFilterOption { foCaseInsensitive, foNoPartialCompare };
using TFilterOptions = SetOf<TFilterOption>;

// A record buffer: memory laid out by the descendant (record image, calculated area, its
// own record information).
using TRecordBuffer = std::uint8_t*;
// A bookmark: BookmarkSize() bytes that the descendant understands; empty means none.
using TBookmark = std::vector<std::uint8_t>;

inline bool IsEditState(TDataSetState state) {
  return state == dsEdit || state == dsInsert;
}

}  // namespace framework
