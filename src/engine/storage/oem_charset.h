// Conversion of string values between the OEM code page 850 and the ANSI code page 1252.
//
// Tables of the OEM character type keep their strings in code page 850 while callers read
// and write code page 1252, so string values are converted on the way in and out. Bytes below
// 0x80 are the same in both code pages; a character the target code page lacks becomes '?'.
// Pure functions; safe from any thread.
#pragma once

#include <cstddef>

namespace engine {

// Converts `length` bytes of code page 850 text to code page 1252 in place.
void OemToAnsi(char* text, size_t length);

// Converts `length` bytes of code page 1252 text to code page 850 in place.
void AnsiToOem(char* text, size_t length);

}  // namespace engine
