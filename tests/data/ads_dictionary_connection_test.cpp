// The dictionary component's state, connection life cycle, log-in, creation and database
// properties, against the real engine on temporary folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client_engine.h"
#include "data/adscnnct/ads_error.h"
#include "data/adsdata/ads_database_error.h"
#include "data/adsdictionary/ads_dictionary.h"
#include "data/adsset/ads_settings_error.h"
#include "dictionary_fixture.h"
#include "engine_call_log.h"
#include "framework/login_dialog.h"
#include "scoped_process_state.h"

namespace {

using data::EADSDatabaseError;
using data::TAdsDictionary;
using data::TAdsServerTypes;
using datatest::ArgumentsOf;
using Arguments = std::vector<std::string>;

// Expects `action` to raise EADSDatabaseError with `code` and, when given, `message`.
template <typename Action>
void ExpectDatabaseError(Action action, uint32_t code, const std::string& message = "") {
  // Any exception of another type escapes this try and fails the test through gtest itself. Only
  // EADSDatabaseError is inspected here.
  try {
    action();
    // This is reached only when the action returns normally, so a silent success counts as a
    // failure.
    ADD_FAILURE() << "no error raised";
  } catch (const EADSDatabaseError& error) {
    // The message is streamed into the failure output, so a wrong code also shows the engine's
    // text.
    EXPECT_EQ(error.ErrorCode(), code) << error.Message();
    // An empty `message` means the text is not checked, so this helper cannot assert that a
    // message is empty.
    if (!message.empty()) {
      EXPECT_EQ(error.Message(), message);
    }
  }
}

// Gives the engine's type code for a handle, or 0 when the engine refuses the query. The tests
// rely on that 0 to tell that a saved handle has been closed.
uint16_t HandleKind(AdsHandle handle) {
  uint16_t kind = 0;
  return AdsGetHandleType(handle, &kind) == ADS_OK ? kind : 0;
}

// Installs a log-in dialog for the life of the object and restores the previous one.
class ScopedLoginDialog {
 public:
  // SetLoginDialog returns the dialog it replaces; that dialog is kept here and put back by the
  // destructor.
  explicit ScopedLoginDialog(framework::TLoginDialogFunction dialog)
      : previous_(framework::SetLoginDialog(std::move(dialog))) {}
  ~ScopedLoginDialog() { framework::SetLoginDialog(std::move(previous_)); }
  // Copying is deleted because two copies would each restore the same previous dialog.
  ScopedLoginDialog(const ScopedLoginDialog&) = delete;
  ScopedLoginDialog& operator=(const ScopedLoginDialog&) = delete;

 private:
  framework::TLoginDialogFunction previous_;
};

// Fixture for the connection tests. dictionary_, path_, folder_ and the creating and preparing
// helpers come from DictionaryTest.
class DictionaryConnection : public datatest::DictionaryTest {
 protected:
  // Counts OnConnect and OnDisconnect.
  void CountEvents() {
    // These assignments replace any handler already set. A test that later sets its own OnConnect
    // must do its own counting, as the connect-and-disconnect test does.
    dictionary_->OnConnect = [this](framework::TPersistent&) { ++connects_; };
    dictionary_->OnDisconnect = [this](framework::TPersistent&) { ++disconnects_; };
  }

  // The counters are read after the calls under test. The handlers capture this, so they stay
  // valid for the fixture's life.
  int connects_ = 0;
  int disconnects_ = 0;
};

// Creation alone yields an admin dictionary handle, with both paths set to the new file and the
// creation arguments kept. It neither fires OnConnect nor makes an AdsConnect60 call.
TEST_F(DictionaryConnection, CreateDictionaryLeavesTheCreatorConnected) {
  CountEvents();
  dictionary_->CreateDictionary(path_, true, "This is a database.");
  EXPECT_TRUE(dictionary_->IsConnected());
  EXPECT_EQ(HandleKind(dictionary_->Handle()), ADS_HANDLE_DICTIONARY_ADMIN);
  EXPECT_EQ(dictionary_->ConnectPath(), path_);
  EXPECT_EQ(dictionary_->ResolvedPath(), path_);
  EXPECT_TRUE(dictionary_->CreatedEncrypted());
  EXPECT_EQ(dictionary_->CreatedDescription(), "This is a database.");
  EXPECT_EQ(connects_, 0) << "no OnConnect after creation";
  EXPECT_TRUE(ArgumentsOf("AdsConnect60").empty()) << "no log-in after creation";
  // The encrypt flag true is logged as "1". The description passes through unchanged and is read
  // back as the dictionary comment.
  EXPECT_EQ(ArgumentsOf("AdsDDCreate"),
            (std::vector<Arguments>{{path_, "1", "This is a database."}}));
  EXPECT_EQ(datatest::TextProperty([&](char* buffer, uint16_t* length) {
              dictionary_->GetDatabaseProperty(ADS_DD_COMMENT, buffer, length);
            }),
            "This is a database.");
}

TEST_F(DictionaryConnection, CreateDictionarySendsEncryptAsZeroOrOne) {
  dictionary_->CreateDictionary(path_, false, "");
  // The flag false is logged as "0", and an empty description is sent as an empty string.
  EXPECT_EQ(ArgumentsOf("AdsDDCreate"), (std::vector<Arguments>{{path_, "0", ""}}));
  EXPECT_FALSE(dictionary_->CreatedEncrypted());
}

// The fixture's own creation is the single logged AdsDDCreate, so the refused call never reached
// the engine or made the second file.
TEST_F(DictionaryConnection, CreateDictionaryWhileConnectedRaisesBeforeTouchingTheDisk) {
  CreateDictionary();
  const std::string other = folder_.Join("OTHER.add");
  ExpectDatabaseError([&] { dictionary_->CreateDictionary(other, false, ""); }, ADS_E_COMPONENT,
                      "IsConnected cannot be true when calling CreateDictionary");
  EXPECT_FALSE(std::filesystem::exists(other));
  EXPECT_EQ(ArgumentsOf("AdsDDCreate").size(), 1u);
  EXPECT_EQ(dictionary_->ConnectPath(), path_);
}

// The parent folder does not exist, so the engine fails with ADS_E_PATH_NOT_FOUND. The component
// keeps its earlier ConnectPath and gets no created description or encrypt flag.
TEST_F(DictionaryConnection, FailedCreationChangesNothing) {
  dictionary_->SetConnectPath("/before.add");
  ExpectDatabaseError(
      [&] { dictionary_->CreateDictionary(folder_.Join("missing/DB.add"), true, "new"); },
      ADS_E_PATH_NOT_FOUND);
  EXPECT_FALSE(dictionary_->IsConnected());
  EXPECT_EQ(dictionary_->Handle(), 0u);
  EXPECT_EQ(dictionary_->ConnectPath(), "/before.add");
  EXPECT_EQ(dictionary_->CreatedDescription(), "");
  EXPECT_FALSE(dictionary_->CreatedEncrypted());
}

TEST_F(DictionaryConnection, ConnectsToADictionaryAndDisconnectsWithEvents) {
  PrepareDictionary();
  CountEvents();
  bool handleWhileConnecting = false;
  // This replaces the counting OnConnect from CountEvents with one that also records whether the
  // handle already exists while IsConnected is still false.
  dictionary_->OnConnect = [&](framework::TPersistent&) {
    ++connects_;
    handleWhileConnecting = dictionary_->Handle() != 0 && !dictionary_->IsConnected();
  };
  dictionary_->SetIsConnected(true);
  EXPECT_TRUE(dictionary_->IsConnected());
  EXPECT_EQ(connects_, 1);
  EXPECT_TRUE(handleWhileConnecting) << "OnConnect runs on the new handle, before IsConnected";
  const AdsHandle handle = dictionary_->Handle();
  EXPECT_EQ(HandleKind(handle), ADS_HANDLE_DICTIONARY_ADMIN);
  // Disconnecting clears the handle and fires OnDisconnect once. The saved handle then reads as
  // kind 0 because the engine has closed it.
  dictionary_->SetIsConnected(false);
  EXPECT_FALSE(dictionary_->IsConnected());
  EXPECT_EQ(dictionary_->Handle(), 0u);
  EXPECT_EQ(disconnects_, 1);
  EXPECT_EQ(HandleKind(handle), 0) << "the engine connection is closed";
}

// With LoginPrompt on, OnLogin runs once per real connect. Setting false while disconnected, or
// true a second time, leaves both the engine and the handler untouched.
TEST_F(DictionaryConnection, SettingTheCurrentStateDoesNothing) {
  PrepareDictionary();
  dictionary_->SetLoginPrompt(true);
  int logins = 0;
  dictionary_->OnLogin = [&](TAdsDictionary&, std::string&, std::string&) { ++logins; };
  dictionary_->SetIsConnected(false);
  EXPECT_EQ(logins, 0);
  dictionary_->SetIsConnected(true);
  dictionary_->SetIsConnected(true);
  EXPECT_EQ(logins, 1);
  EXPECT_EQ(ArgumentsOf("AdsConnect60").size(), 1u);
}

TEST_F(DictionaryConnection, ConnectSendsPathServerTypesLogInAndTransport) {
  PrepareDictionary();
  // REMOTE plus LOCAL is sent as "3" in every case below, next to the ADSSYS user and an empty
  // password.
  dictionary_->SetAdsServerTypes({data::stADS_REMOTE, data::stADS_LOCAL});
  dictionary_->SetUserName("ADSSYS");
  // Each communication type is paired with the value it puts in AdsConnect60's last argument. 0,
  // 0x20, 0x40 and 0x80 are logged in decimal as 0, 32, 64 and 128.
  const struct {
    data::TAdsCommunicationType type;
    uint32_t options;
  } cases[] = {{data::ctAdsDefault, 0},
               {data::ctAdsUDPIP, 0x20},
               {data::ctAdsIPX, 0x40},
               {data::ctAdsTCPIP, 0x80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    // Clearing per case leaves exactly one AdsConnect60 entry to compare. The disconnect that
    // follows lets the next case's connect reach the engine instead of being a no-op.
    testsupport::EngineCallLog::Clear();
    dictionary_->SetCommunicationType(c.type);
    dictionary_->SetIsConnected(true);
    dictionary_->SetIsConnected(false);
    EXPECT_EQ(ArgumentsOf("AdsConnect60"),
              (std::vector<Arguments>{{path_, "3", "ADSSYS", "", std::to_string(c.options)}}));
  }
}

// There is no PrepareDictionary here, so neither path nor alias is set. The refusal comes before
// the log-in, and OnLogin stays uncalled.
TEST_F(DictionaryConnection, NeitherPathNorAliasIsRefusedBeforeTheLogIn) {
  int logins = 0;
  dictionary_->OnLogin = [&](TAdsDictionary&, std::string&, std::string&) { ++logins; };
  ExpectDatabaseError([&] { dictionary_->SetIsConnected(true); }, ADS_E_COMPONENT,
                      "A connection string must be specified prior to connecting.");
  EXPECT_FALSE(dictionary_->IsConnected());
  EXPECT_EQ(logins, 0);
}

// A folder without a dictionary file is refused with a component error, no handle is kept and
// OnConnect does not run. The PrepareDictionary that follows shows the failure leaves nothing that
// needs resetting.
TEST_F(DictionaryConnection, AFolderOfFreeTablesIsNotADictionary) {
  CountEvents();
  dictionary_->SetConnectPath(folder_.Path());
  dictionary_->SetLoginPrompt(false);
  ExpectDatabaseError([&] { dictionary_->SetIsConnected(true); }, ADS_E_COMPONENT,
                      "The Data Dictionary path was invalid.");
  EXPECT_FALSE(dictionary_->IsConnected());
  EXPECT_EQ(dictionary_->Handle(), 0u);
  EXPECT_EQ(connects_, 0);
  // The component can be pointed elsewhere and connected.
  PrepareDictionary();
  dictionary_->SetIsConnected(true);
  EXPECT_TRUE(dictionary_->IsConnected());
}

// The engine's log-in error code is passed through unchanged. The component stays disconnected
// until the password is corrected and the connect is retried.
TEST_F(DictionaryConnection, AWrongPasswordFailsWithTheEnginesErrorAndCanBeCorrected) {
  PrepareDictionary();
  dictionary_->SetPassword("wrong");
  ExpectDatabaseError([&] { dictionary_->SetIsConnected(true); }, ADS_E_LOGIN_FAILED);
  EXPECT_FALSE(dictionary_->IsConnected());
  EXPECT_EQ(dictionary_->Handle(), 0u);
  dictionary_->SetPassword("");
  dictionary_->SetIsConnected(true);
  EXPECT_TRUE(dictionary_->IsConnected());
}

// OnLogin receives the stored user and password by reference. What it writes back becomes the
// stored log-in and is what AdsConnect60 sends. The failing dialog proves OnLogin is used instead
// of the dialog.
TEST_F(DictionaryConnection, OnLoginSuppliesTheLogInAndItIsKept) {
  PrepareDictionary();
  dictionary_->SetLoginPrompt(true);
  dictionary_->SetUserName("someone");
  dictionary_->SetPassword("pw");
  TAdsDictionary* sender = nullptr;
  dictionary_->OnLogin = [&](TAdsDictionary& dictionary, std::string& user, std::string& password) {
    sender = &dictionary;
    EXPECT_EQ(user, "someone");
    EXPECT_EQ(password, "pw");
    user = "ADSSYS";
    password = "";
  };
  ScopedLoginDialog dialog([](framework::TLoginRequest&) {
    ADD_FAILURE() << "the dialog was shown although OnLogin is assigned";
    return false;
  });
  dictionary_->SetIsConnected(true);
  EXPECT_EQ(sender, dictionary_);
  EXPECT_EQ(dictionary_->UserName(), "ADSSYS");
  EXPECT_EQ(dictionary_->Password(), "");
  // Index [0][2] is the user argument of the first logged connect.
  EXPECT_EQ(ArgumentsOf("AdsConnect60")[0][2], "ADSSYS");
}

// The dialog's database name is the file name without folder or extension, for both separator
// styles, and a bare name stays as it is. Cancelling raises a framework EDatabaseError, and no
// connect reaches the engine.
TEST_F(DictionaryConnection, LoginDialogOffersTheDatabaseAndTheStoredLogIn) {
  const struct {
    std::string path;
    const char* label;
  } cases[] = {
      {"C:\\TRELLAN\\demo.add", "demo"},
      {"/data/CO1/CO1.ADD", "CO1"},
      {"plain", "plain"},
  };
  dictionary_->SetUserName("ADSSYS");
  dictionary_->SetPassword("QPLMX4830");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The dialog lambda fills this in. It is a fresh request per case, so a value from the
    // previous path cannot leak in.
    framework::TLoginRequest offered;
    ScopedLoginDialog dialog([&](framework::TLoginRequest& request) {
      offered = request;
      return false;
    });
    dictionary_->SetConnectPath(c.path);
    try {
      dictionary_->SetIsConnected(true);
      ADD_FAILURE() << "connected after a cancelled log-in";
    } catch (const EADSDatabaseError&) {
      ADD_FAILURE() << "the engine was asked despite the cancelled log-in";
    } catch (const framework::EDatabaseError& error) {
      EXPECT_EQ(error.Message(), "Cannot connect to database 'AdsDictionary1'");
    }
    EXPECT_EQ(offered.caption, "Database Login");
    EXPECT_EQ(offered.database_name, c.label);
    EXPECT_EQ(offered.user_name, "ADSSYS");
    EXPECT_EQ(offered.password, "QPLMX4830");
    EXPECT_EQ(offered.max_length, 31);
  }
  EXPECT_TRUE(ArgumentsOf("AdsConnect60").empty());
}

// A dialog that returns true with edited fields has its user name stored in UserName and sent as
// the connect's user argument.
TEST_F(DictionaryConnection, LoginDialogAnswerIsStoredAndSent) {
  PrepareDictionary();
  dictionary_->SetLoginPrompt(true);
  dictionary_->SetUserName("nobody");
  ScopedLoginDialog dialog([](framework::TLoginRequest& request) {
    request.user_name = "ADSSYS";
    request.password = "";
    return true;
  });
  dictionary_->SetIsConnected(true);
  EXPECT_EQ(dictionary_->UserName(), "ADSSYS");
  EXPECT_EQ(ArgumentsOf("AdsConnect60")[0][2], "ADSSYS");
}

// LoginPrompt is not set here, so after PrepareDictionary the stored ADSSYS log-in goes straight
// to the engine without the dialog.
TEST_F(DictionaryConnection, WithoutLoginPromptTheStoredLogInIsSent) {
  PrepareDictionary();
  ScopedLoginDialog dialog([](framework::TLoginRequest&) {
    ADD_FAILURE() << "the dialog was shown without LoginPrompt";
    return false;
  });
  dictionary_->SetIsConnected(true);
  EXPECT_EQ(ArgumentsOf("AdsConnect60")[0][2], "ADSSYS");
}

// The handle is closed directly through the engine, so the component's own disconnect fails. It
// still clears its state and then raises the engine's text for that failure.
TEST_F(DictionaryConnection, FailedEngineDisconnectStillDisconnectsThenRaisesItsText) {
  PrepareDictionary();
  dictionary_->SetIsConnected(true);
  const AdsHandle handle = dictionary_->Handle();
  ASSERT_EQ(AdsDisconnect(handle), ADS_OK);  // behind the component's back
  // A handler that calls the engine must not change the error reported afterwards.
  dictionary_->OnDisconnect = [&](framework::TPersistent&) {
    AdsHandle ignored = 0;
    AdsConnect(folder_.Join("missing").c_str(), &ignored);
  };
  std::string reported;
  try {
    dictionary_->SetIsConnected(false);
    ADD_FAILURE() << "no error raised";
  } catch (const data::AdsError& error) {
    reported = error.Message();
  }
  EXPECT_FALSE(dictionary_->IsConnected());
  EXPECT_EQ(dictionary_->Handle(), 0u);
  // Disconnecting the dead handle again repeats the original failure, whose text AdsGetLastError
  // then returns for the comparison.
  ASSERT_NE(AdsDisconnect(handle), ADS_OK);
  uint32_t code = 0;
  char text[600];
  // length goes in as the buffer size and comes back as the text's length, which sizes the string
  // built below.
  uint16_t length = sizeof text;
  ASSERT_EQ(AdsGetLastError(&code, text, &length), ADS_OK);
  EXPECT_EQ(reported, std::string(text, length));
}

// Disconnect differs from SetIsConnected(false). It fires no OnDisconnect, and when the engine
// refuses it raises and leaves the component marked as connected.
TEST_F(DictionaryConnection, DisconnectClosesQuietlyOrStaysConnectedOnFailure) {
  PrepareDictionary();
  CountEvents();
  dictionary_->SetIsConnected(true);
  const AdsHandle handle = dictionary_->Handle();
  dictionary_->Disconnect();
  EXPECT_FALSE(dictionary_->IsConnected());
  EXPECT_EQ(dictionary_->Handle(), 0u);
  EXPECT_EQ(HandleKind(handle), 0);
  EXPECT_EQ(disconnects_, 0) << "Disconnect fires no event";

  dictionary_->SetIsConnected(true);
  // Closing the handle behind the component's back makes the following Disconnect fail.
  ASSERT_EQ(AdsDisconnect(dictionary_->Handle()), ADS_OK);
  EXPECT_THROW(dictionary_->Disconnect(), EADSDatabaseError);
  EXPECT_TRUE(dictionary_->IsConnected());
}

// Deleting the component closes its engine handle, so HandleKind then reads 0.
TEST_F(DictionaryConnection, DestructionClosesTheEngineConnection) {
  CreateDictionary();
  const AdsHandle handle = dictionary_->Handle();
  delete dictionary_;
  EXPECT_EQ(HandleKind(handle), 0);
}

// Both setters refuse while connected and leave ConnectPath and ResolvedPath as they were.
TEST_F(DictionaryConnection, PathAndAliasChangeOnlyWhileDisconnected) {
  CreateDictionary();
  ExpectDatabaseError([&] { dictionary_->SetConnectPath("/elsewhere.add"); }, ADS_E_COMPONENT,
                      "The TAdsDictionary.ConnectPath may not be changed when IsConnected is TRUE");
  ExpectDatabaseError([&] { dictionary_->SetAliasName("PAYROLL"); }, ADS_E_COMPONENT,
                      "The TAdsDictionary.AliasName may not be changed when IsConnected is TRUE");
  EXPECT_EQ(dictionary_->ConnectPath(), path_);
  EXPECT_EQ(dictionary_->ResolvedPath(), path_);
}

// Clearing the alias keeps ConnectPath but empties ResolvedPath. A connect is then refused as if
// nothing were set, until the path is assigned again.
TEST_F(DictionaryConnection, ClearingTheAliasAfterAPathClearsTheResolvedPath) {
  PrepareDictionary();
  dictionary_->SetAliasName("");
  EXPECT_EQ(dictionary_->ConnectPath(), path_);
  EXPECT_EQ(dictionary_->ResolvedPath(), "");
  ExpectDatabaseError([&] { dictionary_->SetIsConnected(true); }, ADS_E_COMPONENT,
                      "A connection string must be specified prior to connecting.");
  dictionary_->SetConnectPath(path_);
  dictionary_->SetIsConnected(true);
  EXPECT_TRUE(dictionary_->IsConnected());
}

// Only changes reach AdsSetServerType, so the repeated LOCAL set is skipped. LOCAL alone is sent
// as 1, and REMOTE, LOCAL and AIS together as 7.
TEST_F(DictionaryConnection, ServerTypesSetTheEngineAtOnce) {
  dictionary_->SetAdsServerTypes({data::stADS_LOCAL});
  dictionary_->SetAdsServerTypes({data::stADS_LOCAL});
  dictionary_->SetAdsServerTypes({data::stADS_REMOTE, data::stADS_LOCAL, data::stADS_AIS});
  EXPECT_EQ(ArgumentsOf("AdsSetServerType"), (std::vector<Arguments>{{"1"}, {"7"}}));
  // The engine has no remote server: its refusal is raised, and the set keeps the new value.
  ExpectDatabaseError([&] { dictionary_->SetAdsServerTypes({data::stADS_REMOTE}); },
                      ADS_E_SERVER_NOT_AVAILABLE);
  EXPECT_EQ(dictionary_->AdsServerTypes(), TAdsServerTypes{data::stADS_REMOTE});
}

TEST_F(DictionaryConnection, AnEmptyServerTypeSetIsRefused) {
  // The mask 1u << 5 matches no known member, so it is refused like the empty set. From an empty
  // start, the component is left holding the remote server alone.
  const struct {
    const char* what;
    TAdsServerTypes before;
    TAdsServerTypes given;
    TAdsServerTypes after;
  } cases[] = {
      {"empty set keeps the previous one", {data::stADS_LOCAL}, {}, {data::stADS_LOCAL}},
      {"no known member keeps the previous one",
       {data::stADS_LOCAL, data::stADS_AIS},
       TAdsServerTypes::FromMask(1u << 5),
       {data::stADS_LOCAL, data::stADS_AIS}},
      {"from an empty start the remote server is left",
       {},
       TAdsServerTypes::FromMask(1u << 5),
       {data::stADS_REMOTE}},
  };
  // Each case uses its own component, so its server types begin empty. A refused set raises
  // AdsSettingsError without calling the engine.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TAdsDictionary dictionary(nullptr);
    // An empty `before` is skipped, because setting the empty set on an empty start is a no-op
    // rather than a refusal, as the next test shows.
    if (!c.before.Empty()) dictionary.SetAdsServerTypes(c.before);
    // This drops the calls made for `before`, so only the refused call is checked.
    testsupport::EngineCallLog::Clear();
    try {
      dictionary.SetAdsServerTypes(c.given);
      ADD_FAILURE() << "no error raised";
    } catch (const data::AdsSettingsError& error) {
      EXPECT_EQ(error.Message(), "At least one server type must be selected.");
    }
    EXPECT_EQ(dictionary.AdsServerTypes(), c.after);
    EXPECT_TRUE(ArgumentsOf("AdsSetServerType").empty());
  }
}

// The set equals the current empty value, so it is a no-op: no error and no engine call.
TEST_F(DictionaryConnection, TheEmptySetOnAnEmptyStartIsTheCurrentValue) {
  dictionary_->SetAdsServerTypes({});
  EXPECT_TRUE(dictionary_->AdsServerTypes().Empty());
  EXPECT_TRUE(ArgumentsOf("AdsSetServerType").empty());
}

// Each SetDatabaseProperty call is logged with the handle first, then the property id as a number,
// then the length. The length is 2 for the uint16_t, and 10 for the nine-character password plus
// its terminator.
TEST_F(DictionaryConnection, DatabasePropertiesPassThroughWithTheHandleFirst) {
  CreateDictionary();
  const uint16_t on = 1;
  const std::string password = "QPLMX4830";
  dictionary_->SetDatabaseProperty(ADS_DD_VERIFY_ACCESS_RIGHTS, &on, 2);
  dictionary_->SetDatabaseProperty(ADS_DD_TABLE_PASSWORD, password.c_str(),
                                   static_cast<uint16_t>(password.size() + 1));
  EXPECT_EQ(ArgumentsOf("AdsDDSetDatabaseProperty"),
            (std::vector<Arguments>{{HandleText(), "104", "2"}, {HandleText(), "105", "10"}}));
  EXPECT_EQ(datatest::ShortProperty([&](void* buffer, uint16_t* length) {
              dictionary_->GetDatabaseProperty(ADS_DD_VERIFY_ACCESS_RIGHTS, buffer, length);
            }),
            1u);
  EXPECT_EQ(datatest::TextProperty([&](char* buffer, uint16_t* length) {
              dictionary_->GetDatabaseProperty(ADS_DD_TABLE_PASSWORD, buffer, length);
            }),
            password);
  // The caller's length comes back as the engine sets it.
  char small[4];
  // A four-byte buffer cannot hold the nine-character password, so the call fails. length is
  // checked after the error to see the value the engine wrote into it.
  uint16_t length = sizeof small;
  ExpectDatabaseError(
      [&] { dictionary_->GetDatabaseProperty(ADS_DD_TABLE_PASSWORD, small, &length); },
      ADS_E_BUFFER_TOO_SMALL);
  EXPECT_GE(length, password.size());
}

// With no connection the handle is 0. The component passes it on, and the engine's refusal is
// raised as EADSDatabaseError without any connect being made.
TEST_F(DictionaryConnection, OperationsWithoutConnectionAreRefusedByTheEngine) {
  const uint16_t on = 1;
  EXPECT_THROW(dictionary_->SetDatabaseProperty(ADS_DD_LOGIN_REQUIRED, &on, 2), EADSDatabaseError);
  framework::TStringList names;
  EXPECT_THROW(dictionary_->GetTableNames(names), EADSDatabaseError);
  EXPECT_FALSE(dictionary_->IsConnected());
}

// Alias tests use an ads.ini in its own temporary folder, found through the adsini_path
// environment variable.
class DictionaryAlias : public DictionaryConnection {
 protected:
  void SetUp() override {
    // PAYROLL points at the fixture's dictionary path, while EMPTY has nothing before its
    // semicolon.
    ini_.WriteFile("ads.ini", "[Databases]\nPAYROLL=" + path_ + ";A\nEMPTY=;A\n");
  }
  // This is declared before adsIniPath_ because members are built in declaration order, so the
  // folder exists when that member's initializer reads its path.
  testsupport::TempFolder ini_;
  testsupport::ScopedEnvironmentVariable adsIniPath_{"adsini_path", ini_.Path()};
};

// The alias is matched regardless of case and kept as typed. Setting it clears ConnectPath and
// resolves to PAYROLL's path, which AdsConnect60 receives. Setting a path later clears the alias
// again.
TEST_F(DictionaryAlias, AKnownAliasReplacesThePathAndConnects) {
  PrepareDictionary();
  dictionary_->SetAliasName("payroll");
  EXPECT_EQ(dictionary_->AliasName(), "payroll");
  EXPECT_EQ(dictionary_->ConnectPath(), "");
  EXPECT_EQ(dictionary_->ResolvedPath(), path_);
  dictionary_->SetIsConnected(true);
  EXPECT_EQ(ArgumentsOf("AdsConnect60")[0][0], path_);
  dictionary_->SetIsConnected(false);
  dictionary_->SetConnectPath("/other.add");
  EXPECT_EQ(dictionary_->AliasName(), "");
  EXPECT_EQ(dictionary_->ResolvedPath(), "/other.add");
}

// An alias missing from ads.ini and one with an empty path are refused alike. Neither changes
// AliasName, ConnectPath or ResolvedPath.
TEST_F(DictionaryAlias, AnUnknownAliasChangesNothing) {
  dictionary_->SetConnectPath(path_);
  for (const char* alias : {"NOSUCH", "EMPTY"}) {
    SCOPED_TRACE(alias);
    ExpectDatabaseError([&] { dictionary_->SetAliasName(alias); }, ADS_E_COMPONENT,
                        "TAdsDictionary.AliasName is not valid");
    EXPECT_EQ(dictionary_->AliasName(), "");
    EXPECT_EQ(dictionary_->ConnectPath(), path_);
    EXPECT_EQ(dictionary_->ResolvedPath(), path_);
  }
}

}  // namespace
