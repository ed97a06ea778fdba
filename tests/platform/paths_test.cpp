/*
 * Table tests for the pure string helpers in platform/paths.h, which touch no files: separator
 * checks, NormalizeSeparators, JoinPath, FolderPart and FileNamePart, ExtensionOf, HasExtension
 * and ChangeExtension. Each row pairs an input with the exact expected string. Each row type has a
 * PrintTo overload, so gtest prints a failing row by its input.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

namespace {

// One row: the text given to NormalizeSeparators and the exact text expected back.
struct Conversion {
  std::string_view input;
  std::string_view expected;
};

void PrintTo(const Conversion& c, std::ostream* out) {
  *out << '"' << c.input << '"';
}

// '/' is the native separator, but '\\' also counts when splitting or normalizing.
TEST(PathSeparatorTest, NativeSeparatorIsSlashAndBothKindsAreSeparators) {
  EXPECT_EQ(platform::kPathSeparator, '/');
  EXPECT_TRUE(platform::IsPathSeparator('/'));
  EXPECT_TRUE(platform::IsPathSeparator('\\'));
  EXPECT_FALSE(platform::IsPathSeparator(':'));
}

class NormalizeSeparatorsTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(NormalizeSeparatorsTest, TurnsBackslashesIntoSlashesAndCollapsesRuns) {
  EXPECT_EQ(platform::NormalizeSeparators(GetParam().input), GetParam().expected);
}

// A run of separators of either kind becomes one '/'. For example, "a\\\\b//c\\/d" gives
// "a/b/c/d", and "\\\\SERVER" loses its doubled lead, giving "/SERVER/SHARE". A trailing separator
// is kept ("dir\\" gives "dir/"), and an empty string stays empty.
INSTANTIATE_TEST_SUITE_P(Table, NormalizeSeparatorsTest,
                         ::testing::Values(Conversion{"", ""}, Conversion{"name", "name"},
                                           Conversion{"/a/b", "/a/b"},
                                           Conversion{"a\\b\\c", "a/b/c"},
                                           Conversion{"/p/COMPANY\\C1", "/p/COMPANY/C1"},
                                           Conversion{"a\\\\b//c\\/d", "a/b/c/d"},
                                           Conversion{"\\\\SERVER\\SHARE", "/SERVER/SHARE"},
                                           Conversion{"dir\\", "dir/"}, Conversion{"\\", "/"}));

// One row: the folder, the name appended to it, and the expected result.
struct Join {
  std::string_view folder;
  std::string_view name;
  std::string_view expected;
};

void PrintTo(const Join& c, std::ostream* out) {
  *out << '"' << c.folder << "\" + \"" << c.name << '"';
}

class JoinPathTest : public ::testing::TestWithParam<Join> {};

// The seam gets exactly one '/', and separators inside either part are normalized too: "/p//" +
// "/x" gives "/p/x". An empty folder gives just the name, and an empty name keeps the folder's
// trailing '/'.
TEST_P(JoinPathTest, JoinsWithOneNativeSeparator) {
  EXPECT_EQ(platform::JoinPath(GetParam().folder, GetParam().name), GetParam().expected);
}

// "C:\\PAY\\" + "DATA" gives "C:/PAY/DATA": the drive letter is left as text, and only the
// separators change.
INSTANTIATE_TEST_SUITE_P(Table, JoinPathTest,
                         ::testing::Values(Join{"/p/", "COMPANY\\C1", "/p/COMPANY/C1"},
                                           Join{"/p", "COMPANY\\C1", "/p/COMPANY/C1"},
                                           Join{"/p/COMPANY\\C1", "C1.add", "/p/COMPANY/C1/C1.add"},
                                           Join{"C:\\PAY\\", "DATA", "C:/PAY/DATA"},
                                           Join{"/p//", "/x", "/p/x"}, Join{"", "name", "name"},
                                           Join{"/p/", "", "/p/"}));

struct Parts {
  std::string_view path;
  std::string_view folder;
  std::string_view name;
};

void PrintTo(const Parts& c, std::ostream* out) {
  *out << '"' << c.path << '"';
}

class SplitPathTest : public ::testing::TestWithParam<Parts> {};

// FolderPart keeps everything up to and including the last '/' or '\\', leaving the separators
// unchanged. FileNamePart is whatever follows. For example, "x.adt" splits into "" and "x.adt",
// and "/p/dir/" splits into "/p/dir/" and "".
TEST_P(SplitPathTest, CutsAtTheLastSeparatorOfEitherKind) {
  EXPECT_EQ(platform::FolderPart(GetParam().path), GetParam().folder);
  EXPECT_EQ(platform::FileNamePart(GetParam().path), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SplitPathTest,
    ::testing::Values(Parts{"/p/COMPANY/C1/C1.add", "/p/COMPANY/C1/", "C1.add"},
                      Parts{"/p/COMPANY\\C1\\C1.add", "/p/COMPANY\\C1\\", "C1.add"},
                      Parts{"C:\\PAY/DATA\\x.adt", "C:\\PAY/DATA\\", "x.adt"},
                      Parts{"x.adt", "", "x.adt"}, Parts{"/p/dir/", "/p/dir/", ""},
                      Parts{"/", "/", ""}, Parts{"", "", ""}));

struct Extension {
  std::string_view path;
  std::string_view extension;
};

void PrintTo(const Extension& c, std::ostream* out) {
  *out << '"' << c.path << '"';
}

class ExtensionOfTest : public ::testing::TestWithParam<Extension> {};

// The extension starts at the last dot of the file-name part and includes that dot. Dots in folder
// names don't count ("/p/a.b/name" gives ""). A lone leading dot is no extension (".profile" gives
// ""), but ".hidden.ini" gives ".ini", and "name." gives ".".
TEST_P(ExtensionOfTest, TakesTheLastDotOfTheFileName) {
  EXPECT_EQ(platform::ExtensionOf(GetParam().path), GetParam().extension);
}

INSTANTIATE_TEST_SUITE_P(Table, ExtensionOfTest,
                         ::testing::Values(Extension{"EMPLOYEE.ADT", ".ADT"},
                                           Extension{"/p/a.b/c.add", ".add"},
                                           Extension{"A.ADT.ADT", ".ADT"},
                                           Extension{"/p/a.b/name", ""},
                                           Extension{"C:\\x.y\\name", ""}, Extension{"name.", "."},
                                           Extension{".profile", ""},
                                           Extension{"/p/.hidden.ini", ".ini"}, Extension{"", ""}));

TEST(HasExtensionTest, ComparesWithoutRegardToCase) {
  EXPECT_TRUE(platform::HasExtension("a.adt", ".ADT"));
  EXPECT_TRUE(platform::HasExtension("/p/C1.Add", ".add"));
  EXPECT_FALSE(platform::HasExtension("a.adtx", ".adt"));
  EXPECT_FALSE(platform::HasExtension("a.adt", "adt"));  // the dot is part of the extension
  EXPECT_FALSE(platform::HasExtension("adt", ".adt"));
  // An empty extension matches a name that has none, even when a folder name contains a dot.
  EXPECT_TRUE(platform::HasExtension("/p.q/name", ""));
}

struct ExtensionChange {
  std::string_view path;
  std::string_view extension;
  std::string_view expected;
};

void PrintTo(const ExtensionChange& c, std::ostream* out) {
  *out << '"' << c.path << "\" to \"" << c.extension << '"';
}

class ChangeExtensionTest : public ::testing::TestWithParam<ExtensionChange> {};

// ChangeExtension replaces what ExtensionOf finds, appends when there is nothing, and removes the
// extension when given "". Only the last extension changes ("A.ADT.ADT" gives "A.ADT.adi").
// "/p/.profile" gives "/p/.profile.bak", because ".profile" counts as having no extension.
TEST_P(ChangeExtensionTest, ReplacesAddsOrRemovesTheExtension) {
  EXPECT_EQ(platform::ChangeExtension(GetParam().path, GetParam().extension), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ChangeExtensionTest,
                         ::testing::Values(ExtensionChange{"/p/C1.add", ".ai", "/p/C1.ai"},
                                           ExtensionChange{"/p/C1", ".add", "/p/C1.add"},
                                           ExtensionChange{"/p.q\\C1", ".add", "/p.q\\C1.add"},
                                           ExtensionChange{"A.ADT.ADT", ".adi", "A.ADT.adi"},
                                           ExtensionChange{"x.adt", "", "x"},
                                           ExtensionChange{"/p/.profile", ".bak",
                                                           "/p/.profile.bak"}));

}  // namespace
