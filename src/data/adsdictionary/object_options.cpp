/*
 * Turns the option sets and enumerations of links, triggers, publications, articles and
 * subscriptions into engine codes. Sets whose members follow their bits go through BitsInOrder,
 * and enumerations are offset or shifted. Trigger options are inverted because their first members
 * take things away.
 */
#include "data/adsdictionary/object_options.h"

#include "client_engine.h"

namespace data {

namespace {

// Member k as bit 2^k, for the sets of `count` members that follow their bits in order.
template <unsigned count, class E>
uint32_t BitsInOrder(framework::SetOf<E> options) {
  // Bits at or above `count` are dropped. For example, with count 3 a mask of 0b1011 gives 0b011,
  // which is 3.
  return static_cast<uint32_t>(options.Mask() & ((uint64_t{1} << count) - 1));
}

}  // namespace

uint32_t CreateLinkOptions(TAdsLinkOptions options) {
  return BitsInOrder<3>(options);
}

uint32_t ModifyLinkOptions(TAdsLinkOptions options) {
  // Member 0 is removed before the shift and ADS_LINK_FOR_ALL_USERS is added whatever the set
  // holds.
  return ADS_LINK_FOR_ALL_USERS | BitsInOrder<3>(options - TAdsLinkOptions{loAdsForAllUsers});
}

uint32_t EngineTriggerEvent(TAdsTriggerEventType event) {
  return static_cast<uint32_t>(event) + 1;
}

uint32_t EngineTriggerType(TAdsTriggerType type) {
  return uint32_t{1} << static_cast<unsigned>(type);
}

uint32_t EngineTriggerContainer(TAdsTriggerContainerType container) {
  return static_cast<uint32_t>(container) + 1;
}

uint32_t EngineTriggerOptions(TAdsTriggerOptions options) {
  uint32_t bits = 0;
  if (!options.Contains(toAdsNoValues)) {
    bits |= ADS_TRIGGER_PASS_VALUES;
    // Blobs are passed only inside the branch that passes values, since without rows there are no
    // blob values to give.
    if (!options.Contains(toAdsNoMemosOrBlobs)) bits |= ADS_TRIGGER_PASS_BLOBS;
  }
  if (options.Contains(toAdsOwnTransaction)) bits |= ADS_TRIGGER_OWN_TRANSACTION;
  return bits;
}

uint32_t EnginePublicationOptions(TAdsPublicationOptions) {
  return 0;
}

uint32_t EngineArticleOptions(TAdsArticleOptions options) {
  return BitsInOrder<2>(options);
}

uint32_t EngineSubscriptionOptions(TAdsSubscriptionOptions options) {
  return BitsInOrder<4>(options);
}

}  // namespace data
