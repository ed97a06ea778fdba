/*
 * Tests the table search calls against a temporary folder filled in SetUp. A find-first call opens
 * a search handle and returns the first matching name, find-next calls go on until
 * ADS_E_NO_MORE_TABLES, and a close releases the handle. The cases cover case-blind masks, masks
 * with a relative or absolute folder, the empty and null mask, and the two-name form that also
 * gives the full path. They also check that handles belong to one connection, that disconnecting
 * ends searches, and how a too-short buffer behaves. Names are compared in exact order, sorted
 * without regard to case.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client_engine.h"
#include "engine_test_support.h"
#include "temp_folder.h"

namespace {

using enginetest::ScopedConnection;

class TableSearches : public testing::Test {
 protected:
  void SetUp() override {
    // The files hold only "x", so a search matches by name and not by content; notes.txt,
    // .hidden.adt and the folder.adt directory are there to be left out.
    for (const char* name :
         {"mcompany.ADT", "Employee.adt", "PAYPARA.ADT", "notes.txt", "old.DBF", ".hidden.adt"}) {
      folder_.WriteFile(name, "x");
    }
    folder_.MakeFolder("folder.adt");
    folder_.WriteFile("Company/C1/CODE.ADT", "x");
  }

  // Every file name a search for mask hands out, or the error that ended it early.
  std::vector<std::string> FindAll(const char* mask) {
    std::vector<std::string> names;
    char name[260];
    uint16_t length = sizeof name;
    AdsHandle search = 0;
    uint32_t result = AdsFindFirstTable(connection_.handle(), mask, name, &length, &search);
    while (result == ADS_OK) {
      names.emplace_back(name, length);
      // The call overwrites length with the name's length, so it is reset to the full capacity
      // before each next call.
      length = sizeof name;
      result = AdsFindNextTable(connection_.handle(), search, name, &length);
    }
    // The loop ends on any non-OK result; this check tells a normal end from any other error.
    EXPECT_EQ(result, ADS_E_NO_MORE_TABLES);
    // When nothing matches the engine leaves the handle 0 (see the test below), so there is
    // nothing to close.
    if (search != 0) {
      EXPECT_EQ(AdsFindClose(connection_.handle(), search), ADS_OK);
    }
    return names;
  }

  testsupport::TempFolder folder_;
  // Declared after folder_, so the connection opens a folder that already exists.
  ScopedConnection connection_{folder_.Path()};
};

TEST_F(TableSearches, MaskMatchesFileNamesWithoutRegardToCase) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(FindAll("*.ADT"), (Names{"Employee.adt", "mcompany.ADT", "PAYPARA.ADT"}));
  EXPECT_EQ(FindAll("*.adt"), (Names{"Employee.adt", "mcompany.ADT", "PAYPARA.ADT"}));
  EXPECT_EQ(FindAll("p*"), (Names{"PAYPARA.ADT"}));
  // An empty mask gives the .adt and .DBF files but neither the text file, the dot-named file nor
  // the directory; the order Employee, mcompany, old, PAYPARA ignores case.
  EXPECT_EQ(FindAll(""), (Names{"Employee.adt", "mcompany.ADT", "old.DBF", "PAYPARA.ADT"}));
  EXPECT_EQ(FindAll(nullptr), FindAll(""));
}

TEST_F(TableSearches, MaskMayNameAFolder) {
  using Names = std::vector<std::string>;
  // Resolved against the connection's folder and matched without case, though the folders were
  // made as "Company/C1".
  EXPECT_EQ(FindAll("company\\c1\\*.adt"), (Names{"CODE.ADT"}));
  EXPECT_EQ(FindAll((folder_.Path() + "\\Company\\C1\\*.ADT").c_str()), (Names{"CODE.ADT"}));
}

TEST_F(TableSearches, NothingFoundGivesNoMoreTablesAndNoHandle) {
  char name[260];
  uint16_t length = sizeof name;
  // Preset to 5 so the test proves the engine clears the handle on failure.
  AdsHandle search = 5;
  EXPECT_EQ(AdsFindFirstTable(connection_.handle(), "*.xyz", name, &length, &search),
            ADS_E_NO_MORE_TABLES);
  EXPECT_EQ(search, 0u);
  length = sizeof name;
  // A mask in a folder that does not exist also ends with no-more-tables rather than a path error.
  EXPECT_EQ(AdsFindFirstTable(connection_.handle(), "missing\\*.adt", name, &length, &search),
            ADS_E_NO_MORE_TABLES);
}

TEST_F(TableSearches, TwoNameFormGivesTableNameAndFilePath) {
  std::vector<std::pair<std::string, std::string>> found;
  char table[260];
  char file[260];
  uint16_t tableLength = sizeof table;
  uint16_t fileLength = sizeof file;
  AdsHandle search = 0;
  uint32_t result = AdsFindFirstTable62(connection_.handle(), "*.adt", table, &tableLength, file,
                                        &fileLength, &search);
  while (result == ADS_OK) {
    found.emplace_back(std::string(table, tableLength), std::string(file, fileLength));
    tableLength = sizeof table;
    fileLength = sizeof file;
    result =
        AdsFindNextTable62(connection_.handle(), search, table, &tableLength, file, &fileLength);
  }
  EXPECT_EQ(result, ADS_E_NO_MORE_TABLES);
  EXPECT_EQ(AdsFindClose(connection_.handle(), search), ADS_OK);
  // The table name is the file name without its extension, and the path keeps the file's own case.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Employee", folder_.Join("Employee.adt")},
      {"mcompany", folder_.Join("mcompany.ADT")},
      {"PAYPARA", folder_.Join("PAYPARA.ADT")},
  };
  EXPECT_EQ(found, expected);
}

TEST_F(TableSearches, SearchHandlesBelongToTheirConnection) {
  char name[260];
  uint16_t length = sizeof name;
  AdsHandle search = 0;
  ASSERT_EQ(AdsFindFirstTable(connection_.handle(), "*.adt", name, &length, &search), ADS_OK);
  uint16_t kind = 0;
  ASSERT_EQ(AdsGetHandleType(search, &kind), ADS_OK);
  EXPECT_EQ(kind, ADS_HANDLE_TABLE_SEARCH);

  ScopedConnection other(folder_.Path());
  length = sizeof name;
  // A search handle is refused through any connection but the one that opened it.
  EXPECT_EQ(AdsFindNextTable(other.handle(), search, name, &length), ADS_E_INVALID_HANDLE);
  EXPECT_EQ(AdsFindClose(other.handle(), search), ADS_E_INVALID_HANDLE);
  // A connection handle is not accepted as a search handle.
  EXPECT_EQ(AdsFindClose(connection_.handle(), connection_.handle()), ADS_E_INVALID_HANDLE);
  // A zero connection is reported as a bad connection, before the search handle is looked at.
  EXPECT_EQ(AdsFindNextTable(0, search, name, &length), ADS_E_INVALID_CONNECTION);

  ASSERT_EQ(AdsFindClose(connection_.handle(), search), ADS_OK);
  // Once closed, the handle is no longer valid, so a second close is refused.
  EXPECT_EQ(AdsFindClose(connection_.handle(), search), ADS_E_INVALID_HANDLE);
}

TEST_F(TableSearches, DisconnectEndsOpenSearches) {
  // A raw connection rather than ScopedConnection, because the test disconnects it itself.
  AdsHandle connection = enginetest::Connect(folder_.Path());
  char name[260];
  uint16_t length = sizeof name;
  AdsHandle search = 0;
  ASSERT_EQ(AdsFindFirstTable(connection, "*.adt", name, &length, &search), ADS_OK);
  ASSERT_EQ(AdsDisconnect(connection), ADS_OK);
  uint16_t kind = 0;
  EXPECT_EQ(AdsGetHandleType(search, &kind), ADS_E_INVALID_HANDLE);
}

TEST_F(TableSearches, ShortNameBufferIsRefusedButTheSearchGoesOn) {
  char name[260];
  uint16_t length = sizeof name;
  AdsHandle search = 0;
  ASSERT_EQ(AdsFindFirstTable(connection_.handle(), "*.adt", name, &length, &search), ADS_OK);
  char tiny[3];
  length = sizeof tiny;
  // First gave Employee.adt, so this call is for mcompany.ADT: it is refused and length becomes
  // the 12 bytes needed. The next call returns PAYPARA.ADT, so the refused name is used up, not
  // offered again.
  EXPECT_EQ(AdsFindNextTable(connection_.handle(), search, tiny, &length), ADS_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(length, std::string("mcompany.ADT").size());
  length = sizeof name;
  EXPECT_EQ(AdsFindNextTable(connection_.handle(), search, name, &length), ADS_OK);
  EXPECT_EQ(std::string(name, length), "PAYPARA.ADT");
  AdsFindClose(connection_.handle(), search);
}

}  // namespace
