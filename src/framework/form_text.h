// The stored-form text format, parsed into a TFormObject tree and printed back:
//
//   object Form1: TForm1
//     Tag = 3
//     Caption = 'It''s'#13#10'done'
//     AdsTableOptions.AdsRightsCheck = False
//     Options = [ixPrimary, ixUnique]
//     SQL.Strings = (
//       'SELECT *'
//       'FROM t')
//     Data = {
//       0102FF}
//     Params = <
//       item
//         Name = 'p'
//       end>
//     object Table1: TAdsTable
//     end
//   end
//
// Strings are single-quoted pieces with doubled quotes inside, joined with #nnn character
// codes and "+" across lines. Numbers with a point or an exponent are floats (written with
// "." whatever the locale).
//
// Threading: reentrant.
#pragma once

#include <string>
#include <string_view>

#include "framework/form_value.h"

namespace framework {

// Parses one object; raises EReadError "what on line n" for text that is not a form.
TFormObject ParseForm(std::string_view text);
std::string PrintForm(const TFormObject& object);

}  // namespace framework
