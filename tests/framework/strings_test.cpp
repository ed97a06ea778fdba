/*
 * Tests the string list: text splitting and joining, sorted lists with their duplicate policies,
 * case sensitivity of searches, change notification around update brackets, name=value lines,
 * stream round trips and refused assignment.
 */
#include "framework/strings.h"

#include <gtest/gtest.h>

#include "framework/exception.h"
#include "framework/stream.h"
#include "framework/text.h"

namespace framework {
namespace {

TEST(StringListTest, TextJoinsLinesEachFollowedByALineBreak) {
  TStringList list;
  list.Add("SELECT *");
  list.Add("FROM t");
  EXPECT_EQ(list.Text(), "SELECT *\nFROM t\n");
  // Each of \r\n, \n and \r ends a line, and two breaks in a row give an empty line between them.
  list.SetText("a\r\nb\n\nc\rd");
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"a", "b", "", "c", "d"}));
  // Empty text gives zero lines, not a single empty line.
  list.SetText("");
  EXPECT_EQ(list.Count(), 0);
}

TEST(StringListTest, SortedListWithDuplicatePolicies) {
  struct Case {
    TDuplicates policy;
    int count;
    bool raises;
  };
  // With dupIgnore the duplicate is dropped, with dupAccept it is kept, and with dupError Add
  // throws. "a.IDX" counts as a duplicate of "A.idx" because comparison ignores case.
  const Case cases[] = {{dupIgnore, 2, false}, {dupAccept, 3, false}, {dupError, 2, true}};
  for (const Case& c : cases) {
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(c.policy);
    list.Add("b.idx");
    list.Add("A.idx");
    if (c.raises) {
      EXPECT_THROW(list.Add("a.IDX"), EListError);
    } else {
      list.Add("a.IDX");
    }
    EXPECT_EQ(list.Count(), c.count);
    // The sort also ignores case, so the a entry comes before "b.idx" though "b.idx" was added
    // first.
    EXPECT_TRUE(SameText(list[0], "a.idx"));
    EXPECT_EQ(list[list.Count() - 1], "b.idx");
  }
}

TEST(StringListTest, SortedListRefusesPositionalChanges) {
  TStringList list;
  list.SetSorted(true);
  list.Add("x");
  // A sorted list refuses positional Insert and Put; Delete and Get with indexes past the end
  // raise EListError.
  EXPECT_THROW(list.Insert(0, "a"), EListError);
  EXPECT_THROW(list.Put(0, "a"), EListError);
  EXPECT_THROW(list.Delete(5), EListError);
  try {
    list.Get(3);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (3)");
  }
}

TEST(StringListTest, FindAndIndexOfHonourCaseSensitivity) {
  TStringList list;
  list.Add("Beta");
  list.Add("alpha");
  // The default search ignores case; after SetCaseSensitive(true) the same query finds nothing.
  EXPECT_EQ(list.IndexOf("ALPHA"), 1);
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf("ALPHA"), -1);
  list.SetSorted(true);
  int index = -1;
  // On a sorted list Find reports whether the text is present and sets index to its position.
  EXPECT_TRUE(list.Find("alpha", index));
  EXPECT_EQ(list[index], "alpha");
  EXPECT_FALSE(list.Find("Gamma", index));
}

TEST(StringListTest, UpdateBracketAnnouncesOneChange) {
  TStringList list;
  int changes = 0;
  int changing = 0;
  list.OnChange = [&](TPersistent&) { ++changes; };
  list.OnChanging = [&](TPersistent&) { ++changing; };
  list.Add("one");
  EXPECT_EQ(changes, 1);
  // Inside the bracket no OnChange fires. EndUpdate fires it once, so three edits count as one
  // change, and OnChanging runs once for "one" and once for the bracket.
  list.BeginUpdate();
  list.Add("two");
  list.Add("three");
  list.Delete(0);
  EXPECT_EQ(changes, 1);
  list.EndUpdate();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(changing, 2);
  TStringList other;
  other.SetText("x\ny\n");
  list.Assign(other);
  EXPECT_EQ(changes, 3) << "Assign replaces all lines in one bracket";
  EXPECT_TRUE(list.Equals(other));
}

TEST(StringListTest, NameValuePairs) {
  TStringList list;
  list.Add("Path=/data");
  list.SetValue("path", "/other");
  list.SetValue("Type", "ADT");
  EXPECT_EQ(list.Values("PATH"), "/other");
  EXPECT_EQ(list.Names(1), "Type");
  // Setting an empty value removes the line altogether.
  list.SetValue("Type", "");
  EXPECT_EQ(list.IndexOfName("Type"), -1);
}

TEST(StringListTest, StreamRoundTrip) {
  TStringList list;
  list.SetText("a\nb\n");
  TMemoryStream stream;
  list.SaveToStream(stream);
  stream.SetPosition(0);
  TStringList back;
  back.LoadFromStream(stream);
  EXPECT_TRUE(back.Equals(list));
}

TEST(StringListTest, AssignFromAnotherClassIsRefused) {
  TStringList list;
  struct Other : TPersistent {
    std::string ClassName() const override { return "TOther"; }
  } other;
  try {
    // Assign only accepts string lists; otherwise the message names both class names.
    list.Assign(other);
    FAIL();
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TOther to a TStringList");
  }
}

}  // namespace
}  // namespace framework
