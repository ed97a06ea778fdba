/*
 * Sets up and drives the dictionary component's test fixture. The constructor names the form and
 * the TAdsDictionary that takes the form as its owner, then clears the engine call log. The
 * helpers make dictionaries, table files and index tags with plain engine calls on connections of
 * their own, except CreateTag, which goes through the component's handle and so needs the
 * component connected first. The destructor puts the engine-wide server type back to the local
 * server, because that setting outlives a single test.
 */
#include "dictionary_fixture.h"

#include "engine_call_log.h"

namespace datatest {

DictionaryTest::DictionaryTest()
    : path_(folder_.Join("DB.add")), dictionary_(new data::TAdsDictionary(&form_)) {
  form_.SetName("Form1");
  dictionary_->SetName("AdsDictionary1");
  // Cleared last, so each test's log starts empty at this point.
  testsupport::EngineCallLog::Clear();
}

DictionaryTest::~DictionaryTest() {
  AdsSetServerType(ADS_SERVER_LOCAL);
}

void DictionaryTest::CreateDictionary() {
  dictionary_->CreateDictionary(path_, false, "test database");
}

void DictionaryTest::PrepareDictionary() {
  AdsHandle creator = 0;
  // ASSERT_EQ in a void helper returns from the helper on failure, which leaves the component
  // unconfigured. The creating connection is closed at once, so the component has to open its own
  // later.
  ASSERT_EQ(AdsDDCreate(path_.c_str(), 0, "", &creator), ADS_OK);
  ASSERT_EQ(AdsDisconnect(creator), ADS_OK);
  dictionary_->SetConnectPath(path_);
  dictionary_->SetUserName("ADSSYS");
  dictionary_->SetPassword("");
  dictionary_->SetLoginPrompt(false);
}

void DictionaryTest::CreateTableFile(const std::string& name, const std::string& fields,
                                     uint16_t tableType, uint16_t charType) {
  AdsHandle folder = 0;
  // This is a free-table connection to the folder, not to the dictionary. EXPECT rather than
  // ASSERT on the create keeps the disconnect below reachable if creation fails, and passing no
  // handle pointer leaves the new table closed.
  ASSERT_EQ(AdsConnect(folder_.Path().c_str(), &folder), ADS_OK);
  EXPECT_EQ(AdsCreateTable(folder, name.c_str(), nullptr, tableType, charType,
                           ADS_LOCKING_PROPRIETARY, ADS_RIGHTS_CHECK, fields.c_str(), nullptr),
            ADS_OK);
  AdsDisconnect(folder);
}

void DictionaryTest::AddTable(const std::string& name, const std::string& fileName) {
  CreateTableFile(fileName);
  dictionary_->AddTable(name, fileName, "", "", data::ttAdsADT, data::ANSI);
}

void DictionaryTest::CreateTag(const std::string& table, const std::string& tag,
                               const std::string& expression, uint32_t options) {
  AdsHandle cursor = 0;
  // The table is opened through the component's own handle, so the dictionary must already be
  // connected. The open is exclusive for the index creation, and the empty index file name puts
  // the tag in the structural index.
  ASSERT_EQ(
      AdsOpenTable(dictionary_->Handle(), table.c_str(), nullptr, ADS_TABLE_DEFAULT, ADS_CHARS_ANSI,
                   ADS_LOCKING_PROPRIETARY, ADS_RIGHTS_CHECK, ADS_OPEN_EXCLUSIVE, &cursor),
      ADS_OK);
  EXPECT_EQ(AdsCreateIndex(cursor, "", tag.c_str(), expression.c_str(), "", options, nullptr),
            ADS_OK);
  AdsCloseTable(cursor);
}

std::string DictionaryTest::HandleText() const {
  // Written as a decimal number, to compare with handle arguments in the log.
  return std::to_string(dictionary_->Handle());
}

// Keeps one inner vector per logged call, in log order; the result is empty when the log holds no
// call of `function`.
std::vector<std::vector<std::string>> ArgumentsOf(const std::string& function) {
  std::vector<std::vector<std::string>> arguments;
  for (const testsupport::EngineCall& call : testsupport::EngineCallLog::CallsOf(function))
    arguments.push_back(call.arguments);
  return arguments;
}

}  // namespace datatest
