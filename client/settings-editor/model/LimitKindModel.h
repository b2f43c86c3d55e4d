// The limit-kind routines on the library's own margin lists: the kind set
// of the whole model, the sync of the client and template limit-kind
// indexes with it, the link of a client's grid entry to a margin template,
// and the removal of a client code from the templates' client lists.
#pragma once

#include "model/DealerEditorTypes.h"
#include "model/margin/MarginLimitKinds.h"

namespace scrivel
{

// NewClientMargin, a limit-kind record taking its base's shared settings.
const TNewMarginRecord<TDEClientMargin>& ModelMarginRecord();
// The records looked at on that many threads.
AnsiString CollectLimitKinds(const TOptDealer& model, int threads = 1);
// Both indexes, the kind set collected and the entries filled on that many
// threads; the kind set is handed back.
AnsiString SyncLimitKinds(TOptDealer& model, int threads = 1);
// templateCode empty: the client gets a margin record of its own.
AnsiString SetClientMarginTemplate(const AnsiString& clientCode, const AnsiString& templateCode,
                                   TDEClientCompositeItem& entry, TOptDealer& model);
void RemoveCodeFromTemplateLists(TOptDealer& model, const AnsiString& clientCode, bool fromGeneral, bool fromMargin,
                                 bool fromCommissionScale);

} // namespace scrivel
