// Section-name classification and the lookups built on it, over any name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "IniReference.h"
#include "TIniLogicParser.h"
#include "TIniParser.h"

using IniReference::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string name(reinterpret_cast<const char*>(data), size);
    std::string global, client, templ;
    // Starts below the valid range, so the check on margin sections fails unless the
    // classification sets a number.
    int32_t number = -1;
    TIniParser::ESectSubType subType = TIniParser::esstNone;
    const TIniParser::ESectType type = TIniParser::ClassifySectionName(name, global, client, templ, number, subType);
    // A range check, which takes estClient as the lowest and estNone as the highest value of the
    // enum.
    require(type >= TIniParser::estClient && type <= TIniParser::estNone, "group type");
    if (type == TIniParser::estClient)
    {
        require(client.size() <= 12, "client code length");
    }
    if (type == TIniParser::estMargin || type == TIniParser::estMarginTemplate)
    {
        require(number >= 0, "limit kind");
    }

    // The name as a section of a small library, looked up every way.
    const std::string text = "[" + name.substr(0, name.find_first_of("]\n;")) + "]\nClients=" + client +
                             "\nIncludeClientsWithLeverage=" + client + "\nTemplateDescription=d\nx=1\n";
    // The header above holds the name only up to the first closing bracket, line end or semicolon,
    // so "clA;x" becomes [clA] and the rest can't spill into the body.
    TIniParser reader;
    reader.InitFromText(text, ';');
    IniReference::groups(reader);
    TIniLogicParser logic(reader);
    std::string out;
    // The input size supplies the numeric arguments here and below: 15 bytes ask for a leverage of
    // about 2.14 and for template 15.
    logic.GetClientTemplateSectionNameByLeverage(size / 7.0, &out);
    logic.GetClientTemplateSectionNameByTemplateID(static_cast<uint16_t>(size), &out);
    logic.PersonalClientSection(client, "cl", "");
    logic.TemplateClientSectionEx(client, "cl", "_Client_Template");
    logic.PrefixClientSection(client, "cl", "", 1 + static_cast<int>(size % 3));
    logic.TemplateRestrictionSectionByLeverage(static_cast<int32_t>(size), "CL", "_RESTRICTION_TEMPLATE");
    logic.GetClientTemplateNames("cl", "_client_template");
    DL::TMaxOrderValue value;
    logic.ParseOrderMaxValueItem(value, name);
    reader.DoesSectionExist(name, templ);
    // Removing every section leaves only the well-known global sections,
    // held as absent.
    while (!reader.GetSections().empty())
    {
        // The first section is fetched anew on each pass, since an iterator to a removed entry
        // can't be used again. The loop ends only once the calls have emptied the map.
        reader.RemoveIniSection(reader.GetIniSectionsBegin());
    }
    TIniParser empty;
    empty.InitFromText("", ';');
    require(IniReference::groups(reader) == IniReference::groups(empty), "no group entry outlives its section");
    return 0;
}
