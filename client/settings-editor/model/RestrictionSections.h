// The restriction template sections: "cl" + code + "_restriction_template".
#pragma once

#include "model/DealerEditorTypes.h"
#include "text/MemIniFile.h"

namespace scrivel
{

// A section with lines appends a new template of the code to the list.
void ReadRestrictionTemplateSection(TOwnedList<TDEClientRestriction>& list, const AnsiString& code,
                                    const AnsiString& section, TMemIniFile& ini);

} // namespace scrivel
