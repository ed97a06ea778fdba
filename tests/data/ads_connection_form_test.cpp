/*
 * Checks that a TAdsConnection read from or written to form text keeps its stored state. A form
 * read with IsConnected = True connects once reading ends, and it raises the engine's error when
 * the folder is missing. When written, IsConnected appears only while StoreConnected holds. SetUp
 * registers the data component classes so that the reader can create TAdsConnection by its class
 * name.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/adscnnct/ads_connection.h"
#include "data/adsdata/ads_database_error.h"
#include "data/component_classes.h"
#include "framework/form_reader.h"
#include "framework/form_writer.h"
#include "temp_folder.h"

namespace {

using data::TAdsConnection;

class ConnectionForm : public testing::Test {
 protected:
  void SetUp() override {
    data::RegisterDataComponentClasses();
    form_.SetName("Form1");
  }

  TAdsConnection* Read(const std::string& properties) {
    // `properties` must be indented and end each line with a newline, since it is spliced between
    // the object and end lines of Conn1.
    framework::ReadComponentText(
        "object Form1: TComponent\n  object Conn1: TAdsConnection\n" + properties + "  end\nend\n",
        form_);
    return dynamic_cast<TAdsConnection*>(form_.FindComponent("Conn1"));
  }

  static std::string Quoted(const std::string& text) { return "'" + text + "'"; }

  testsupport::TempFolder folder_;
  // Declared after folder_, so it is destroyed first, while the folder still exists.
  framework::TComponent form_{nullptr};
};

TEST_F(ConnectionForm, StoredConnectedStateConnectsOnceTheFormIsRead) {
  TAdsConnection* connection = Read("    ConnectPath = " + Quoted(folder_.Path()) +
                                    "\n    IsConnected = True\n    LoginPrompt = False\n"
                                    "    AdsServerTypes = [stADS_LOCAL, stADS_REMOTE]\n");
  ASSERT_NE(connection, nullptr);
  EXPECT_TRUE(connection->IsConnected());
  EXPECT_FALSE(connection->LoginPrompt());
  EXPECT_TRUE(connection->AdsServerTypes().Contains(data::stADS_REMOTE));
}

TEST_F(ConnectionForm, StoredConnectionFailureAtRunTimeIsRaised) {
  EXPECT_THROW(
      Read("    ConnectPath = " + Quoted(folder_.Join("missing")) + "\n    IsConnected = True\n"),
      data::EADSDatabaseError);
}

TEST_F(ConnectionForm, IsConnectedIsWrittenOnlyWhenStoreConnectedAsks) {
  auto* connection = new TAdsConnection(&form_);
  connection->SetName("Conn1");
  connection->SetConnectPath(folder_.Path());
  connection->SetCompression(data::ccAdsCompressAlways);
  connection->Connect();
  // StoreConnected has not been changed yet, so a connected connection writes IsConnected = True.
  const std::string stored = framework::WriteComponentText(form_);
  EXPECT_NE(stored.find("IsConnected = True"), std::string::npos) << stored;
  EXPECT_NE(stored.find("Compression = ccAdsCompressAlways"), std::string::npos) << stored;
  connection->SetStoreConnected(false);
  const std::string unstored = framework::WriteComponentText(form_);
  EXPECT_EQ(unstored.find("IsConnected"), std::string::npos) << unstored;
  EXPECT_NE(unstored.find("StoreConnected = False"), std::string::npos) << unstored;
}

}  // namespace
