// The controls every record edit panel has, named once for the panels' code
// (kit/DlgEditBase.h) and the rows of their templates.
#pragma once

namespace korrin::edit
{
inline constexpr int IDC_SAVE = 50027;
inline constexpr int IDC_CANCEL = 50030;
// The message label of the invalid-field marks.
inline constexpr int IDC_MESSAGE_LABEL = 3928;
} // namespace korrin::edit
