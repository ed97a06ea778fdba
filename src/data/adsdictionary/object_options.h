// The enumerations and option sets of the dictionary's other objects (links, triggers,
// publications, articles, subscriptions) as the dictionary component's callers give them, and
// their conversion to the engine's codes.
//
// Threading: pure functions over values.
#pragma once

#include <cstdint>

#include "framework/set_of.h"

namespace data {

enum TAdsLinkOption {
  loAdsForAllUsers,      // bit 1: every user may use the link
  loAdsUseCurrentLogin,  // bit 2: log in there as the connected user
  loAdsFixedPath         // bit 4: the path is not relative to this dictionary
};
using TAdsLinkOptions = framework::SetOf<TAdsLinkOption>;

enum TAdsTriggerEventType { teAdsInsert, teAdsUpdate, teAdsDelete };

enum TAdsTriggerType { trAdsBefore, trAdsInsteadOf, trAdsAfter, trAdsConflict };

enum TAdsTriggerContainerType { tcAdsSQLScript, tcAdsSharedLibrary, tcAdsComponentObject };

// The first two members take away what a trigger is given: the memo and blob values of the old
// and new rows, and the rows themselves (without which their memo and blob values cannot be
// given either).
enum TAdsTriggerOption {
  toAdsNoMemosOrBlobs,  // clears bit 2
  toAdsNoValues,        // clears bits 1 and 2
  toAdsOwnTransaction   // bit 4
};
using TAdsTriggerOptions = framework::SetOf<TAdsTriggerOption>;

// The engine offers no publication options; the set keeps CreatePublication's shape and is
// always empty.
enum class TAdsPublicationOption : uint8_t {};
using TAdsPublicationOptions = framework::SetOf<TAdsPublicationOption>;

enum TAdsArticleOption {
  aoAdsIncludeNewColumns,  // bit 1
  aoAdsChangedColumnsOnly  // bit 2
};
using TAdsArticleOptions = framework::SetOf<TAdsArticleOption>;

enum TAdsSubscriptionOption {
  soAdsEnabled,    // bit 1
  soAdsCompress,   // bit 2
  soAdsEncrypt,    // bit 4
  soAdsSkipFailed  // bit 8
};
using TAdsSubscriptionOptions = framework::SetOf<TAdsSubscriptionOption>;

// Members 0, 1 and 2 as bits 1, 2 and 4 (the empty set gives 0).
uint32_t CreateLinkOptions(TAdsLinkOptions options);

// Bit 1 always, then members 1 and 2 as bits 2 and 4; member 0 is not looked at.
uint32_t ModifyLinkOptions(TAdsLinkOptions options);

// Insert 1, update 2, delete 3.
uint32_t EngineTriggerEvent(TAdsTriggerEventType event);

// Before 1, instead of 2, after 4, conflict 8.
uint32_t EngineTriggerType(TAdsTriggerType type);

// SQL script 1, shared library 2, component object 3.
uint32_t EngineTriggerContainer(TAdsTriggerContainerType container);

// Neither of members 0 and 1 gives 3, member 0 alone 1, member 1 alone or both 0; member 2
// adds 4.
uint32_t EngineTriggerOptions(TAdsTriggerOptions options);

// Always 0 (see TAdsPublicationOption).
uint32_t EnginePublicationOptions(TAdsPublicationOptions options);

// Members 0 and 1 as bits 1 and 2.
uint32_t EngineArticleOptions(TAdsArticleOptions options);

// Members 0 to 3 as bits 1, 2, 4 and 8.
uint32_t EngineSubscriptionOptions(TAdsSubscriptionOptions options);

}  // namespace data
