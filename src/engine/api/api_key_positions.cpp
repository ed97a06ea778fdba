// Entry points for key numbers and relative key positions of index handles.
#include <string>

#include "client_engine.h"
#include "engine/api/api_arguments.h"
#include "engine/api/cursor_arguments.h"
#include "engine/api/index_arguments.h"
#include "engine/core/engine_error.h"
#include "engine/index/cursor_indexes.h"
#include "engine/index/key_position.h"

using engine::Fail;
using engine::FindOrder;
using engine::OrderArgument;
using engine::RequireArgument;
using engine::RunCursorCall;

namespace {

// ADS_FRESH_COUNT is stripped first, then the rest must lie between ADS_RESPECT_FILTERS and
// ADS_RESPECT_SCOPES; the error quotes the option as the caller passed it.
uint16_t CountOption(uint16_t option) {
  const uint16_t base = option & ~static_cast<uint16_t>(ADS_FRESH_COUNT);
  if (base < ADS_RESPECT_FILTERS || base > ADS_RESPECT_SCOPES) {
    Fail(ADS_E_INVALID_ARGUMENT, "filter option " + std::to_string(option));
  }
  return base;
}

// The index of a key-position call; ADS_E_NO_KEY_POSITION for a cursor handle.
engine::IndexOrder& KeyedOrder(const OrderArgument& order) {
  // A cursor handle gives a null index, meaning record-number order, which has no key positions.
  if (order.index == nullptr) {
    Fail(ADS_E_NO_KEY_POSITION, "record-number order of table " + order.cursor.Name());
  }
  return *order.index;
}

}  // namespace

extern "C" {

uint32_t AdsGetKeyNum(AdsHandle index, uint16_t filterOption, uint32_t* keyNumber) {
  return RunCursorCall([&] {
    const OrderArgument order = FindOrder(index);
    RequireArgument(keyNumber, "key number output");
    const uint16_t option = CountOption(filterOption);
    // For a cursor handle the place of the current record is counted, honoring filters only when
    // the option is ADS_RESPECT_FILTERS.
    if (order.index == nullptr) {
      *keyNumber =
          static_cast<uint32_t>(option == ADS_RESPECT_FILTERS ? order.cursor.PlaceOfCurrent(true)
                                                              : order.cursor.PlaceOfCurrent(false));
      return;
    }
    *keyNumber = static_cast<uint32_t>(engine::KeyNumber(order.cursor, *order.index, option));
  });
}

uint32_t AdsGetRelKeyPos(AdsHandle index, double* position) {
  return RunCursorCall([&] {
    const OrderArgument order = FindOrder(index);
    RequireArgument(position, "position output");
    const std::optional<double> place =
        engine::RelativeKeyPosition(order.cursor, KeyedOrder(order));
    // KeyedOrder has already rejected a null index, so order.index can be dereferenced here; an
    // empty place means the index holds no keys.
    if (!place) Fail(ADS_E_NO_KEY_POSITION, "the index " + order.index->Tag().Name() + " is empty");
    *position = *place;
  });
}

uint32_t AdsSetRelKeyPos(AdsHandle index, double position) {
  return RunCursorCall([&] {
    const OrderArgument order = FindOrder(index);
    engine::IndexOrder& keyed = KeyedOrder(order);
    if (!engine::GotoRelativeKeyPosition(order.cursor, keyed, position)) {
      Fail(ADS_E_NO_KEY_POSITION, "the index " + keyed.Tag().Name() + " is empty");
    }
    // Noted only after a successful move, so an empty tag name passed to AdsGetIndexHandle
    // afterwards returns this index.
    order.cursor.Indexes().NotePositionedBy(&keyed);
  });
}

}  // extern "C"
