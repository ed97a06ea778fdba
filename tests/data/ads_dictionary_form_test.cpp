// The dictionary component in stored forms: its published properties, and the connect that a
// stored IsConnected asks for at the end of loading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/adsdata/ads_database_error.h"
#include "data/adsdictionary/ads_dictionary.h"
#include "data/component_classes.h"
#include "dictionary_fixture.h"
#include "framework/exception_handler.h"
#include "framework/form_reader.h"
#include "framework/form_writer.h"

namespace {

using data::TAdsDictionary;

// Reads form text into stored_, a parentless component, so the dictionary goes through the same
// loading steps as a stored form.
class DictionaryForm : public datatest::DictionaryTest {
 protected:
  // Registers the data component classes so the reader can create a TAdsDictionary from the class
  // name in the text.
  void SetUp() override { data::RegisterDataComponentClasses(); }

  // Reads a form holding one dictionary "Dict1" with `properties` into a new form component.
  TAdsDictionary* Read(const std::string& properties) {
    framework::ReadComponentText(
        "object Form2: TComponent\n  object Dict1: TAdsDictionary\n" + properties + "  end\nend\n",
        stored_);
    // dynamic_cast yields nullptr when Dict1 is missing or is not a dictionary, which the tests
    // check before using it.
    return dynamic_cast<TAdsDictionary*>(stored_.FindComponent("Dict1"));
  }

  static std::string Quoted(const std::string& text) { return "'" + text + "'"; }

  framework::TComponent stored_{nullptr};
};

// IsConnected is read first, yet the connect waits for the end of loading. It therefore uses the
// path, prompt setting, user and server types that follow it in the text.
TEST_F(DictionaryForm, StoredConnectedStateConnectsOnceTheWholeFormIsRead) {
  PrepareDictionary();
  // IsConnected comes before the path, the log-in and the prompt setting.
  TAdsDictionary* dictionary = Read("    IsConnected = True\n    ConnectPath = " + Quoted(path_) +
                                    "\n    LoginPrompt = False\n    UserName = 'ADSSYS'\n"
                                    "    AdsServerTypes = [stADS_REMOTE, stADS_LOCAL]\n");
  ASSERT_NE(dictionary, nullptr);
  EXPECT_TRUE(dictionary->IsConnected());
  EXPECT_EQ(dictionary->ConnectPath(), path_);
  EXPECT_EQ(dictionary->AdsServerTypes(),
            (data::TAdsServerTypes{data::stADS_REMOTE, data::stADS_LOCAL}));
}

// A folder path is not a dictionary, so the deferred connect fails, and at run time the error
// propagates out of Read.
TEST_F(DictionaryForm, AStoredConnectFailureIsRaisedAtRunTime) {
  EXPECT_THROW(Read("    IsConnected = True\n    ConnectPath = " + Quoted(folder_.Path()) +
                    "\n    LoginPrompt = False\n"),
               data::EADSDatabaseError);
}

// At design time a failed deferred connect goes to the exception handler instead of being thrown,
// and the component stays disconnected. The previous handler is restored before the checks.
TEST_F(DictionaryForm, AStoredConnectFailureGoesToTheHandlerAtDesignTime) {
  std::vector<std::string> handled;
  auto previous = framework::SetExceptionHandler(
      [&](const framework::Exception& error) { handled.push_back(error.Message()); });
  dictionary_->SetDesigning(true);
  dictionary_->BeginReading();
  dictionary_->SetIsConnected(true);
  dictionary_->EndReading();
  EXPECT_FALSE(dictionary_->IsConnected());
  dictionary_->Loaded();
  framework::SetExceptionHandler(std::move(previous));
  EXPECT_EQ(handled,
            std::vector<std::string>{"A connection string must be specified prior to connecting."});
  EXPECT_FALSE(dictionary_->IsConnected());
}

// Each expected line must appear strictly after the previous one in the written text. An empty
// AliasName is left out entirely.
TEST_F(DictionaryForm, PublishedPropertiesAreWrittenInTheirOrder) {
  CreateDictionary();
  dictionary_->SetPassword("QPLMX4830");
  dictionary_->SetUserName("ADSSYS");
  dictionary_->SetLoginPrompt(false);
  dictionary_->SetCommunicationType(data::ctAdsTCPIP);
  dictionary_->SetAdsServerTypes({data::stADS_LOCAL});
  const std::string stored = framework::WriteComponentText(form_);
  const std::vector<std::string> lines = {
      "Password = 'QPLMX4830'", "AdsServerTypes = [stADS_LOCAL]",
      "IsConnected = True",     "ConnectPath = " + Quoted(path_),
      "LoginPrompt = False",    "CommunicationType = ctAdsTCPIP",
      "UserName = 'ADSSYS'"};
  size_t previous = 0;
  for (const std::string& line : lines) {
    const size_t found = stored.find(line);
    ASSERT_NE(found, std::string::npos) << line << " in\n" << stored;
    EXPECT_GT(found, previous) << line << " out of order in\n" << stored;
    previous = found;
  }
  EXPECT_EQ(stored.find("AliasName"), std::string::npos) << "an empty alias is not written";
}

}  // namespace
