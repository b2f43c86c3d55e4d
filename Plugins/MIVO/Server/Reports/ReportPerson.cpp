// A user as the reports show him.
#include "ReportPerson.h"

#include "ReportXMLBase.h"

#include "XmlString.h"

// Lays out a person's names for a workbook cell and writes them with the organisation as XML
// attributes.
std::string ReportPerson::CellName() const
{
    return lastName + "\n" + firstName + "\n" + middleName;
}

void ReportPerson::XmlNamesAndOrganisation(ReportXMLBase& builder, const char* nameKey) const
{
    const std::string key = nameKey;
    // XmlAttribute writes a value as it is, so the texts are escaped here.
    builder.XmlAttribute((key + "1").c_str(), xmlstring(firstName));
    builder.XmlAttribute((key + "2").c_str(), xmlstring(middleName));
    builder.XmlAttribute((key + "3").c_str(), xmlstring(lastName));
    builder.XmlAttribute("OrgCode", orgCode);
    builder.XmlAttribute("OrgName", xmlstring(orgName));
}
