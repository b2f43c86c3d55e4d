// A user as the reports show him: his id, his person's names and his
// organisation. Texts are kept as the database gave them (windows-1251,
// unescaped).
#pragma once

#include <string>

class ReportXMLBase;

struct ReportPerson
{
    int userId = 0;
    std::string firstName;
    std::string middleName;
    std::string lastName;
    int orgCode = 0;
    std::string orgName;

    // Last, first and middle name on three lines of one cell.
    std::string CellName() const;
    // Appends the attributes <nameKey>1, <nameKey>2, <nameKey>3 (first,
    // middle, last name), "OrgCode" and "OrgName" to the builder's XML,
    // texts escaped.
    void XmlNamesAndOrganisation(ReportXMLBase& builder, const char* nameKey) const;
};
