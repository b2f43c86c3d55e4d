// The additional rights (table "SECURITY_TAGS", catalog type 73, right
// 222): the tags that can be granted per security class on top of the
// ordinary rights, a logical one ('B') or one with a list of values ('E').
// The template's catalog with its own columns, cells and panel; the
// context menu only exports, and the window's Delete command does nothing
// (the list's Delete key still asks and deletes).
// Window thread only.
#pragma once

#include "kit/CatalogTemplate.h"

#include "Domain/CInfoSecurityTag.h"

namespace Mivo
{
class CCatalogSecurityTags : public TCatalogBase<CInfoSecurityTag, 73, 50305>
{
public:
    static constexpr int PERM_ID = 222;
    static constexpr unsigned TEXT_RIGHT_ID = 4210;
    static constexpr unsigned TEXT_NAME = 25433;
    static constexpr unsigned TEXT_RIGHT_TYPE = 4211;
    static constexpr unsigned TEXT_LOGICAL = 4208;
    static constexpr unsigned TEXT_LIST = 4209;
    static constexpr unsigned TEXT_EXPORT = 50116;
    // The locale whose tags are named by their first name.
    static constexpr unsigned RUSSIAN_LOCALE = 1049;

    // With queryNow the first GetTable goes out at once.
    CCatalogSecurityTags(CGlobalInfo* globalInfo, bool queryNow);

    // The additional-rights panel (300), made once while there is a list.
    CDlgCatalog* GetDlgEdit() override;
    int ShowContextMenu(const void* row) override;
    int GetColumnParams(_COLUMN_PARAM** columns) override;
    // The window's Delete command: nothing.
    using TCatalogBase::OnRowDelete;
    void OnRowDelete() override {}
    int CompareRows(long first, long second, int column, _SORTFIELD* sort) override;
    double GetCellData(const void* row, int columnId, char* buffer, unsigned size) override;
    int GetCatalogPermId() override { return PERM_ID; }

    // The tag's name in the thread's locale: the first name for Russian,
    // the second otherwise.
    static const std::string& DisplayName(const CInfoSecurityTag& tag);
};
} // namespace Mivo
