// Stored forms: parsing and printing the text format, reading components with loading
// state, references and Loaded, and writing them back.
#include <gtest/gtest.h>

#include <array>

#include "framework/class_registry.h"
#include "framework/component.h"
#include "framework/data_source.h"
#include "framework/exception.h"
#include "framework/form_reader.h"
#include "framework/form_text.h"
#include "framework/form_writer.h"
#include "framework/params.h"
#include "framework/property_streaming.h"
#include "framework/published_properties.h"
#include "framework/stream.h"
#include "framework/strings.h"

namespace framework {
namespace {

// A persistent sub-object that the writer stores as dotted names such as Options.RightsCheck. The
// trailing true is the default value, as with Enabled below, whose default the writer leaves out.
class SampleOptions : public TPersistent {
 public:
  std::string ClassName() const override { return "TSampleOptions"; }
  bool rights_check = true;
  void ListPublishedProperties(TPropertyList& list) override {
    list.Boolean(
        "RightsCheck", [this] { return rights_check; }, [this](bool v) { rights_check = v; }, true);
  }
};

// Enum values and set bits follow the order of these names: skQuery is 2, and [sfA, sfC] sets bits
// 0 and 2, giving 0b101.
constexpr std::array<std::string_view, 3> kKinds = {"skNone", "skTable", "skQuery"};
constexpr std::array<std::string_view, 3> kFlags = {"sfA", "sfB", "sfC"};

// A component with one property of every kind, defined properties like a query's, and a
// record of what it saw while loading.
class Sample : public TComponent {
 public:
  explicit Sample(TComponent* owner) : TComponent(owner), params(this) {}
  std::string ClassName() const override { return "TSample"; }

  std::int64_t count = 0;
  double ratio = 0;
  std::string caption;
  bool enabled = true;
  int kind = 0;
  std::uint64_t flags = 0;
  TStringList lines;
  TParams params;
  SampleOptions options;
  TComponent* link = nullptr;
  std::vector<std::uint8_t> data;
  std::vector<std::string> log;

  void ListPublishedProperties(TPropertyList& list) override {
    TComponent::ListPublishedProperties(list);
    list.Integer(
        "Count", [this] { return count; },
        [this](std::int64_t v) {
          count = v;
          // Records whether csLoading was set when the setter ran; the loading test expects "count
          // while loading" for the root.
          log.push_back(ComponentState().Contains(csLoading) ? "count while loading" : "count");
        });
    list.Float(
        "Ratio", [this] { return ratio; }, [this](double v) { ratio = v; });
    list.String(
        "Caption", [this] { return caption; }, [this](const std::string& v) { caption = v; });
    list.Boolean(
        "Enabled", [this] { return enabled; }, [this](bool v) { enabled = v; }, true);
    list.Enum(
        "Kind", kKinds, [this] { return kind; }, [this](int v) { kind = v; }, 0);
    list.Set(
        "Flags", kFlags, [this] { return flags; }, [this](std::uint64_t v) { flags = v; });
    list.Object("Lines", lines);
    list.Object("Options", options);
    list.Component(
        "Link", [this] { return link; }, [this](TComponent* c) { link = c; });
  }

  // ParamData round-trips the parameter collection through a form value. Data is a binary block,
  // stored only when data is non-empty. WaitCursor has no writer and false as its last argument,
  // so it is read and dropped and never written.
  void DefineProperties(TFiler& filer) override {
    filer.DefineProperty(
        "ParamData", [this](const TFormValue& v) { ReadCollectionFromFormValue(params, v); },
        [this] { return CollectionToFormValue(params); }, true);
    filer.DefineBinaryProperty(
        "Data",
        [this](TStream& s) {
          // The stream handed to the reader holds exactly the block's bytes, so its size is the
          // byte count: {0102FF} gives 3.
          data.resize(static_cast<std::size_t>(s.Size()));
          s.ReadBuffer(data.data(), s.Size());
        },
        [this](TStream& s) { s.WriteBuffer(data.data(), static_cast<std::int64_t>(data.size())); },
        !data.empty());
    filer.DefineProperty(
        "WaitCursor", [](const TFormValue&) {}, nullptr, false);
  }

  void Loaded() override {
    TComponent::Loaded();
    // Logs the link's name so tests can check that references were already resolved when Loaded
    // ran.
    log.push_back(link != nullptr ? "loaded, link " + link->Name() : "loaded");
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    // Clears link when the linked component is removed, so the pointer never refers to a removed
    // component.
    if (operation == opRemove && component == link) link = nullptr;
  }
};

class StoredFormTest : public ::testing::Test {
 protected:
  // The reader creates child objects by the class name written in the text, so both classes must
  // be registered before any read; an unregistered name such as TUnknown raises EClassNotFound.
  static void SetUpTestSuite() {
    RegisterComponentClass<Sample>("TSample");
    RegisterComponentClass<TDataSource>("TDataSource");
  }
};

// The form covers strings joined with + across lines, #13#10 character codes and a doubled quote.
// It also has a string list, a dotted sub-object property and a property that is accepted but
// never stored. It nests objects, with a forward reference (First to Second), a back reference to
// the root, a binary block and a two-item collection.
constexpr const char* kForm = R"(object Form1: TSample
  Count = 7
  Caption = 'It''s'#13#10'two lines' +
    ' and more'
  Lines.Strings = (
    'SELECT *'
    'FROM t')
  Options.RightsCheck = False
  WaitCursor = crHourGlass
  object First: TSample
    Ratio = -1.5
    Enabled = False
    Kind = skQuery
    Flags = [sfA, sfC]
    Link = Second
    Data = {
      0102FF}
    ParamData = <
      item
        DataType = ftInteger
        Name = 'id'
        ParamType = ptInput
        Value = 5
      end
      item
        DataType = ftString
        Name = 'name'
        ParamType = ptUnknown
      end>
  end
  object Second: TSample
    Link = Form1
  end
  object Source1: TDataSource
    AutoEdit = False
  end
end
)";

TEST_F(StoredFormTest, ReaderCreatesComponentsAndSetsProperties) {
  Sample form(nullptr);
  // Reads into an existing root: the root takes the name and properties, while children are
  // created and owned by it.
  ReadComponentText(kForm, form);
  EXPECT_EQ(form.Name(), "Form1");
  EXPECT_EQ(form.count, 7);
  EXPECT_EQ(form.caption, "It's\r\ntwo lines and more");
  EXPECT_EQ(form.lines.Text(), "SELECT *\nFROM t\n");
  EXPECT_FALSE(form.options.rights_check);
  ASSERT_EQ(form.ComponentCount(), 3);
  auto* first = dynamic_cast<Sample*>(form.FindComponent("First"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Owner(), &form);
  EXPECT_EQ(first->ratio, -1.5);
  EXPECT_FALSE(first->enabled);
  EXPECT_EQ(first->kind, 2);
  // [sfA, sfC] sets bits 0 and 2 by name order, giving 0b101.
  EXPECT_EQ(first->flags, 0b101u);
  EXPECT_EQ(first->data, (std::vector<std::uint8_t>{1, 2, 0xFF}));
  ASSERT_EQ(first->params.Count(), 2);
  EXPECT_EQ(first->params[0].AsInteger(), 5);
  EXPECT_EQ(first->params[1].DataType(), ftString);
  EXPECT_TRUE(first->params[1].IsNull());
  EXPECT_EQ(first->link, form.FindComponent("Second"));
  EXPECT_FALSE(dynamic_cast<TDataSource*>(form.FindComponent("Source1"))->AutoEdit());
}

TEST_F(StoredFormTest, LoadingStateLastsUntilLoadedAfterTheWholeForm) {
  Sample form(nullptr);
  ReadComponentText(kForm, form);
  // Form1 has no Link, so its Loaded logs the plain text, and it runs once after the whole form
  // has been read.
  EXPECT_EQ(form.log, (std::vector<std::string>{"count while loading", "loaded"}));
  auto* first = dynamic_cast<Sample*>(form.FindComponent("First"));
  EXPECT_EQ(first->log, (std::vector<std::string>{"loaded, link Second"}))
      << "references to later objects are resolved before Loaded";
  EXPECT_FALSE(first->ComponentState().Contains(csLoading));
  EXPECT_FALSE(form.ComponentState().Contains(csReading));
}

TEST_F(StoredFormTest, WriterRoundTrip) {
  Sample form(nullptr);
  ReadComponentText(kForm, form);
  // The written text is read into a fresh root and written again; both texts must match exactly.
  // The two Caption pieces come out as one literal.
  const std::string written = WriteComponentText(form);
  EXPECT_NE(written.find("  Lines.Strings = (\n    'SELECT *'\n    'FROM t')\n"), std::string::npos)
      << written;
  EXPECT_NE(written.find("Caption = 'It''s'#13#10'two lines and more'"), std::string::npos);
  EXPECT_EQ(written.find("WaitCursor"), std::string::npos) << "accepted, never written";
  EXPECT_EQ(written.find("Enabled = True"), std::string::npos) << "defaults are not written";
  Sample copy(nullptr);
  ReadComponentText(written, copy);
  EXPECT_EQ(WriteComponentText(copy), written);
  auto* first = dynamic_cast<Sample*>(copy.FindComponent("First"));
  EXPECT_EQ(first->data, (std::vector<std::uint8_t>{1, 2, 0xFF}));
  EXPECT_EQ(first->params[0].AsInteger(), 5);
}

// Property-level failures are wrapped as "Error reading <component>.<property>: ..." while lexical
// failures name only the line.
TEST_F(StoredFormTest, ErrorsNameTheComponentAndProperty) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"object F: TSample\n  Nope = 1\nend", "Error reading F.Nope: Property Nope does not exist"},
      {"object F: TSample\n  Count = 'x'\nend", "Error reading F.Count: Invalid property value"},
      {"object F: TSample\n  Kind = skOther\nend", "Error reading F.Kind: Invalid property value"},
      {"object F: TSample\n  Link = Ghost\nend",
       "Error reading F.Link: Component 'Ghost' not found"},
      {"object F: TSample\n  Count = =\nend", "value expected on line 2"},
      {"object F: TSample\n  Caption = 'open\nend", "unterminated string on line 2"},
  };
  for (const Case& c : cases) {
    Sample form(nullptr);
    try {
      ReadComponentText(c.text, form);
      ADD_FAILURE() << c.text;
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // Whatever the failure, the reader must clear both loading states on the root.
    EXPECT_FALSE(form.ComponentState().Contains(csLoading)) << "a failed read leaves no load";
    EXPECT_FALSE(form.ComponentState().Contains(csReading));
  }
  Sample form(nullptr);
  try {
    ReadComponentText("object F: TSample\n  object X: TUnknown\n  end\nend", form);
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), "Class TUnknown not found");
  }
  // An unknown child class leaves the root with no children at all.
  EXPECT_EQ(form.ComponentCount(), 0);
}

TEST_F(StoredFormTest, CreateFromTextAndStreams) {
  TComponent owner(nullptr);
  // Builds the object of the class named in the text and gives it the passed owner.
  TComponent* created = CreateComponentFromText("object S: TSample\n  Count = 3\nend", &owner);
  ASSERT_NE(dynamic_cast<Sample*>(created), nullptr);
  EXPECT_EQ(dynamic_cast<Sample*>(created)->count, 3);
  EXPECT_EQ(created->Owner(), &owner);
  TMemoryStream stream;
  WriteComponentStream(stream, *created);
  // Writing leaves the position at the end, so the stream is rewound before reading.
  stream.SetPosition(0);
  Sample back(nullptr);
  ReadComponentStream(stream, back);
  EXPECT_EQ(back.count, 3);
}

TEST(FormTextTest, ValuesPrintAndParseBack) {
  TFormObject object;
  object.Name = "X";
  object.ClassName = "TX";
  object.Properties = {
      {"I", TFormValue::FromInteger(-42)},
      {"F", TFormValue::FromFloat(0.1)},
      {"W", TFormValue::FromFloat(2)},
      {"S", TFormValue::FromString(std::string("a\0b", 3) + "\x7f\xe9")},
      {"E", TFormValue::FromString("")},
      {"Set", TFormValue::FromSet({})},
      {"B", TFormValue::FromBinary(std::vector<std::uint8_t>(40, 0xAB))},
      {"C", TFormValue::FromCollection({})},
  };
  // Round trip at the value level. 2.0 must stay Float and not turn into an integer, and a string
  // with an embedded zero byte and high bytes survives. The empty string, empty set, 40-byte
  // binary block and empty collection also survive.
  const TFormObject back = ParseForm(PrintForm(object));
  ASSERT_EQ(back.Properties.size(), object.Properties.size());
  EXPECT_EQ(back.Properties[0].Value.integer, -42);
  EXPECT_EQ(back.Properties[1].Value.real, 0.1);
  EXPECT_EQ(back.Properties[2].Value.kind, TFormValue::Kind::Float);
  EXPECT_EQ(back.Properties[3].Value.text, object.Properties[3].Value.text);
  EXPECT_EQ(back.Properties[4].Value.text, "");
  EXPECT_TRUE(back.Properties[5].Value.names.empty());
  EXPECT_EQ(back.Properties[6].Value.bytes, object.Properties[6].Value.bytes);
  EXPECT_EQ(back.Properties[7].Value.kind, TFormValue::Kind::Collection);
}

}  // namespace
}  // namespace framework
