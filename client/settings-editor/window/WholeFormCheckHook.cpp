// The window's calls into the whole-form check and the frames' change
// checks. Until those checks are part of the editor every setting passes
// and every change may go on.
#include "window/DealerEditor.h"

namespace scrivel
{

bool RunWholeFormCheck(TformDealerEditor&)
{
    return true;
}

bool GroupsOfInstrumentsChangeCheck(TformDealerEditor&, const AnsiString&, const std::optional<AnsiString>&,
                                    AnsiString&)
{
    return true;
}

bool ComplexInstrumentTypeChangeCheck(TformDealerEditor&, const AnsiString&, const std::optional<AnsiString>&,
                                      AnsiString&)
{
    return true;
}

} // namespace scrivel
