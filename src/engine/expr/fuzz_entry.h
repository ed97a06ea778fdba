// A fuzzing entry point for the expression language: any bytes in, never a crash out.
//
// The bytes are taken as an expression text and compiled against a fixed sample table with a
// field of every usable type (SampleSchemaFields). When it compiles, it is evaluated over a
// sample record with exact and with non-exact '=', and compiled, encoded and given a text key
// as an index key expression as well. Engine errors are the expected answer to malformed
// input and are returned; anything else (a crash, a sanitizer report, another exception) is a
// fault. Thread-safe: every call works on its own objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/storage/field_descriptor.h"

namespace engine {

// The fields of the sample table: NAME C(20), CINAME case-insensitive C(12), AMOUNT N(10,2),
// PRICE double, COUNT integer, SHORT short integer, MONEY money, BORN date, ACTIVE logical,
// WAKE time, STAMP time stamp, NOTES memo, RAWBYTES raw(6), PHOTO binary.
std::vector<FieldDescriptor> SampleSchemaFields();

// Compiles and exercises data[0..size) as described above. Returns 0 when the text compiles
// as an expression, otherwise the code of the engine error that refused it.
uint32_t FuzzExpression(const uint8_t* data, size_t size);

}  // namespace engine
