// The clipboard, over the window model's: text is kept as CF_TEXT (code
// page 1251) and CF_UNICODETEXT, and read from either.
#pragma once

#include "vcl/SysUtils.h"
#include "windows.h"

namespace vcl
{

class TClipboard
{
public:
    AnsiString AsText() const;
    void SetAsText(const AnsiString& text);
    bool HasFormat(UINT format) const;
    void Clear();
};

// The process's clipboard object.
TClipboard* Clipboard();

} // namespace vcl
