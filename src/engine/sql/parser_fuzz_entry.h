// A fuzzing entry point for the engine's SQL text handling: any bytes in, never a crash out.
//
// The bytes are taken as a script: split into statements, each parsed by the engine's own
// statement parser, and its parameter markers listed. Engine errors are the expected answer
// to malformed input and are returned; anything else (a crash, a sanitizer report, another
// exception) is a fault. Nothing is run. Thread-safe: every call works on its own objects.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Splits and parses data[0..size) as described above. Returns 0 when every statement is
// accepted (an engine statement, or one left to SQLite), otherwise the code of the engine
// error that refused the text.
uint32_t FuzzSqlScript(const uint8_t* data, size_t size);

}  // namespace engine
