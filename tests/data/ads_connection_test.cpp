/*
 * Tests of TAdsConnection against the client engine, whose calls EngineCallLog records so that a
 * test can inspect the arguments of the last AdsConnect60. The fixture builds a connection owned
 * by form_ and clears the log before each test. JournalEvents and the BoundDataSetDouble doubles
 * both write to journal_, whose order shows how events, data-set closes, releases and
 * default-index reads interleave. ConnectionAlias adds an ads.ini in a folder of its own, named
 * through the adsini_path environment variable.
 */
#include "data/adscnnct/ads_connection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bound_dataset_double.h"
#include "client_engine.h"
#include "data/adscnnct/ads_error.h"
#include "data/adscnnct/connection_registry.h"
#include "data/adsdata/ads_database_error.h"
#include "data/adsstrng/messages.h"
#include "engine_call_log.h"
#include "framework/login_dialog.h"
#include "platform/threads.h"
#include "scoped_process_state.h"
#include "temp_folder.h"

namespace {

using data::AdsConnectionError;
using data::TAdsConnection;
using datatest::BoundDataSetDouble;
using testsupport::EngineCallLog;

class Connection : public testing::Test {
 protected:
  void SetUp() override {
    form_.SetName("Form1");
    connection_->SetName("Conn1");
    // The call log is static, so calls from earlier tests would count without this.
    EngineCallLog::Clear();
  }

  // Records each event of the connection into the journal.
  void JournalEvents() {
    // Each handler keeps its label pointer; the labels are string literals and so outlive every
    // connection.
    auto note = [this](const char* what) {
      return [this, what](framework::TPersistent&) { journal_.push_back(what); };
    };
    connection_->BeforeConnect = note("BeforeConnect");
    connection_->AfterConnect = note("AfterConnect");
    connection_->OnConnect = note("OnConnect");
    connection_->BeforeDisconnect = note("BeforeDisconnect");
    connection_->AfterDisconnect = note("AfterDisconnect");
    connection_->OnDisconnect = note("OnDisconnect");
  }

  // The arguments of the last AdsConnect60 the component made.
  std::vector<std::string> LastConnectArguments() {
    // As the tests below read them, argument 0 is the connect string, 1 the server-type mask, 2
    // the user, 3 the password and 4 the options word.
    const auto calls = EngineCallLog::CallsOf("AdsConnect60");
    if (calls.empty()) return {};
    return calls.back().arguments;
  }

  testsupport::TempFolder folder_;
  std::vector<std::string> journal_;  // outlives the components that write to it
  framework::TComponent form_{nullptr};
  // Constructed after form_, which it names as its owner, because members initialise in
  // declaration order.
  TAdsConnection* connection_ = new TAdsConnection(&form_);
};

TEST_F(Connection, ConnectsToAFolderAndDisconnectsWithEventsInOrder) {
  JournalEvents();
  connection_->SetConnectPath(folder_.Path());
  connection_->SetIsConnected(true);
  EXPECT_TRUE(connection_->IsConnected());
  EXPECT_NE(connection_->ConnectionHandle(), 0u);
  // A folder path connects to the local server, reported as "Local"; once disconnected the type is
  // empty.
  EXPECT_EQ(connection_->GetConnectionType(), "Local");
  connection_->SetIsConnected(false);
  EXPECT_FALSE(connection_->IsConnected());
  EXPECT_EQ(connection_->ConnectionHandle(), 0u);
  EXPECT_EQ(connection_->GetConnectionType(), "");
  EXPECT_EQ(journal_,
            (std::vector<std::string>{"BeforeConnect", "AfterConnect", "OnConnect",
                                      "BeforeDisconnect", "AfterDisconnect", "OnDisconnect"}));
}

// Only Connect reaches the engine: each SetIsConnected matches the state already held and makes no
// call.
TEST_F(Connection, SettingTheCurrentStateDoesNothing) {
  connection_->SetIsConnected(false);
  connection_->SetConnectPath(folder_.Path());
  connection_->Connect();
  connection_->SetIsConnected(true);
  EXPECT_EQ(EngineCallLog::CallsOf("AdsConnect60").size(), 1u);
}

TEST_F(Connection, MissingConnectStringIsRefusedAfterBeforeConnect) {
  JournalEvents();
  try {
    connection_->Connect();
    FAIL() << "connected without a path";
  } catch (const AdsConnectionError& error) {
    EXPECT_EQ(error.Message(),
              "Must specify connection string before getting a server connection.");
  }
  EXPECT_FALSE(connection_->IsConnected());
  // BeforeConnect fires before the path is checked, so it is journalled even though the connect
  // fails.
  EXPECT_EQ(journal_, std::vector<std::string>{"BeforeConnect"});
}

TEST_F(Connection, EngineRefusalLeavesItDisconnected) {
  connection_->SetConnectPath(folder_.Join("missing"));
  // The engine refuses a folder that does not exist; its error surfaces as EADSDatabaseError and
  // the handle stays 0.
  EXPECT_THROW(connection_->Connect(), data::EADSDatabaseError);
  EXPECT_FALSE(connection_->IsConnected());
  EXPECT_EQ(connection_->ConnectionHandle(), 0u);
}

TEST_F(Connection, PathAndAliasMayChangeOnlyWhileDisconnected) {
  connection_->SetConnectPath(folder_.Path());
  connection_->Connect();
  try {
    connection_->SetConnectPath("/elsewhere");
    FAIL();
  } catch (const AdsConnectionError& error) {
    EXPECT_EQ(error.Message(),
              "The TAdsConnection.ConnectPath may not be changed when IsConnected is TRUE");
  }
  try {
    connection_->SetAliasName("PAYROLL");
    FAIL();
  } catch (const AdsConnectionError& error) {
    EXPECT_EQ(error.Message(),
              "The TAdsConnection.AliasName may not be changed when IsConnected is TRUE");
  }
  // Neither failed setter changes the stored path.
  EXPECT_EQ(connection_->ConnectPath(), folder_.Path());
}

TEST_F(Connection, DictionaryTestAndTablePath) {
  // The rows show IsDictionaryConnection holding for each path that contains ".ADD" in some case,
  // even inside a folder name. The table path drops the file name only when the name itself
  // carries that extension, giving the folder without its last separator, or ".\\" when there is
  // none. Otherwise it is the path as written.
  const struct {
    const char* path;
    bool dictionary;
    const char* tablePath;
  } cases[] = {
      {"C:\\PAY\\CO1\\CO1.ADD", true, "C:\\PAY\\CO1"},
      {"c:\\pay\\co1\\co1.add", true, "c:\\pay\\co1"},
      {"/pay/co1/CO1.add", true, "/pay/co1"},
      {"/pay\\co1/CO1.add", true, "/pay\\co1"},
      {"CO1.add", true, ".\\"},
      {"C:\\PAY\\", false, "C:\\PAY\\"},
      {"C:\\PAY.ADDON\\DATA", true, "C:\\PAY.ADDON\\DATA"},
      {".ADD", true, ".ADD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    connection_->SetConnectPath(c.path);
    EXPECT_EQ(connection_->IsDictionaryConnection(), c.dictionary);
    EXPECT_EQ(connection_->GetTablePath(), c.tablePath);
  }
}

TEST_F(Connection, ServerTypesAndOptionsReachTheEngineAsMaskAndWord) {
  using data::TAdsServerTypes;
  connection_->SetConnectPath(folder_.Path());
  // Server types reach the engine as a bit mask: by these rows local is 1, remote 2 and AIS 4, so
  // local plus remote gives 3 and the empty set 0.
  const struct {
    TAdsServerTypes types;
    const char* mask;
  } masks[] = {
      {TAdsServerTypes{data::stADS_REMOTE, data::stADS_LOCAL}, "3"},
      {TAdsServerTypes{data::stADS_AIS}, "4"},
      {TAdsServerTypes{}, "0"},
      {TAdsServerTypes{data::stADS_LOCAL}, "1"},
  };
  for (const auto& c : masks) {
    SCOPED_TRACE(c.mask);
    connection_->SetAdsServerTypes(c.types);
    try {
      connection_->Connect();
      connection_->Disconnect();
    } catch (const data::EADSDatabaseError&) {
      // Only the local server exists; the mask reached the engine all the same.
    }
    // Even when Connect threw, the engine was called, so the last logged call belongs to this
    // round and carries its mask.
    ASSERT_EQ(LastConnectArguments().size(), 5u);
    EXPECT_EQ(LastConnectArguments()[1], c.mask);
  }
  connection_->SetAdsServerTypes({data::stADS_LOCAL});
  connection_->SetCompression(data::ccAdsCompressInternet);
  connection_->SetCommunicationType(data::ctAdsTCPIP);
  connection_->SetMiddleTierConnection(true);
  connection_->SetReadOnly(true);
  connection_->Connect();
  // The options word combines compression, communication type, middle tier and read-only; 0x8D is
  // the word expected for this combination.
  EXPECT_EQ(LastConnectArguments()[4], std::to_string(0x8D));
}

TEST_F(Connection, ConnectStringIsCutTo254Characters) {
  std::string path = folder_.Path();
  // Appending "/." keeps naming the same folder while passing 254 characters, so the connect still
  // succeeds and only the cut is tested.
  while (path.size() < 300)
    path += "/.";
  connection_->SetConnectPath(path);
  connection_->Connect();
  EXPECT_EQ(LastConnectArguments()[0], path.substr(0, 254));
}

TEST_F(Connection, FolderConnectionSendsNoUserOrPassword) {
  connection_->SetConnectPath(folder_.Path());
  connection_->SetUsername("ADSSYS");
  connection_->SetPassword("secret");
  connection_->Connect();
  // A folder connection sends an empty user and password whatever the properties hold.
  EXPECT_EQ(LastConnectArguments()[2], "");
  EXPECT_EQ(LastConnectArguments()[3], "");
}

TEST_F(Connection, DictionaryWithoutPromptSendsUsernameAndPassword) {
  connection_->SetConnectPath(folder_.Join("CO1.add"));
  connection_->SetLoginPrompt(false);
  connection_->SetUsername("ADSSYS");
  connection_->SetPassword("secret");
  try {
    connection_->Connect();
  } catch (const data::EADSDatabaseError&) {
    // No dictionary file is there; the log-in still reached the engine.
  }
  EXPECT_EQ(LastConnectArguments()[2], "ADSSYS");
  EXPECT_EQ(LastConnectArguments()[3], "secret");
}

TEST_F(Connection, OnLoginSuppliesTheLogIn) {
  connection_->SetConnectPath(folder_.Join("CO1.add"));
  connection_->SetUsername("ignored");
  // OnLogin receives an empty user and password even though Username is set; whatever it sets is
  // both sent and stored.
  connection_->OnLogin = [](TAdsConnection&, std::string& user, std::string& password) {
    EXPECT_EQ(user, "");
    EXPECT_EQ(password, "");
    user = "PAYUSER";
    password = std::string(300, 'p');
  };
  EXPECT_THROW(connection_->Connect(), data::EADSDatabaseError);
  EXPECT_EQ(LastConnectArguments()[2], "PAYUSER");
  // The password sent is cut to 260 characters while the property keeps all 300.
  EXPECT_EQ(LastConnectArguments()[3], std::string(260, 'p'));
  EXPECT_EQ(connection_->Username(), "PAYUSER");
  EXPECT_EQ(connection_->Password(), std::string(300, 'p'));
}

TEST_F(Connection, LoginDialogOffersTheUserNameAndCanBeCancelled) {
  connection_->SetConnectPath(folder_.Join("CO1.add"));
  connection_->SetUsername("ADSSYS");
  std::string offeredName;
  std::string offeredDatabase;
  std::string offeredCaption;
  // SetLoginDialog returns the dialog it replaces, which is restored below; returning false
  // cancels the log-in.
  auto previous = framework::SetLoginDialog([&](framework::TLoginRequest& request) {
    offeredCaption = request.caption;
    offeredDatabase = request.database_name;
    offeredName = request.user_name;
    EXPECT_EQ(request.password, "");
    return false;
  });
  try {
    connection_->Connect();
    FAIL() << "connected after a cancelled log-in";
  } catch (const data::EADSDatabaseError&) {
    FAIL() << "the engine was asked despite the cancelled log-in";
  } catch (const framework::EDatabaseError& error) {
    // A cancelled dialog raises the framework's EDatabaseError naming the component, and the
    // engine is never asked, as the last check confirms.
    EXPECT_EQ(error.Message(), "Cannot connect to database 'Conn1'");
  }
  framework::SetLoginDialog(std::move(previous));
  EXPECT_EQ(offeredCaption, "Database Login");
  EXPECT_EQ(offeredDatabase, "Conn1");
  EXPECT_EQ(offeredName, "ADSSYS");
  EXPECT_TRUE(EngineCallLog::CallsOf("AdsConnect60").empty());
}

TEST_F(Connection, LoginDialogAnswerIsSentAndKept) {
  connection_->SetConnectPath(folder_.Join("CO1.add"));
  auto previous = framework::SetLoginDialog([](framework::TLoginRequest& request) {
    request.user_name = "PAYUSER";
    request.password = "pw";
    return true;
  });
  EXPECT_THROW(connection_->Connect(), data::EADSDatabaseError);  // no dictionary file there
  framework::SetLoginDialog(std::move(previous));
  EXPECT_EQ(LastConnectArguments()[2], "PAYUSER");
  EXPECT_EQ(LastConnectArguments()[3], "pw");
  EXPECT_EQ(connection_->Username(), "PAYUSER");
  EXPECT_EQ(connection_->Password(), "pw");
}

TEST_F(Connection, ARealDictionaryLogsInAndReadsTheDefaultIndexOfEveryDataSet) {
  const std::string path = folder_.Join("CO1.add");
  AdsHandle creator = 0;
  // A real dictionary is created and its creating handle closed, so the component meets it as an
  // existing file.
  ASSERT_EQ(AdsDDCreate(path.c_str(), 0, "", &creator), ADS_OK);
  ASSERT_EQ(AdsDisconnect(creator), ADS_OK);
  for (const char* name : {"Table1", "Query1"}) {
    // Each double is owned by form_ and bound to the connection; it journals its default-index
    // reads, closes, releases and forgets.
    auto* dataSet = new BoundDataSetDouble(&form_, &journal_);
    dataSet->SetName(name);
    dataSet->Bind(connection_);
  }
  connection_->SetConnectPath(path);
  connection_->SetLoginPrompt(false);
  connection_->SetUsername("ADSSYS");
  connection_->SetPassword("wrong");
  JournalEvents();
  try {
    connection_->Connect();
    FAIL() << "connected with a wrong password";
  } catch (const data::EADSDatabaseError& error) {
    EXPECT_EQ(error.ErrorCode(), static_cast<uint32_t>(ADS_E_LOGIN_FAILED)) << error.Message();
  }
  EXPECT_FALSE(connection_->IsConnected());
  // A failed log-in stops after BeforeConnect: no default index is read and neither AfterConnect
  // nor OnConnect fires.
  EXPECT_EQ(journal_, std::vector<std::string>{"BeforeConnect"});

  journal_.clear();
  connection_->SetPassword("");
  connection_->Connect();
  EXPECT_TRUE(connection_->IsDictionaryConnection());
  uint16_t kind = 0;
  ASSERT_EQ(AdsGetHandleType(connection_->ConnectionHandle(), &kind), ADS_OK);
  EXPECT_EQ(kind, ADS_HANDLE_DICTIONARY_ADMIN);
  // The path goes whole, the mask is 0 for the server types left unset, the user goes with an
  // empty password, and the options word is 0.
  EXPECT_EQ(LastConnectArguments(), (std::vector<std::string>{path, "0", "ADSSYS", "", "0"}));
  // On a dictionary each bound data set reads its default index, in binding order, between
  // BeforeConnect and AfterConnect.
  EXPECT_EQ(journal_,
            (std::vector<std::string>{"BeforeConnect", "Table1 default index",
                                      "Query1 default index", "AfterConnect", "OnConnect"}));
}

TEST_F(Connection, AFolderConnectionReadsNoDefaultIndex) {
  auto* dataSet = new BoundDataSetDouble(&form_, &journal_);
  dataSet->SetName("Table1");
  dataSet->Bind(connection_);
  connection_->SetConnectPath(folder_.Path());
  connection_->Connect();
  // JournalEvents is not called, so any entry would come from the data set; a folder connection
  // adds none.
  EXPECT_TRUE(journal_.empty());
}

TEST_F(Connection, DisconnectClosesAndReleasesBoundDataSetsEvenWhenACloseFails) {
  connection_->SetConnectPath(folder_.Path());
  auto* first = new BoundDataSetDouble(&form_, &journal_);
  first->SetName("Table1");
  auto* second = new BoundDataSetDouble(&form_, &journal_);
  second->SetName("Query1");
  first->Bind(connection_);
  second->Bind(connection_);
  // The close failure does not stop Disconnect: Table1 is still released, Query1 is closed and
  // released, both later events fire, and no exception escapes.
  first->FailOnClose();
  connection_->Connect();
  JournalEvents();
  connection_->Disconnect();
  EXPECT_EQ(journal_, (std::vector<std::string>{"BeforeDisconnect", "Table1 close",
                                                "Table1 release", "Query1 close", "Query1 release",
                                                "AfterDisconnect", "OnDisconnect"}));
  // Disconnecting releases the data sets but keeps them registered.
  EXPECT_EQ(connection_->DataSetCount(), 2);
}

TEST_F(Connection, FailingEngineDisconnectStillDisconnectsThenRaises) {
  connection_->SetConnectPath(folder_.Path());
  connection_->Connect();
  // Closing the handle outside the component makes the component's own engine disconnect fail.
  ASSERT_EQ(AdsDisconnect(connection_->ConnectionHandle()), ADS_OK);  // behind its back
  JournalEvents();
  // The component is marked disconnected and both later events fire before the AdsError is raised.
  EXPECT_THROW(connection_->Disconnect(), data::AdsError);
  EXPECT_FALSE(connection_->IsConnected());
  EXPECT_EQ(connection_->ConnectionHandle(), 0u);
  EXPECT_EQ(journal_,
            (std::vector<std::string>{"BeforeDisconnect", "AfterDisconnect", "OnDisconnect"}));
}

TEST_F(Connection, DestructionCutsTheBindingsAndClosesTheEngineConnection) {
  connection_->SetConnectPath(folder_.Path());
  auto* dataSet = new BoundDataSetDouble(&form_, &journal_);
  dataSet->SetName("Table1");
  dataSet->Bind(connection_);
  connection_->Connect();
  const AdsHandle handle = connection_->ConnectionHandle();
  JournalEvents();
  // Deleting the connection closes, releases and unbinds each data set, then fires OnDisconnect
  // without BeforeDisconnect or AfterDisconnect; the engine handle becomes invalid.
  delete connection_;
  EXPECT_EQ(journal_, (std::vector<std::string>{"Table1 close", "Table1 release", "Table1 forget",
                                                "OnDisconnect"}));
  EXPECT_EQ(dataSet->AdsConnection(), nullptr);
  uint16_t kind = 0;
  EXPECT_EQ(AdsGetHandleType(handle, &kind), ADS_E_INVALID_HANDLE);
}

TEST_F(Connection, UnregisterRemovesTheFirstOccurrence) {
  // Ownerless doubles registered by hand: one data set may be listed twice, and UnregisterDataSet
  // removes only its first entry.
  BoundDataSetDouble a(nullptr, &journal_);
  BoundDataSetDouble b(nullptr, &journal_);
  connection_->RegisterDataSet(&a);
  connection_->RegisterDataSet(&b);
  connection_->RegisterDataSet(&a);
  connection_->UnregisterDataSet(&a);
  ASSERT_EQ(connection_->DataSetCount(), 2);
  EXPECT_EQ(connection_->GetDataSet(0), &b);
  EXPECT_EQ(connection_->GetDataSet(1), &a);
  connection_->UnregisterDataSet(&a);
  connection_->UnregisterDataSet(&b);
  EXPECT_EQ(connection_->DataSetCount(), 0);
}

TEST_F(Connection, IsConnectedReadFromAFormConnectsAfterLoading) {
  connection_->SetConnectPath(folder_.Path());
  // While reading, SetIsConnected(true) is only remembered; the connect happens in Loaded after
  // EndReading.
  connection_->BeginReading();
  connection_->SetIsConnected(true);
  EXPECT_FALSE(connection_->IsConnected());
  connection_->EndReading();
  connection_->Loaded();
  EXPECT_TRUE(connection_->IsConnected());
}

TEST_F(Connection, ListedInTheRegistryWithItsThreadUntilDestroyed) {
  // The registry lists each connection with the id of its creating thread, here the test thread,
  // and deletion removes the entry.
  auto registered = [](TAdsConnection* connection) {
    return data::ConnectionRegistry::Instance().Find(
        [&](const data::ConnectionRegistry::Entry& entry) {
          return entry.connection == connection &&
                 entry.creatingThread == platform::CurrentThreadId();
        });
  };
  EXPECT_EQ(registered(connection_), connection_);
  TAdsConnection* gone = connection_;
  delete connection_;
  EXPECT_EQ(registered(gone), nullptr);
}

TEST_F(Connection, RenameCarriesDataSetsThatUsedTheOldName) {
  auto make = [&](const char* name, const char* databaseName) {
    auto* dataSet = new BoundDataSetDouble(&form_, &journal_);
    dataSet->SetName(name);
    dataSet->SetDatabaseName(databaseName);
    return dataSet;
  };
  BoundDataSetDouble* plain = make("Table1", "conn1");
  BoundDataSetDouble* qualified = make("Table2", "Form1.Conn1");
  BoundDataSetDouble* other = make("Table3", "Conn1");
  BoundDataSetDouble* unrelated = make("Table4", "Conn9");
  auto* otherConnection = new TAdsConnection(&form_);
  otherConnection->SetName("Other");
  other->Bind(otherConnection);
  // The rename updates data sets whose DatabaseName is the old name, compared without regard to
  // case or qualified by the form name. It leaves alone those bound to another connection and
  // those naming something else.
  connection_->SetName("Conn2");
  EXPECT_EQ(plain->DatabaseName(), "Conn2");
  EXPECT_EQ(qualified->DatabaseName(), "Form1.Conn2");
  EXPECT_EQ(other->DatabaseName(), "Conn1");
  EXPECT_EQ(unrelated->DatabaseName(), "Conn9");
}

class ConnectionAlias : public Connection {
 protected:
  void SetUp() override {
    Connection::SetUp();
    // The alias line maps PAYROLL to the folder; its trailing field yields alias table type 2,
    // which bound data sets take as ttAdsNTX.
    ini_.WriteFile("ads.ini", "[Databases]\nPAYROLL=" + folder_.Path() + ";N\n");
  }
  testsupport::TempFolder ini_;
  // Declared after ini_, whose Path() it reads when constructed, so ini_ must already exist.
  testsupport::ScopedEnvironmentVariable path_{"adsini_path", ini_.Path()};
};

TEST_F(ConnectionAlias, DefinedAliasReplacesThePathAndConnects) {
  connection_->SetConnectPath("/somewhere");
  auto* dataSet = new BoundDataSetDouble(&form_, &journal_);
  dataSet->Bind(connection_);
  // Alias names match without regard to case; a defined alias clears ConnectPath and sets the
  // table type of the bound data sets.
  connection_->SetAliasName("payroll");
  EXPECT_EQ(connection_->ConnectPath(), "");
  EXPECT_EQ(connection_->GetConnectString(), folder_.Path());
  EXPECT_EQ(connection_->GetAliasTableType(), 2);
  EXPECT_EQ(dataSet->TableType(), data::ttAdsNTX);
  connection_->Connect();
  EXPECT_EQ(LastConnectArguments()[0], folder_.Path());
  connection_->Disconnect();
  // Setting a path clears the alias along with its table type.
  connection_->SetConnectPath(folder_.Path());
  EXPECT_EQ(connection_->AliasName(), "");
  EXPECT_EQ(connection_->GetAliasTableType(), 0);
}

TEST_F(ConnectionAlias, UndefinedAliasFailsAtConnectEvenBesideAPath) {
  connection_->SetConnectPath(folder_.Path());
  // An undefined alias is accepted and leaves ConnectPath untouched; only Connect checks it, and
  // it fails despite the valid path beside it.
  connection_->SetAliasName("NOSUCH");
  EXPECT_EQ(connection_->ConnectPath(), folder_.Path());
  try {
    connection_->Connect();
    FAIL() << "connected with an undefined alias";
  } catch (const AdsConnectionError& error) {
    EXPECT_EQ(error.Message(), "TAdsConnection.AliasName is not valid");
  }
  // The alias may appear in the meantime.
  ini_.WriteFile("ads.ini", "[Databases]\nNOSUCH=" + folder_.Path() + "\n");
  // The alias is looked up afresh at each Connect, so the rewritten file is seen.
  connection_->Connect();
  EXPECT_TRUE(connection_->IsConnected());
}

}  // namespace
