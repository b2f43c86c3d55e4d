// The ids of the blob view: its template, its controls and its button's
// text, named here once for the dialog's code and its rows in
// resources/diff.rc.def.
#pragma once

namespace Maudit
{
struct DlgLogBlobViewIds
{
    static constexpr unsigned IDD = 112;
    static constexpr int ID_TEXT = 1033;
    static constexpr int ID_CLOSE = 1037;
    static constexpr unsigned TEXT_CLOSE = 50248;
};
} // namespace Maudit
