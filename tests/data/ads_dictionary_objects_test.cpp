// The dictionary component's views, procedures, links, triggers and replication objects, with
// the conversion of their enumerations and option sets to the engine's codes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client_engine.h"
#include "data/adsdata/ads_database_error.h"
#include "data/adsdictionary/ads_dictionary.h"
#include "data/adsdictionary/link_calls.h"
#include "data/adsdictionary/object_options.h"
#include "dictionary_fixture.h"
#include "engine_call_log.h"
#include "framework/strings.h"

namespace {

using data::EADSDatabaseError;
using data::TAdsLinkOptions;
using data::TAdsTriggerOptions;
using datatest::ArgumentsOf;
using Arguments = std::vector<std::string>;
using Names = std::vector<std::string>;

// Create sends the options as given: ForAllUsers is 1, UseCurrentLogin 2, FixedPath 4 and all
// three 7. Modify always adds the ForAllUsers bit, so {} gives 1 and FixedPath gives 4 | 1 = 5.
TEST(ObjectOptions, LinkOptionsForCreatingAndModifying) {
  const struct {
    TAdsLinkOptions options;
    uint32_t create;
    uint32_t modify;
  } cases[] = {
      {{}, 0, 1},
      {{data::loAdsForAllUsers}, 1, 1},
      {{data::loAdsUseCurrentLogin}, 2, 3},
      {{data::loAdsFixedPath}, 4, 5},
      {{data::loAdsForAllUsers, data::loAdsUseCurrentLogin, data::loAdsFixedPath}, 7, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.Mask());
    EXPECT_EQ(data::CreateLinkOptions(c.options), c.create);
    EXPECT_EQ(data::ModifyLinkOptions(c.options), c.modify);
  }
}

// The trigger type codes are single bits (1, 2, 4 and 8), while the event and container codes
// count up from 1.
TEST(ObjectOptions, TriggerEnumerationsHaveTheirEngineCodes) {
  EXPECT_EQ(data::EngineTriggerEvent(data::teAdsInsert), 1u);
  EXPECT_EQ(data::EngineTriggerEvent(data::teAdsUpdate), 2u);
  EXPECT_EQ(data::EngineTriggerEvent(data::teAdsDelete), 3u);
  EXPECT_EQ(data::EngineTriggerType(data::trAdsBefore), 1u);
  EXPECT_EQ(data::EngineTriggerType(data::trAdsInsteadOf), 2u);
  EXPECT_EQ(data::EngineTriggerType(data::trAdsAfter), 4u);
  EXPECT_EQ(data::EngineTriggerType(data::trAdsConflict), 8u);
  EXPECT_EQ(data::EngineTriggerContainer(data::tcAdsSQLScript), 1u);
  EXPECT_EQ(data::EngineTriggerContainer(data::tcAdsSharedLibrary), 2u);
  EXPECT_EQ(data::EngineTriggerContainer(data::tcAdsComponentObject), 3u);
}

// Values with memos and blobs start as 3. NoMemosOrBlobs drops that to 1, NoValues drops it to 0,
// and OwnTransaction adds 4, giving 7, or 4 without values.
TEST(ObjectOptions, TriggerOptions) {
  const struct {
    const char* what;
    TAdsTriggerOptions options;
    uint32_t value;
  } cases[] = {
      {"values with their memos and blobs", {}, 3},
      {"values without memos and blobs", {data::toAdsNoMemosOrBlobs}, 1},
      {"no values, so no memos or blobs", {data::toAdsNoValues}, 0},
      {"neither", {data::toAdsNoMemosOrBlobs, data::toAdsNoValues}, 0},
      {"own transaction", {data::toAdsOwnTransaction}, 7},
      {"own transaction without values", {data::toAdsNoValues, data::toAdsOwnTransaction}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(data::EngineTriggerOptions(c.options), c.value);
  }
}

// Article options map IncludeNewColumns to 1 and ChangedColumnsOnly to 2. Subscription options are
// one bit each and combine by OR, so Enabled with SkipFailed gives 1 | 8 = 9.
TEST(ObjectOptions, ReplicationOptions) {
  EXPECT_EQ(data::EnginePublicationOptions({}), 0u);
  EXPECT_EQ(data::EngineArticleOptions({}), 0u);
  EXPECT_EQ(data::EngineArticleOptions({data::aoAdsIncludeNewColumns}), 1u);
  EXPECT_EQ(data::EngineArticleOptions({data::aoAdsChangedColumnsOnly}), 2u);
  EXPECT_EQ(data::EngineSubscriptionOptions({data::soAdsEnabled}), 1u);
  EXPECT_EQ(data::EngineSubscriptionOptions({data::soAdsCompress}), 2u);
  EXPECT_EQ(data::EngineSubscriptionOptions({data::soAdsEncrypt}), 4u);
  EXPECT_EQ(data::EngineSubscriptionOptions({data::soAdsSkipFailed}), 8u);
  EXPECT_EQ(data::EngineSubscriptionOptions({data::soAdsEnabled, data::soAdsSkipFailed}), 9u);
}

// Each test starts with a new dictionary holding the EMPLOYEE table. The call log is cleared, so
// only the test's own engine calls are compared.
class DictionaryObjects : public datatest::DictionaryTest {
 protected:
  void SetUp() override {
    CreateDictionary();
    AddTable("EMPLOYEE", "employee.adt");
    testsupport::EngineCallLog::Clear();
  }

  // Runs a name-listing call on a fresh string list and returns its entries for comparison.
  Names Listed(const std::function<void(framework::TStrings&)>& list) {
    framework::TStringList names;
    list(names);
    return names.ToVector();
  }
};

// The view added as STAFF is read back here under the lowercase name "staff" and is still found.
TEST_F(DictionaryObjects, ViewsAreAddedChangedAndRemoved) {
  dictionary_->AddView("STAFF", "everyone", "SELECT * FROM EMPLOYEE");
  const auto text = [&](uint16_t property) {
    return datatest::TextProperty([&](char* buffer, uint16_t* length) {
      dictionary_->GetViewProperty("staff", property, buffer, length);
    });
  };
  EXPECT_EQ(text(ADS_DD_VIEW_STATEMENT), "SELECT * FROM EMPLOYEE");
  EXPECT_EQ(text(ADS_DD_COMMENT), "everyone");
  const std::string changed = "SELECT NAME FROM EMPLOYEE";
  // The statement is passed without its terminator (size, not size + 1) and still reads back
  // whole.
  dictionary_->SetViewProperty("STAFF", ADS_DD_VIEW_STATEMENT, changed.c_str(),
                               static_cast<uint16_t>(changed.size()));
  EXPECT_EQ(text(ADS_DD_VIEW_STATEMENT), changed);
  EXPECT_EQ(Listed([&](framework::TStrings& l) { dictionary_->GetViewNames(l); }), Names{"STAFF"});
  // A DROP TABLE given as a view statement is refused with ADS_E_SQL, and the engine's native code
  // is kept on the error.
  try {
    dictionary_->AddView("BAD", "", "DROP TABLE EMPLOYEE");
    ADD_FAILURE() << "no error raised";
  } catch (const EADSDatabaseError& error) {
    EXPECT_EQ(error.ErrorCode(), static_cast<uint32_t>(ADS_E_SQL));
    EXPECT_NE(error.NativeErrorCode(), 0) << error.Message();
  }
  dictionary_->RemoveView("STAFF");
  EXPECT_EQ(Listed([&](framework::TStrings& l) { dictionary_->GetViewNames(l); }), Names{});
}

// No procedure was created, so both the read and the write are refused by the engine and raised as
// EADSDatabaseError.
TEST_F(DictionaryObjects, ProceduresThatDoNotExistAreReportedByTheEngine) {
  char buffer[20];
  uint16_t length = sizeof buffer;
  EXPECT_THROW(dictionary_->GetProcedureProperty("sp_Any", ADS_DD_COMMENT, buffer, &length),
               EADSDatabaseError);
  EXPECT_THROW(dictionary_->SetProcedureProperty("sp_Any", ADS_DD_COMMENT, "x", 1),
               EADSDatabaseError);
}

// Options are converted per call: {} creates with 0, FixedPath modifies with 5 and {} modifies
// with 1. The last modify therefore leaves ADS_LINK_FOR_ALL_USERS set, as the readback shows.
TEST_F(DictionaryObjects, LinksAreCreatedModifiedAndDroppedWithConvertedOptions) {
  dictionary_->CreateLink("OTHER", "other.add", "clerk", "pw", {});
  dictionary_->ModifyLink("OTHER", "other.add", "boss", "pw2", {data::loAdsFixedPath});
  dictionary_->ModifyLink("OTHER", "other.add", "boss", "pw2", {});
  EXPECT_EQ(ArgumentsOf("AdsDDCreateLink"),
            (std::vector<Arguments>{{HandleText(), "OTHER", "other.add", "clerk", "pw", "0"}}));
  EXPECT_EQ(ArgumentsOf("AdsDDModifyLink"),
            (std::vector<Arguments>{{HandleText(), "OTHER", "other.add", "boss", "pw2", "5"},
                                    {HandleText(), "OTHER", "other.add", "boss", "pw2", "1"}}));
  EXPECT_EQ(datatest::ShortProperty([&](void* buffer, uint16_t* length) {
              dictionary_->GetLinkProperty("OTHER", ADS_DD_LINK_OPTIONS, buffer, length);
            }),
            ADS_LINK_FOR_ALL_USERS);
  EXPECT_EQ(datatest::TextProperty([&](char* buffer, uint16_t* length) {
              dictionary_->GetLinkProperty("OTHER", ADS_DD_LINK_USER, buffer, length);
            }),
            "boss");
  EXPECT_EQ(Listed([&](framework::TStrings& l) { dictionary_->GetLinkNames(l); }), Names{"OTHER"});
  // The modified link is for all users, so only a global drop removes it.
  EXPECT_THROW(dictionary_->DropLink("OTHER", false), EADSDatabaseError);
  dictionary_->DropLink("OTHER", true);
  // The refused non-global drop is still logged, with "0", before the global drop's "1".
  EXPECT_EQ(ArgumentsOf("AdsDDDropLink"),
            (std::vector<Arguments>{{HandleText(), "OTHER", "0"}, {HandleText(), "OTHER", "1"}}));
  EXPECT_EQ(Listed([&](framework::TStrings& l) { dictionary_->GetLinkNames(l); }), Names{});
}

// The free routines return the engine's code instead of raising, so the first drop succeeds and
// the second reports ADS_E_NOT_IN_DICTIONARY. UseCurrentLogin is sent as 2.
TEST_F(DictionaryObjects, LinkRoutinesTakeTheHandleExplicitly) {
  EXPECT_EQ(data::CreateDictionaryLink(dictionary_->Handle(), "OTHER", "other.add", "", "",
                                       {data::loAdsUseCurrentLogin}),
            ADS_OK);
  EXPECT_EQ(data::DropDictionaryLink(dictionary_->Handle(), "OTHER", false), ADS_OK);
  EXPECT_EQ(data::DropDictionaryLink(dictionary_->Handle(), "OTHER", false),
            ADS_E_NOT_IN_DICTIONARY);
  EXPECT_EQ(ArgumentsOf("AdsDDCreateLink")[0].back(), "2");
}

// The trigger reaches the engine as type 8 (conflict), event 3 (delete) and container 1 (SQL
// script). The option set {NoMemosOrBlobs, OwnTransaction} is sent as 1 | 4 = 5.
TEST_F(DictionaryObjects, TriggersReachTheEngineWithTypeBeforeEvent) {
  dictionary_->CreateTrigger("AUDIT", "EMPLOYEE", data::teAdsDelete, data::trAdsConflict,
                             data::tcAdsSQLScript, "INSERT INTO LOG VALUES (1)", "", 7, "logs",
                             {data::toAdsNoMemosOrBlobs, data::toAdsOwnTransaction});
  EXPECT_EQ(ArgumentsOf("AdsDDCreateTrigger"),
            (std::vector<Arguments>{{HandleText(), "AUDIT", "EMPLOYEE", "8", "3", "1",
                                     "INSERT INTO LOG VALUES (1)", "", "7", "logs", "5"}}));
  const auto number = [&](uint16_t property) {
    return datatest::ShortProperty([&](void* buffer, uint16_t* length) {
      // Properties are looked up both as table::name and by the bare name, and both reach the same
      // trigger.
      dictionary_->GetTriggerProperty("EMPLOYEE::AUDIT", property, buffer, length);
    });
  };
  EXPECT_EQ(number(ADS_DD_TRIGGER_TYPE), ADS_TRIGGER_ON_CONFLICT);
  EXPECT_EQ(number(ADS_DD_TRIGGER_EVENT), ADS_TRIGGER_ON_DELETE);
  EXPECT_EQ(number(ADS_DD_TRIGGER_OPTIONS), ADS_TRIGGER_PASS_VALUES | ADS_TRIGGER_OWN_TRANSACTION);
  EXPECT_EQ(number(ADS_DD_TRIGGER_PRIORITY), 7u);
  // The length 9 is that of "audit log" without a terminator.
  dictionary_->SetTriggerProperty("AUDIT", ADS_DD_COMMENT, "audit log", 9);
  EXPECT_EQ(datatest::TextProperty([&](char* buffer, uint16_t* length) {
              dictionary_->GetTriggerProperty("AUDIT", ADS_DD_COMMENT, buffer, length);
            }),
            "audit log");
  EXPECT_EQ(Listed([&](framework::TStrings& l) { dictionary_->GetTriggerNames(l); }),
            Names{"AUDIT"});
  // The engine runs SQL scripts only.
  EXPECT_THROW(dictionary_->CreateTrigger("LIB", "EMPLOYEE", data::teAdsInsert, data::trAdsBefore,
                                          data::tcAdsSharedLibrary, "lib.so", "run", 1, "", {}),
               EADSDatabaseError);
  dictionary_->RemoveTrigger("AUDIT");
  EXPECT_EQ(Listed([&](framework::TStrings& l) { dictionary_->GetTriggerNames(l); }), Names{});
}

// A publication with no options is sent as 0. ChangedColumnsOnly is sent as 2 and read back as
// ADS_ARTICLE_CHANGED_COLUMNS_ONLY. The article is deleted before its publication.
TEST_F(DictionaryObjects, PublicationsAndArticles) {
  dictionary_->CreatePublication("PUB", "nightly", {});
  EXPECT_EQ(ArgumentsOf("AdsDDCreatePublication"),
            (std::vector<Arguments>{{HandleText(), "PUB", "nightly", "0"}}));
  dictionary_->SetPublicationProperty("PUB", ADS_DD_COMMENT, "weekly", 6);
  EXPECT_EQ(datatest::TextProperty([&](char* buffer, uint16_t* length) {
              dictionary_->GetPublicationProperty("PUB", ADS_DD_COMMENT, buffer, length);
            }),
            "weekly");
  // The column list and the filter pass through unchanged after the publication and table names.
  dictionary_->CreateArticle("PUB", "EMPLOYEE", "ID;NAME", "ID > 10",
                             {data::aoAdsChangedColumnsOnly});
  EXPECT_EQ(ArgumentsOf("AdsDDCreateArticle"),
            (std::vector<Arguments>{{HandleText(), "PUB", "EMPLOYEE", "ID;NAME", "ID > 10", "2"}}));
  EXPECT_EQ(datatest::ShortProperty([&](void* buffer, uint16_t* length) {
              dictionary_->GetArticleProperty("PUB", "EMPLOYEE", ADS_DD_ARTICLE_OPTIONS, buffer,
                                              length);
            }),
            ADS_ARTICLE_CHANGED_COLUMNS_ONLY);
  dictionary_->SetArticleProperty("PUB", "EMPLOYEE", ADS_DD_COMMENT, "c", 1);
  EXPECT_EQ(datatest::TextProperty([&](char* buffer, uint16_t* length) {
              dictionary_->GetArticleProperty("PUB", "EMPLOYEE", ADS_DD_COMMENT, buffer, length);
            }),
            "c");
  EXPECT_EQ(Listed([&](framework::TStrings& l) { dictionary_->GetArticleNames("PUB", l); }),
            Names{"EMPLOYEE"});
  dictionary_->DeleteArticle("PUB", "EMPLOYEE");
  EXPECT_EQ(Listed([&](framework::TStrings& l) { dictionary_->GetArticleNames("PUB", l); }),
            Names{});
  dictionary_->DeletePublication("PUB");
  EXPECT_EQ(Listed([&](framework::TStrings& l) { dictionary_->GetPublicationNames(l); }), Names{});
}

// The forward flag is sent as "0" or "1" between the queue and the comment. {Enabled, Encrypt}
// gives 1 | 4 = 5 and SkipFailed gives 8, and both read back through the subscription properties.
TEST_F(DictionaryObjects, SubscriptionsSendForwardAsAFlag) {
  dictionary_->CreatePublication("PUB", "", {});
  const struct {
    const char* name;
    bool forward;
    data::TAdsSubscriptionOptions options;
    const char* flag;
    uint16_t engineOptions;
  } cases[] = {
      {"SUB0", false, {data::soAdsEnabled, data::soAdsEncrypt}, "0", 5},
      {"SUB1", true, {data::soAdsSkipFailed}, "1", 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is cleared per case, so each comparison sees only that case's
    // AdsDDCreateSubscription.
    testsupport::EngineCallLog::Clear();
    dictionary_->CreateSubscription(c.name, "PUB", "target.add", "repl", "pw", "QUEUE", c.forward,
                                    "to head office", c.options);
    EXPECT_EQ(
        ArgumentsOf("AdsDDCreateSubscription"),
        (std::vector<Arguments>{{HandleText(), c.name, "PUB", "target.add", "repl", "pw", "QUEUE",
                                 c.flag, "to head office", std::to_string(c.engineOptions)}}));
    const auto number = [&](uint16_t property) {
      return datatest::ShortProperty([&](void* buffer, uint16_t* length) {
        dictionary_->GetSubscriptionProperty(c.name, property, buffer, length);
      });
    };
    EXPECT_EQ(number(ADS_DD_SUBSCRIPTION_FORWARD), c.forward ? 1u : 0u);
    EXPECT_EQ(number(ADS_DD_SUBSCRIPTION_OPTIONS), c.engineOptions);
  }
  // The length 3 covers "Q2" with its terminator.
  dictionary_->SetSubscriptionProperty("SUB0", ADS_DD_SUBSCRIPTION_QUEUE, "Q2", 3);
  EXPECT_EQ(datatest::TextProperty([&](char* buffer, uint16_t* length) {
              dictionary_->GetSubscriptionProperty("SUB0", ADS_DD_SUBSCRIPTION_QUEUE, buffer,
                                                   length);
            }),
            "Q2");
  EXPECT_EQ(Listed([&](framework::TStrings& l) { dictionary_->GetSubscriptionNames(l); }),
            (Names{"SUB0", "SUB1"}));
  EXPECT_THROW(dictionary_->DeletePublication("PUB"), EADSDatabaseError) << "still subscribed";
  // Both subscriptions have to be deleted before the publication can be.
  dictionary_->DeleteSubscription("SUB0");
  dictionary_->DeleteSubscription("SUB1");
  dictionary_->DeletePublication("PUB");
}

}  // namespace
