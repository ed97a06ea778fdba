/*
 * Tests the dynamic connection list. A folder connected once is found again by its path in any
 * letter case without a new engine connect. A refused connect raises EADSDatabaseError and leaves
 * no entry, and destroying the list closes its connections.
 */
#include "data/adscnnct/dynamic_connections.h"

#include <gtest/gtest.h>

#include "data/adsdata/ads_database_error.h"
#include "engine_call_log.h"
#include "framework/text.h"
#include "temp_folder.h"

namespace {

using testsupport::EngineCallLog;

TEST(DynamicConnections, PathInAnyLetterCaseReusesTheHandle) {
  testsupport::TempFolder folder;
  data::TDynamicConnList list;
  EXPECT_EQ(list.FindConnection(folder.Path()), 0u);
  const AdsHandle handle = list.AddConnection(folder.Path());
  ASSERT_NE(handle, 0u);
  // Cleared here so the check below sees only what the lookup itself calls.
  EngineCallLog::Clear();
  EXPECT_EQ(list.FindConnection(framework::UpperCase(folder.Path())), handle);
  EXPECT_TRUE(EngineCallLog::CallsOf("AdsConnect60").empty());
}

TEST(DynamicConnections, EngineRefusalIsRaisedAndNothingIsKept) {
  testsupport::TempFolder folder;
  data::TDynamicConnList list;
  EXPECT_THROW(list.AddConnection(folder.Join("missing")), data::EADSDatabaseError);
  EXPECT_EQ(list.FindConnection(folder.Join("missing")), 0u);
}

TEST(DynamicConnections, ListClosesItsConnectionsWhenItGoes) {
  testsupport::TempFolder folder;
  AdsHandle handle = 0;
  {
    data::TDynamicConnList list;
    handle = list.AddConnection(folder.Path());
  }
  uint16_t kind = 0;
  // The engine no longer knows the handle once the list that opened it is gone.
  EXPECT_EQ(AdsGetHandleType(handle, &kind), ADS_E_INVALID_HANDLE);
}

}  // namespace
