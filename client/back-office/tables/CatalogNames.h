// The names of the plain tables' catalogs (Catalogs.def) for the headers
// that only speak of them: the tags and TRowCatalog declared, not defined.
// CatalogRows.h has the definitions.
#pragma once

template <class Table>
class TRowCatalog;
template <class Table>
class TRowTemplateCatalog;

namespace korrin::tables
{
#define KORRIN_TABLE(tag, ...) struct tag;
#define KORRIN_TEMPLATE_TABLE(tag, ...) struct tag;
#include "tables/Catalogs.def"
} // namespace korrin::tables

#define KORRIN_TABLE(tag, Class, ...) using Class = TRowCatalog<korrin::tables::tag>;
#define KORRIN_TEMPLATE_TABLE(tag, Class, ...) using Class = TRowTemplateCatalog<korrin::tables::tag>;
#include "tables/Catalogs.def"

// The name the rights editor knows the additional rights by.
namespace Mivo
{
using ::CCatalogSecurityTags;
} // namespace Mivo
