#include "CatalogActionDef.h"

#include "windows.h"

namespace Maudit
{
namespace
{
const _CATALOG_FILTER& BuildLanguageFilter()
{
    // Made once, by the first catalog, and never freed: the catalogs of any
    // later plug-in object of the process ask in the same language.
    static const _CATALOG_FILTER* const filter = []
    {
        auto* made = new _CATALOG_FILTER;
        made->name = CInfoAuditActionDef::FILTER_BY_LANGID;
        made->params << static_cast<std::int32_t>(GetThreadLocale());
        return made;
    }();
    return *filter;
}
} // namespace

CCatalogActionDef::CCatalogActionDef(CGlobalInfo* globalInfo)
    : TDomainDataCatalog<CInfoAuditActionDef, CATALOG_ACTION_DEFS, 0>(globalInfo, &BuildLanguageFilter())
{
}

const _CATALOG_FILTER& CCatalogActionDef::LanguageFilter()
{
    return BuildLanguageFilter();
}
} // namespace Maudit
