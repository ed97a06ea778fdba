// Calculated and lookup fields, filters, searches, master-detail links and control
// notifications.
#include <gtest/gtest.h>

#include "dataset_test_support.h"
#include "framework/numeric_fields.h"
#include "framework/string_field.h"

namespace testfixture {
namespace {

// A table with persistent fields ID, NAME, AMOUNT and the calculated DOUBLED and POSITION.
TMemoryDataSet* MakeCalculatedTable(TComponent& form) {
  // NAME has a definition but no persistent field, so the dataset uses only the four fields
  // created here, and DefaultFields is false.
  auto* table = new TMemoryDataSet(&form);
  table->SetName("Calc");
  table->FieldDefs().Add("ID", ftInteger);
  table->FieldDefs().Add("NAME", ftString, 10);
  table->FieldDefs().Add("AMOUNT", ftFloat);
  for (const char* name : {"ID", "AMOUNT"}) {
    // The static_cast gives the two branches of the conditional a common pointer type.
    TField* field = std::string(name) == "ID" ? static_cast<TField*>(new TIntegerField(&form))
                                              : new TFloatField(&form);
    field->SetFieldName(name);
    field->SetDataSet(table);
  }
  auto* doubled = new TFloatField(&form);
  doubled->SetFieldName("DOUBLED");
  doubled->SetFieldKind(fkCalculated);
  doubled->SetDataSet(table);
  auto* position = new TIntegerField(&form);
  position->SetFieldName("POSITION");
  position->SetFieldKind(fkCalculated);
  position->SetDataSet(table);
  // Runs for each record as it is read and again after a field change. DOUBLED stays null when
  // AMOUNT is null, and POSITION stores RecNo at the time of calculation.
  table->OnCalcFields = [](TDataSet& d) {
    if (!d.FieldByName("AMOUNT").IsNull()) {
      d.FieldByName("DOUBLED").SetAsFloat(d.FieldByName("AMOUNT").AsFloat() * 2);
    }
    d.FieldByName("POSITION").SetAsInteger(d.RecNo());
  };
  table->Open();
  for (int id = 1; id <= 3; ++id)
    table->AppendRecord({id, id * 10.0});
  table->First();
  return table;
}

TEST(CalculatedFieldTest, ValuesAreComputedForEveryRecordAndAfterChanges) {
  TComponent form(nullptr);
  TMemoryDataSet* table = MakeCalculatedTable(form);
  EXPECT_FALSE(table->DefaultFields());
  EXPECT_EQ(table->FieldCount(), 4);
  // Calculated values take 8 bytes for DOUBLED and 4 for POSITION, each followed by one more byte.
  EXPECT_EQ(table->CalcFieldsSize(), 8 + 1 + 4 + 1);
  // A calculated field has no column in the definitions, so its FieldNo is -1.
  EXPECT_EQ(table->FieldByName("DOUBLED").FieldNo(), -1);
  std::vector<double> doubled;
  std::vector<int> positions;
  while (!table->Eof()) {
    doubled.push_back(table->FieldByName("DOUBLED").AsFloat());
    positions.push_back(table->FieldByName("POSITION").AsInteger());
    table->Next();
  }
  EXPECT_EQ(doubled, (std::vector<double>{20, 40, 60}));
  EXPECT_EQ(positions, (std::vector<int>{1, 2, 3})) << "RecNo during calculation";
  table->First();
  table->Edit();
  table->FieldByName("AMOUNT").SetAsFloat(7);
  EXPECT_EQ(table->FieldByName("DOUBLED").AsFloat(), 14) << "recalculated on change";
  table->Cancel();
  // Cancel restores AMOUNT 10, and DOUBLED is computed again as 20.
  EXPECT_EQ(table->FieldByName("DOUBLED").AsFloat(), 20);
}

TEST(CalculatedFieldTest, PersistentFieldsMustMatchTheDefinitions) {
  TComponent form(nullptr);
  auto* table = new TMemoryDataSet(&form);
  table->SetName("T");
  table->FieldDefs().Add("ID", ftInteger);
  // A string field named ID against an integer definition makes Open fail.
  auto* wrong = new TStringField(&form);
  wrong->SetFieldName("ID");
  wrong->SetDataSet(table);
  try {
    table->Open();
    FAIL();
  } catch (const EDatabaseError& e) {
    // The message names the field's own type first and the definition's type second.
    EXPECT_EQ(e.Message(), "T: Type mismatch for field 'ID', expecting: String actual: Integer");
  }
  EXPECT_FALSE(table->Active());
  // A failed open leaves the dataset closed with no record buffers allocated.
  EXPECT_EQ(table->buffers_allocated, 0);
}

TEST(LookupFieldTest, ResultComesFromTheLookupDataSet) {
  TComponent form(nullptr);
  TMemoryDataSet* customers = MakeTable(form, "Customers", 3);
  auto* orders = new TMemoryDataSet(&form);
  orders->SetName("Orders");
  orders->FieldDefs().Add("ORDER_NO", ftInteger);
  orders->FieldDefs().Add("CUST_ID", ftInteger);
  for (const char* name : {"ORDER_NO", "CUST_ID"}) {
    auto* field = new TIntegerField(&form);
    field->SetFieldName(name);
    field->SetDataSet(orders);
  }
  auto* customer_name = new TStringField(&form);
  customer_name->SetFieldName("CUSTOMER");
  // CUSTOMER shows the NAME of the customer whose ID equals the order's CUST_ID.
  customer_name->SetFieldKind(fkLookup);
  customer_name->SetLookupDataSet(customers);
  customer_name->SetKeyFields("CUST_ID");
  customer_name->SetLookupKeyFields("ID");
  customer_name->SetLookupResultField("NAME");
  customer_name->SetDataSet(orders);
  orders->Open();
  orders->AppendRecord({100, 2});
  orders->AppendRecord({101, 9});
  // Order 101 names a customer that does not exist, and order 102 has a null key. Both give a null
  // lookup.
  orders->AppendRecord({102, Variant::Null()});
  orders->First();
  std::vector<std::string> names;
  while (!orders->Eof()) {
    names.push_back(orders->FieldByName("CUSTOMER").IsNull()
                        ? "<null>"
                        : orders->FieldByName("CUSTOMER").AsString());
    orders->Next();
  }
  EXPECT_EQ(names, (std::vector<std::string>{"N2", "<null>", "<null>"}));
  EXPECT_EQ(customers->FieldByName("ID").AsInteger(), 1) << "lookup does not move";
  delete customers;
  EXPECT_EQ(customer_name->LookupDataSet(), nullptr) << "forgotten when freed";
}

TEST(LookupFieldTest, IncompleteLookupInformationIsRefusedAtOpen) {
  TComponent form(nullptr);
  auto* table = new TMemoryDataSet(&form);
  table->SetName("T");
  table->FieldDefs().Add("ID", ftInteger);
  auto* id = new TIntegerField(&form);
  id->SetFieldName("ID");
  id->SetDataSet(table);
  auto* lookup = new TStringField(&form);
  lookup->SetFieldName("L");
  lookup->SetFieldKind(fkLookup);
  // No lookup dataset or key fields are set, so Open refuses the field.
  lookup->SetDataSet(table);
  try {
    table->Open();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "T: Lookup information for field 'L' is incomplete");
  }
}

TEST(SearchTest, LocateWithOptionsAndLookupWithoutMoving) {
  TComponent form(nullptr);
  TMemoryDataSet* table = MakeTable(form, "Table1", 5);
  struct Case {
    const char* fields;
    Variant values;
    TLocateOptions options;
    int found_id;  // 0: not found
  };
  // Locate compares case-sensitively unless loCaseInsensitive is given, so n3 misses N3.
  // loPartialKey matches a prefix, and the search starts from the first record, so N finds ID 1
  // even though the cursor is on 2. Several fields take an array of values, and all of them must
  // match.
  const Case cases[] = {
      {"ID", Variant(4), {}, 4},
      {"NAME", Variant("n3"), {}, 0},
      {"NAME", Variant("n3"), {loCaseInsensitive}, 3},
      {"NAME", Variant("N"), {loPartialKey}, 1},
      {"ID;NAME", Variant::ArrayOf({5, "N5"}), {}, 5},
      {"ID;NAME", Variant::ArrayOf({5, "N4"}), {}, 0},
  };
  for (const Case& c : cases) {
    // Each case starts on record 2, so a failed Locate can be seen to leave the cursor there.
    table->SetRecNo(2);
    const bool found = table->Locate(c.fields, c.values, c.options);
    EXPECT_EQ(found, c.found_id != 0) << c.fields;
    EXPECT_EQ(table->FieldByName("ID").AsInteger(), found ? c.found_id : 2)
        << "a failed locate stays";
  }
  table->SetRecNo(1);
  // Lookup returns the result field of the matching record, here record 4's AMOUNT, without
  // changing the current record.
  EXPECT_EQ(table->Lookup("NAME", Variant("N4"), "AMOUNT").AsDouble(), 6.0);
  EXPECT_TRUE(table->Lookup("NAME", Variant("none"), "AMOUNT").IsNull());
  // Several result fields come back as an array in the order they are named.
  EXPECT_EQ(table->Lookup("ID", Variant(2), "ID;NAME"), Variant::ArrayOf({2, "N2"}));
  EXPECT_EQ(table->FieldByName("ID").AsInteger(), 1);
  table->Next();
  EXPECT_EQ(table->FieldByName("ID").AsInteger(), 2) << "the cursor comes back to the window";
}

TEST(FilterTest, FilteredDataSetShowsAcceptedRecordsOnly) {
  TComponent form(nullptr);
  TMemoryDataSet* table = MakeTable(form, "Table1", 6);
  int asked = 0;
  table->OnFilterRecord = [&](TDataSet& d, bool& accept) {
    ++asked;
    // The dataset is in dsFilter state while the handler runs, and it returns to dsBrowse after
    // filtering.
    EXPECT_EQ(d.State(), dsFilter);
    accept = d.FieldByName("ID").AsInteger() % 2 == 0;
  };
  table->SetFiltered(true);
  // Turning filtering on reads records at once, so the handler has already been called.
  EXPECT_GT(asked, 0);
  EXPECT_EQ(WalkForward(*table), (std::vector<int>{2, 4, 6}));
  EXPECT_EQ(table->State(), dsBrowse);
  // Switching the filter off brings all six rows back.
  table->SetFiltered(false);
  EXPECT_EQ(WalkForward(*table).size(), 6u);
}

TEST(FilterTest, FindMovesBetweenAcceptedRecordsWithoutFiltering) {
  TComponent form(nullptr);
  TMemoryDataSet* table = MakeTable(form, "Table1", 7);
  // Filtered stays false, yet the Find methods still apply OnFilterRecord.
  table->OnFilterRecord = [](TDataSet& d, bool& accept) {
    accept = d.FieldByName("ID").AsInteger() % 3 == 0;
  };
  EXPECT_TRUE(table->FindFirst());
  EXPECT_EQ(table->FieldByName("ID").AsInteger(), 3);
  EXPECT_TRUE(table->FindNext());
  EXPECT_EQ(table->FieldByName("ID").AsInteger(), 6);
  // No multiple of 3 follows 6 in the range 1 to 7. So FindNext fails, Found turns false and the
  // cursor stays on 6.
  EXPECT_FALSE(table->FindNext());
  EXPECT_FALSE(table->Found());
  EXPECT_EQ(table->FieldByName("ID").AsInteger(), 6);
  EXPECT_TRUE(table->FindLast());
  EXPECT_EQ(table->FieldByName("ID").AsInteger(), 6);
  EXPECT_TRUE(table->FindPrior());
  EXPECT_EQ(table->FieldByName("ID").AsInteger(), 3);
}

// The orders dataset follows the customers through master_source and shows only the rows whose
// CUST_ID equals the current customer's ID.
class MasterDetailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    customers = MakeTable(form, "Customers", 3);
    master_source = new TDataSource(&form);
    master_source->SetDataSet(customers);
    orders = new TMemoryDataSet(&form);
    orders->SetName("Orders");
    orders->FieldDefs().Add("ORDER_NO", ftInteger);
    orders->FieldDefs().Add("CUST_ID", ftInteger);
    orders->Open();
    // Orders 10 to 13 belong to customers 1, 2, 1 and 3.
    for (const auto& [order, customer] : {std::pair{10, 1}, {11, 2}, {12, 1}, {13, 3}}) {
      orders->AppendRecord({order, customer});
    }
    orders->SetDetailFields("CUST_ID");
    orders->SetMasterSource(master_source);
    orders->SetMasterFields("ID");
  }

  // Walks the visible orders from the first one and leaves the cursor at Eof.
  std::vector<int> Orders() {
    std::vector<int> numbers;
    orders->First();
    while (!orders->Eof()) {
      numbers.push_back(orders->FieldByName("ORDER_NO").AsInteger());
      orders->Next();
    }
    return numbers;
  }

  TComponent form{nullptr};
  TMemoryDataSet* customers = nullptr;
  TDataSource* master_source = nullptr;
  TMemoryDataSet* orders = nullptr;
};

TEST_F(MasterDetailTest, DetailFollowsTheMasterRecord) {
  EXPECT_EQ(Orders(), (std::vector<int>{10, 12}));
  customers->Next();
  EXPECT_EQ(Orders(), (std::vector<int>{11}));
  customers->Last();
  EXPECT_EQ(Orders(), (std::vector<int>{13}));
  customers->Close();
  EXPECT_EQ(Orders().size(), 4u) << "a closed master removes the range";
}

TEST_F(MasterDetailTest, NewDetailRecordsTakeTheMasterKey) {
  customers->Next();
  orders->Append();
  // Append fills the detail key from the current master record, customer 2.
  EXPECT_EQ(orders->FieldByName("CUST_ID").AsInteger(), 2);
  orders->FieldByName("ORDER_NO").SetAsInteger(14);
  orders->Post();
  EXPECT_EQ(Orders(), (std::vector<int>{11, 14}));
}

TEST_F(MasterDetailTest, PendingDetailEditsArePostedBeforeTheMasterMoves) {
  orders->First();
  orders->Edit();
  orders->FieldByName("ORDER_NO").SetAsInteger(99);
  // Scrolling the master posts the pending detail edit before the visible range changes.
  customers->Next();
  EXPECT_EQ(orders->State(), dsBrowse);
  customers->First();
  EXPECT_EQ(Orders(), (std::vector<int>{99, 12}));
}

TEST_F(MasterDetailTest, CircularLinksAreRefused) {
  TDataSource detail_source(nullptr);
  detail_source.SetDataSet(orders);
  try {
    // orders already follows customers through master_source, so making customers follow orders
    // would close a loop.
    customers->SetMasterSource(&detail_source);
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Customers: Circular Data Link");
  }
  try {
    // Pointing the master source at orders would make orders its own master.
    master_source->SetDataSet(orders);
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Circular Data Link") << "an unnamed data source adds no prefix";
  }
  EXPECT_TRUE(customers->IsLinkedTo(&detail_source)) << "the detail follows the customers";
  EXPECT_FALSE(orders->IsLinkedTo(master_source));
  // Clearing the master source also clears the master fields.
  orders->SetMasterSource(nullptr);
  EXPECT_EQ(orders->MasterFields(), "");
}

TEST(DataLinkTest, NotificationsAndDisabledControls) {
  TComponent form(nullptr);
  TMemoryDataSet* table = MakeTable(form, "Table1", 4);
  TDataSource source(nullptr);
  source.SetDataSet(table);
  RecordingLink link;
  link.SetDataSource(&source);
  // Attaching the link to a source whose dataset is open reports it active at once.
  EXPECT_EQ(link.log, (std::vector<std::string>{"active"}));
  link.log.clear();
  table->Next();
  table->Edit();
  table->FieldByName("NAME").SetAsString("x");
  table->Post();
  // Each move or state change is preceded by a check browse notification. The edit reports the
  // record and the changed field, and Post ends with not editing and a data change.
  EXPECT_EQ(link.log, (std::vector<std::string>{"check browse", "scrolled -1", "check browse",
                                                "editing", "record", "field NAME", "check browse",
                                                "not editing", "changed"}));
  link.log.clear();
  // While controls are disabled, links receive nothing. EnableControls then sends a single data
  // change.
  table->DisableControls();
  table->First();
  table->Last();
  EXPECT_TRUE(link.log.empty());
  table->EnableControls();
  EXPECT_EQ(link.log, (std::vector<std::string>{"changed"}));
  int data_changes = 0;
  source.OnDataChange = [&](TDataSource&, TField*) { ++data_changes; };
  table->Prior();
  // OnDataChange fires once for one Prior.
  EXPECT_EQ(data_changes, 1);
  source.SetEnabled(false);
  // Disabling the data source deactivates its links, and enabling it activates them again.
  EXPECT_FALSE(link.Active());
  source.SetEnabled(true);
  EXPECT_TRUE(link.Active());
}

TEST(DataLinkTest, DataSourceAndDataSetMayGoInEitherOrder) {
  TComponent form(nullptr);
  TMemoryDataSet* table = MakeTable(form, "Table1", 1);
  auto* source = new TDataSource(&form);
  source->SetDataSet(table);
  RecordingLink link;
  link.SetDataSource(source);
  // Deleting the dataset clears the source's pointer to it and deactivates the link.
  delete table;
  EXPECT_EQ(source->DataSet(), nullptr);
  EXPECT_FALSE(link.Active());
  // Deleting the source clears the link's pointer to it.
  delete source;
  EXPECT_EQ(link.DataSource(), nullptr);
}

}  // namespace
}  // namespace testfixture
