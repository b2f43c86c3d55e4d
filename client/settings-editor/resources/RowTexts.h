// The texts our rows (the .def files of forms, frames and nodes) give in
// UTF-8, as the window model's code page 1251 bytes.
#pragma once

#include "vcl/SysUtils.h"

namespace scrivel
{

// The UTF-8 text as code page 1251 bytes (empty for an empty or
// unconvertible text).
vcl::AnsiString Cp1251OfUtf8(const char* utf8);
// Of a row's two UTF-8 texts the build language's.
vcl::AnsiString BuildLanguageText(const char* russian, const char* english);

} // namespace scrivel
