// The class groups of the class tests and the table rows the server sends
// of them (each group in its own alert form).
#pragma once

#include "tests/RefCatTestSupport.h"

#include "Domain/AlertVisitors.h"
#include "Domain/CInfoGroupClasses.h"

#include <set>
#include <string>
#include <vector>

namespace classes_test
{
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
