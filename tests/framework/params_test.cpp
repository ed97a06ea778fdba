/*
 * Tests the SQL parameter support. The marker parser turns named markers into positional question
 * marks and returns the names in order. The parameter collection is built from that parse and is
 * covered for typed setters, lookup by name, copying values between collections, and equality.
 * Each test builds its own collection, so no state passes between tests.
 */
#include "framework/params.h"

#include <gtest/gtest.h>

#include "framework/exception.h"
#include "framework/sql_param_parser.h"

namespace framework {
namespace {

TEST(SqlParamParserTest, MarkersInOrderOfAppearance) {
  // Each case pairs the input SQL with the expected names, in order of appearance, and the
  // expected rewritten text. Quoted strings, quoted identifiers, brackets and both comment styles
  // hide markers. A doubled colon outside quotes becomes one literal colon. A colon followed by a
  // blank or an equals sign starts no marker.
  struct Case {
    const char* sql;
    std::vector<std::string> names;
    const char* text;
  };
  const Case cases[] = {
      {"SELECT * FROM t WHERE a = :A AND b=:b_2",
       {"A", "b_2"},
       "SELECT * FROM t WHERE a = ? AND b=?"},
      {"UPDATE t SET x=:x WHERE y=:x", {"x", "x"}, "UPDATE t SET x=? WHERE y=?"},
      {"SELECT '::a :b' FROM t", {}, "SELECT '::a :b' FROM t"},
      {"SELECT \"col:x\", [a:b] FROM t", {}, "SELECT \"col:x\", [a:b] FROM t"},
      {"SELECT a::b FROM t", {}, "SELECT a:b FROM t"},
      {"SELECT :\"my param\" FROM t", {"my param"}, "SELECT ? FROM t"},
      {"x = :a+1", {"a"}, "x = ?+1"},
      {"-- :c\nSELECT /* :d */ :e", {"e"}, "-- :c\nSELECT /* :d */ ?"},
      {"a := 1, : b", {}, "a := 1, : b"},
      {"'it''s :no' :yes", {"yes"}, "'it''s :no' ?"},
  };
  for (const Case& c : cases) {
    const TParsedSql parsed = ParseSqlParams(c.sql);
    EXPECT_EQ(parsed.names, c.names) << c.sql;
    EXPECT_EQ(parsed.text, c.text) << c.sql;
  }
}

TEST(ParamsTest, ParseSqlCreatesOneParameterPerMarker) {
  TParams params;
  // Three markers give three parameters even though p appears twice; indexes follow the text, so
  // index 2 is the second p.
  params.ParseSQL("SELECT * FROM t WHERE a=:p AND b=:q AND c=:p", true);
  ASSERT_EQ(params.Count(), 3);
  EXPECT_EQ(params[2].Name(), "p");
  EXPECT_EQ(params[0].DataType(), ftUnknown);
  EXPECT_TRUE(params[0].IsNull());
  EXPECT_FALSE(params[0].Bound());
}

TEST(ParamsTest, TypedValuesSetTheTypeAndBind) {
  TParams params;
  TParam& p = params.AddParam();
  p.SetName("when");
  p.SetAsDate(EncodeDate(1899, 12, 30));
  EXPECT_EQ(p.DataType(), ftDate);
  EXPECT_TRUE(p.Bound());
  EXPECT_EQ(p.AsDateTime(), 0.0);
  p.SetAsString("abc");
  EXPECT_EQ(p.DataType(), ftString);
  // The data size of a string is its byte count: "abc" gives 3.
  EXPECT_EQ(p.GetDataSize(), 3);
  p.SetAsBlob({1, 2, 3, 4});
  EXPECT_EQ(p.GetDataSize(), 4);
  p.Clear();
  EXPECT_TRUE(p.IsNull());
  EXPECT_EQ(p.DataType(), ftBlob) << "clearing keeps the type";
  EXPECT_EQ(p.GetDataSize(), 0);
  TParam& untyped = params.AddParam();
  // A value set without a declared type takes its type from the variant it holds, so a double
  // gives ftFloat.
  untyped.SetValue(Variant(2.5));
  EXPECT_EQ(untyped.DataType(), ftFloat);
}

TEST(ParamsTest, ParamByNameAndAssignValues) {
  TParams params;
  params.CreateParam(ftInteger, "id", ptInput).SetAsInteger(5);
  params.CreateParam(ftString, "name", ptInput);
  // Lookup ignores case, so "ID" finds the parameter created as "id".
  EXPECT_EQ(params.ParamByName("ID").AsInteger(), 5);
  try {
    params.ParamByName("missing");
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Parameter 'missing' not found");
  }
  TParams rebuilt;
  rebuilt.ParseSQL("SELECT :name, :other", true);
  // Values are matched by name. "name" takes its type from the source, and "other", with no
  // namesake, stays as it was.
  rebuilt.AssignValues(params);
  EXPECT_EQ(rebuilt[0].DataType(), ftString);
  EXPECT_TRUE(rebuilt[1].IsNull()) << "a name without namesake keeps its value";
  TParams copy;
  // Assign copies the whole list, and the copy is independent: changing it afterwards makes
  // IsEqual false.
  copy.Assign(params);
  EXPECT_TRUE(copy.IsEqual(params));
  copy[0].SetAsInteger(6);
  EXPECT_FALSE(copy.IsEqual(params));
}

}  // namespace
}  // namespace framework
