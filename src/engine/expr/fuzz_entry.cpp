/*
 * Drives the expression compiler and evaluator with arbitrary bytes against one sample table. The
 * table is built once from SampleSchemaFields with a few stored field texts, leaving the other
 * fields null. Each call compiles the bytes as a general expression and evaluates it both ways.
 * When that compiles, it also tries them as an index key expression whose refusals are ignored.
 * Only the general compile's engine error code is returned.
 */
#include "engine/expr/fuzz_entry.h"

#include <string>
#include <string_view>

#include "engine/core/engine_error.h"
#include "engine/expr/expression.h"
#include "engine/expr/image_record_accessor.h"
#include "engine/expr/key_expression.h"
#include "engine/storage/field_value.h"

namespace engine {

namespace {

struct SampleTable {
  // Starts from the null record, so NOTES, RAWBYTES and PHOTO stay null and only the listed fields
  // hold values.
  SampleTable() : layout(kAdtTable, SampleSchemaFields()), image(layout.NullRecord()) {
    const struct {
      const char* field;
      const char* text;
    } values[] = {{"NAME", "Smith"},
                  {"CINAME", "MiXeD"},
                  {"AMOUNT", "-12.50"},
                  {"PRICE", "3.25"},
                  {"COUNT", "42"},
                  {"SHORT", "-7"},
                  {"MONEY", "19.9900"},
                  {"BORN", "02/29/2000"},
                  {"ACTIVE", "T"},
                  {"WAKE", "06:30:00"},
                  {"STAMP", "12/31/1999 23:59:59"}};
    for (const auto& value : values)
      StoreFieldText(layout, *layout.FindField(value.field), value.text, image.data());
  }

  RecordLayout layout;
  std::vector<unsigned char> image;
};

const SampleTable& Sample() {
  // A function-local static is initialised once even when first reached from several threads, and
  // then only read.
  static const SampleTable table;
  return table;
}

void ExerciseExpression(std::string_view text, const ExpressionSchema& schema,
                        RecordAccessor& record) {
  Expression expression = Expression::Compile(text, schema);
  // Both exactnesses are run because '=' between texts takes a different path for each.
  expression.Evaluate(record, true);
  expression.Evaluate(record, false);
}

void ExerciseKey(std::string_view text, const ExpressionSchema& schema, RecordAccessor& record) {
  try {
    KeyExpression key = KeyExpression::Compile(text, schema);
    std::string bytes;
    key.Encode(record, bytes);
    key.TextKey(text);
  } catch (const EngineError&) {
    // Refusals of key expressions and text keys are expected answers.
  }
}

}  // namespace

std::vector<FieldDescriptor> SampleSchemaFields() {
  return {{"NAME", kStringField, 20, 0, 0},    {"CINAME", kCaseInsensitiveStringField, 12, 0, 0},
          {"AMOUNT", kNumericField, 10, 2, 0}, {"PRICE", kDoubleField, 8, 0, 0},
          {"COUNT", kIntegerField, 4, 0, 0},   {"SHORT", kShortIntegerField, 2, 0, 0},
          {"MONEY", kMoneyField, 8, 0, 0},     {"BORN", kDateField, 4, 0, 0},
          {"ACTIVE", kLogicalField, 1, 0, 0},  {"WAKE", kTimeField, 4, 0, 0},
          {"STAMP", kTimeStampField, 8, 0, 0}, {"NOTES", kMemoField, 9, 0, 0},
          {"RAWBYTES", kRawField, 6, 0, 0},    {"PHOTO", kBinaryField, 9, 0, 0}};
}

uint32_t FuzzExpression(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const SampleTable& sample = Sample();
  const ExpressionSchema schema = SchemaOfLayout(sample.layout, {"SAMPLE"});
  // Every long-text field reads back the same fixed sentence, whatever its index.
  ImageRecordAccessor record(sample.layout, kAnsiChars, [](size_t, std::string& out) {
    out = "The quick brown fox jumps over the lazy dog";
  });
  record.Bind(sample.image.data(), 7, false);
  try {
    // A compile or evaluation error ends the call here with its code, so the key path runs only
    // for expressions that compiled.
    ExerciseExpression(text, schema, record);
  } catch (const EngineError& error) {
    return error.Code();
  }
  ExerciseKey(text, schema, record);
  return 0;
}

}  // namespace engine
