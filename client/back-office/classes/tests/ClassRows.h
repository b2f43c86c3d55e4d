// The security classes and class groups of the class tests, the table rows
// the server sends of them (a class with every part, each group in its own
// alert form), and the class catalogs with their list window in reach.
#pragma once

#include "tests/RefCatTestSupport.h"

#include "common/catalogs/CatalogMivoClass.h"

#include "Domain/AlertVisitors.h"
#include "Domain/CInfoGroupClasses.h"

#include <set>
#include <string>
#include <vector>

namespace classes_test
{
// The catalog with its list window in reach of the tests.
template <class Catalog>
class Listed : public Catalog
{
public:
    using Catalog::Catalog;
    using Catalog::ListWindow;
};

// The class "TQBR" of that id, type and subtype, as the class panel shows it.
inline CInfoSecClassInternal TypedClass(int id, int type, int subType)
{
    CInfoSecClassInternal secClass;
    secClass.m_id = id;
    secClass.m_code = "TQBR";
    secClass.m_type = type;
    secClass.m_subType = subType;
    return secClass;
}

// The class row of a table reply with every part.
inline void ClassRow(refcat_test::Rows& rows, const CInfoSecClassInternal& c)
{
    rows.Row(c.m_id, c.m_code, c.m_info, c.m_curTag, c.m_marketId, c.m_marketName, c.m_flags, c.m_disabled, c.m_infoEng,
             c.m_type, c.m_subType, c.m_behavior, c.m_specialBehavior);
}

// The group of that id and name over its member classes.
inline Mivo::CInfoGroupClasses Group(int id, const std::string& name, std::set<int> members)
{
    Mivo::CInfoGroupClasses group;
    group.GroupClassesId = id;
    group.GroupClassesName = name;
    group.Members = std::move(members);
    return group;
}

// The rows of a table reply holding the groups in their order.
inline refcat_test::Rows GroupRows(const std::vector<Mivo::CInfoGroupClasses>& groups)
{
    refcat_test::Rows rows;
    for (const Mivo::CInfoGroupClasses& group : groups)
    {
        CAlert alert;
        CToAlertDomainVisitor writer(&alert);
        group.Accept(&writer);
        rows.RowAlert(alert);
    }
    return rows;
}
} // namespace classes_test
