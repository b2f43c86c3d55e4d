// The plain tables of Catalogs.def as catalog classes: a tag per table (its
// record class, catalog type, key member, table name and row) and the
// catalog's name, TRowCatalog over the tag.
#pragma once

#include "tables/CatalogNames.h"
#include "kit/RowCatalog.h"
#include "kit/RowTemplateCatalog.h"

#include "velcore/records/ReferenceRecords.h"

#include "Domain/CInfoOrg.h"
#include "Domain/CInfoSecurityTag.h"
#include "Domain/CInfoUser.h"

namespace korrin::tables
{
// Expands the rows of Catalogs.def into tag structs, the compile-time descriptions that the
// catalog templates are instantiated with. CatalogNames.h has already expanded the same rows into
// forward declarations and catalog aliases, so a struct here completes a type its alias already
// names. The parameter lists are fixed and must match the rows argument for argument. KEY is a
// pointer to member, so a row naming a member its record class lacks does not compile. Row() is
// declared here without a body.
#define KORRIN_TABLE(tag, Class, command, type, table, RecordClass, key, keyField, perm, title, question, store,       \
                     keyAt, Panel)                                                                                     \
    struct tag                                                                                                         \
    {                                                                                                                  \
        using Record = RecordClass;                                                                                    \
        static constexpr int TYPE = type;                                                                              \
        static constexpr auto KEY = &RecordClass::key;                                                                 \
        static constexpr const char* TABLE_NAME = table;                                                               \
        static korrin::rows::TableRow& Row();                                                                          \
    };
// A template table's row brings no table name or key, so its tag has neither TABLE_NAME nor KEY
// and carries TITLE instead. Class, command, perm and Panel are accepted because the rows pass
// them; the struct makes no use of them.
#define KORRIN_TEMPLATE_TABLE(tag, Class, command, type, RecordClass, perm, title, Panel)                              \
    struct tag                                                                                                         \
    {                                                                                                                  \
        using Record = RecordClass;                                                                                    \
        static constexpr int TYPE = type;                                                                              \
        static constexpr unsigned TITLE = title;                                                                       \
        static korrin::rows::TableRow& Row();                                                                          \
    };
#include "tables/Catalogs.def"
} // namespace korrin::tables
