// Small helpers the frames of groups, sets, client codes, restrictions,
// REPO commissions and key-to-list maps share beside the grid-frame base.
#pragma once

#include "vcl/Grids.h"

namespace scrivel
{

using vcl::AnsiString;

// The text with the first marker replaced by the value.
AnsiString WithArgument(const AnsiString& text, const AnsiString& value, const char* marker = "%1");
void SetGridOption(vcl::TStringGrid& grid, vcl::TGridOption option, bool on);

// The classes of these frames, registered by their names.
void RegisterFrameSetClasses();

} // namespace scrivel
