// Failures of the document objects: each leaves the thread's error record
// (description and source "msxml6.dll") before it answers its code, so the
// wrapper calls raise a _com_error that says what went wrong.
#pragma once

#include <string_view>

#include "msxml/ComBase.h"

namespace msxml
{

HRESULT Fail(HRESULT hr, std::u16string_view description);
HRESULT Fail(HRESULT hr, std::string_view asciiDescription);
// The standard text of a result code, or null.
const char* StandardMessage(HRESULT hr);

} // namespace msxml
