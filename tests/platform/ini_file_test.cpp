/*
 * Runs IniFile::ReadString over a table of INI texts; each text is written to a temp file and read
 * back for one section and key. The table fixes the parsing rules. Section and key names match
 * without regard to case, and blanks, tabs and CR are trimmed. Lines starting with ';' are
 * comments. The first occurrence of a key wins, even across repeated sections, and keys before any
 * section are ignored. Values are kept as written, quotes, '=' and ';' included. The file-level
 * tests then cover a missing file, a file named in another case behind backslashes, and a folder
 * standing in the file's place.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "temp_folder.h"

namespace {

// No table value equals this text, so getting it back shows the key was not found. That is how the
// empty-value rows prove an empty value comes back as "" rather than as the default.
constexpr std::string_view kDefault = "<default>";

// One table row. title also becomes the generated test's name, so each title must be unique and
// usable as a gtest name.
struct IniCase {
  std::string_view title;
  std::string_view content;
  std::string_view section;
  std::string_view key;
  std::string_view expected;
};

// gtest calls this, found through the argument's namespace, to print a failing row as its title,
// section and key instead of raw bytes.
void PrintTo(const IniCase& c, std::ostream* out) {
  *out << c.title << ": [" << c.section << "] " << c.key;
}

class IniFileTest : public ::testing::TestWithParam<IniCase> {
 protected:
  testsupport::TempFolder temp_;
};

TEST_P(IniFileTest, ReadsTheValueAsWritten) {
  const IniCase& c = GetParam();
  const platform::IniFile ini(temp_.WriteFile("VORLA.ini", c.content));
  EXPECT_EQ(ini.ReadString(c.section, c.key, kDefault), c.expected);
}

// The closing lambda names each instance after its row, so a failure reads as e.g.
// Table/IniFileTest.CrLfLineEnds.
INSTANTIATE_TEST_SUITE_P(
    Table, IniFileTest,
    ::testing::Values(
        IniCase{"Plain", "[PATH]\nDIR=/data/base\n", "PATH", "DIR", "/data/base"},
        IniCase{"SectionAndKeyIgnoreCase", "[Path]\ndir=/x\n", "PATH", "DIR", "/x"},
        IniCase{"MissingSection", "[OTHER]\nDIR=/x\n", "PATH", "DIR", kDefault},
        IniCase{"MissingKey", "[PATH]\nDIRS=/x\n", "PATH", "DIR", kDefault},
        IniCase{"KeyOfAnotherSection", "[A]\nK=1\n[B]\nJ=2\n", "B", "K", kDefault},
        IniCase{"EmptyFile", "", "PATH", "DIR", kDefault},
        IniCase{"CrLfLineEnds", "[PATH]\r\nDIR=C:\\DATA\r\nX=1\r\n", "PATH", "DIR", "C:\\DATA"},
        IniCase{"BlanksAroundEverythingTrimmed", "  [ PATH ]  \n\t DIR \t=  /a b  \t\r\n", "PATH",
                "DIR", "/a b"},
        IniCase{"EmptyValueIsNotTheDefault", "[PATH]\nDIR=\n", "PATH", "DIR", ""},
        IniCase{"BlankValueIsEmpty", "[PATH]\nDIR=   \r\n", "PATH", "DIR", ""},
        IniCase{"SemicolonInValueKept", "[Databases]\nPAYROLL=C:\\PAY\\DATA;N\n", "Databases",
                "payroll", "C:\\PAY\\DATA;N"},
        IniCase{"QuotesKept", "[S]\nK=\"quoted value\"\n", "S", "K", "\"quoted value\""},
        IniCase{"EqualsInValueKept", "[S]\nK=a=b\n", "S", "K", "a=b"},
        IniCase{"CommentLinesIgnored", "; DIR=/commented\n[PATH]\n;DIR=/commented\n  ; x\nDIR=/x\n",
                "PATH", "DIR", "/x"},
        IniCase{"CommentedSectionIgnored", "[PATH]\nDIR=/x\n;[OTHER]\nK=1\n", "PATH", "K", "1"},
        IniCase{"FirstOccurrenceWins", "[PATH]\nDIR=/first\ndir=/second\n", "PATH", "DIR",
                "/first"},
        IniCase{"RepeatedSectionContinues", "[PATH]\nA=1\n[X]\nB=2\n[path]\nDIR=/x\n", "PATH",
                "DIR", "/x"},
        IniCase{"FirstWinsAcrossRepeatedSections", "[PATH]\nDIR=/first\n[PATH]\nDIR=/second\n",
                "PATH", "DIR", "/first"},
        IniCase{"KeyBeforeAnySectionIgnored", "DIR=/orphan\n[PATH]\n", "PATH", "DIR", kDefault},
        IniCase{"KeyBeforeAnySectionIsNotInTheEmptySection", "DIR=/orphan\n", "", "DIR", kDefault},
        IniCase{"EmptySectionNameIsASection", "[]\nDIR=/x\n", "", "DIR", "/x"},
        IniCase{"LineWithoutEqualsIgnored", "[PATH]\nDIR\nDIR=/x\n", "PATH", "DIR", "/x"},
        IniCase{"EmptyKeyIgnored", "[PATH]\n=/x\n", "PATH", "", kDefault},
        IniCase{"LastLineWithoutLineEnd", "[PATH]\nDIR=/x", "PATH", "DIR", "/x"},
        IniCase{"SectionWithoutClosingBracket", "[PATH\nDIR=/x\n", "PATH", "DIR", "/x"},
        IniCase{"TextAfterSectionBracketIgnored", "[PATH] ; note\nDIR=/x\n", "PATH", "DIR", "/x"},
        IniCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBF[PATH]\nDIR=/x\n", "PATH", "DIR", "/x"},
        IniCase{"SectionNameMustMatchWhole", "[PATHS]\nDIR=/x\n", "PATH", "DIR", kDefault}),
    [](const ::testing::TestParamInfo<IniCase>& info) { return std::string(info.param.title); });

// This test has no fixture, so it makes its own TempFolder. The ini file is never written.
TEST(IniFileMissingTest, MissingFileGivesTheDefault) {
  testsupport::TempFolder temp;
  const platform::IniFile ini(temp.Join("VORLA.ini"));
  // The default comes back exactly as given, both when empty and when not.
  EXPECT_EQ(ini.ReadString("PATH", "DIR", ""), "");
  EXPECT_EQ(ini.ReadString("PATH", "DIR", "/fallback"), "/fallback");
}

TEST(IniFileMissingTest, FileNameIsResolvedWithoutRegardToCase) {
  testsupport::TempFolder temp;
  temp.WriteFile("Config/vorla.INI", "[PATH]\nDIR=/x\n");
  // Both the folder and the file name differ in case from "Config/vorla.INI", and the separators
  // are backslashes.
  const platform::IniFile ini(temp.Path() + "\\CONFIG\\VORLA.ini");
  EXPECT_EQ(ini.ReadString("PATH", "DIR", ""), "/x");
}

TEST(IniFileMissingTest, FolderInsteadOfFileGivesTheDefault) {
  testsupport::TempFolder temp;
  temp.MakeFolder("VORLA.ini");
  const platform::IniFile ini(temp.Join("VORLA.ini"));
  EXPECT_EQ(ini.ReadString("PATH", "DIR", "/fallback"), "/fallback");
}

}  // namespace
