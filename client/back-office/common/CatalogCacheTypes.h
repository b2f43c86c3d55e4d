// The names the plug-in object's catalog-cache operations speak of, declared
// without their definitions so that the plug-in's header stays light: the
// shared catalogs, the short-lived ones, the export dialog and the records
// the lookups hand out. CatalogCache.h has the definitions.
#pragma once

#include "tables/CatalogNames.h"

#include "kit/Services.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#define KORRIN_SHARED_CATALOG(operation, Class, table, type, cursor, queries, output) class Class;
#include "tables/Catalogs.def"
#undef KORRIN_SHARED_CATALOG
class CCatalogMivoUsers;
class CCatalogAuthorityValidity;
class CCatalogUserMivoModules;
class CCatalogRsaKey;
class CCatalogRsaSecurNameWebMivoModuleKind;
class CCatalogUserExtraInfo;
class CDlgExportData;

class CInfoSecClass;
class CInfoMarket;
class CInfoNews;
class CInfoMivoModule;
class CInfoRsaKey;
class CInfoRsaSecurName;
class CInfoUserExtra;
namespace Mivo
{
class CInfoUser;
class CInfoOrg;
class CInfoFirm;
class CInfoGroupClasses;
} // namespace Mivo

namespace korrin
{
// What the lookups and the per-user reads fill (beside the maps of
// kit/Services.h).
using NewsMap = std::map<std::string, CInfoNews>;
using GroupClassesMap = std::map<int, Mivo::CInfoGroupClasses>;
using RsaKeysMap = std::map<int, CInfoRsaKey>;
} // namespace korrin
