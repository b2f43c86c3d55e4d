// The audit action definitions in the running client's language, kept
// without a window for the log window, the filter pane, the details panel
// and the export. The language is the thread's when the first catalog of the
// process was built, and stays so: a later change of the thread's locale
// does not change what is asked for.
#pragma once

#include "AuditorVocabulary.h"
#include "DomainDataCatalog.h"

#include "Domain/CInfoAuditActionDef.h"

namespace Maudit
{
class CCatalogActionDef : public TDomainDataCatalog<CInfoAuditActionDef, CATALOG_ACTION_DEFS, 0>
{
public:
    // Builds the language filter on the first construction of the process;
    // sends nothing.
    explicit CCatalogActionDef(CGlobalInfo* globalInfo);

    // "FILTER_BY_LANGID" with the one 4-byte locale of the first
    // construction.
    static const _CATALOG_FILTER& LanguageFilter();
};
} // namespace Maudit
