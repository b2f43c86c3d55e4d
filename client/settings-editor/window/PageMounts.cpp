// The pages the editor window holds, put on their sheets when the window
// is made. A page mounts its controls and frames on its sheet and gives
// the sheet its loader (TformDealerEditor::SetSheetLoader); a sheet no page
// fills yet stays empty.
#include "window/DealerEditor.h"

namespace scrivel
{

void MountPages(TformDealerEditor&)
{
}

} // namespace scrivel
