// Messages made of a text of Texts.def and the values it names.
#pragma once

#include "resources/Texts.h"

namespace scrivel
{

// The text in the build language with its "%1" and "%2" filled in one pass,
// so that a value that itself holds "%2" stays as typed.
vcl::AnsiString TextWith(TextId id, const vcl::AnsiString& first, const vcl::AnsiString& second = {});

} // namespace scrivel
