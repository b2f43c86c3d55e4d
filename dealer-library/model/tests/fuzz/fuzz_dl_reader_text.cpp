// The settings reader over any text, checked against the reference model
// of the grammar; then the canonical text, the bounded copies and an added
// and removed section.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "IniReference.h"
#include "TIniParser.h"

using IniReference::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TIniParser reader;
    reader.InitFromText(text, ';');
    IniReference::compare(reader, IniReference::parse(text));
    // The read sorts its sections into groups in the order it made them
    // (merged into the dictionary's), or walks the dictionary: the same
    // groups either way.
    const std::string read = IniReference::groups(reader);
    reader.DivideSectionsIntoGroups();
    require(IniReference::groups(reader) == read, "a read groups as a walk of the dictionary does");

    const std::string canonical = reader.GetCanonicalText();
    TIniParser again;
    again.InitFromText(canonical, ';');
    require(again.GetCanonicalText() == canonical, "rendering is a fixed point");

    // Bounded copies never write past the size they are given.
    std::vector<char> buffer(size % 64 + 2, '\x7f');
    const size_t bound = buffer.size() - 1;
    const long needed = reader.GetIniSectionNames(buffer.data(), bound);
    require(buffer.back() == '\x7f', "section names stay in the buffer");
    require(needed >= 1, "section names size");
    if (!reader.GetSections().empty())
    {
        const std::string& first = reader.GetSections().begin()->first;
        reader.GetIniSection(first.c_str(), buffer.data(), bound);
        require(buffer.back() == '\x7f', "section stays in the buffer");
        const auto& params = reader.GetSections().begin()->second;
        if (!params.empty())
        {
            reader.GetIniParamString(first.c_str(), params.begin()->first.c_str(), buffer.data(), bound, "");
            require(buffer.back() == '\x7f', "value stays in the buffer");
        }
    }

    // A fresh section added and removed leaves the groups as they were,
    // unless it joins a margin template that exists (its indexes stay by
    // design).
    const std::string name = text.substr(0, text.find('\n') == std::string::npos ? 32 : text.find('\n'));
    std::string global, client, templ;
    int32_t number = -1;
    TIniParser::ESectType type = TIniParser::estNone;
    TIniParser::ESectSubType subType = TIniParser::esstNone;
    type = TIniParser::ClassifySectionName(name, global, client, templ, number, subType);
    const bool joinsTemplate =
        type == TIniParser::estMarginTemplate && reader.GetMarginTemplateSettings().count(templ) != 0;
    if (!name.empty() && !reader.IsSectionExist(name) && !joinsTemplate)
    {
        const std::string before = IniReference::groups(reader);
        reader.AddIniSection(name,
                             {{"IncludeClientsWithLeverage", "1,2"}, {"Clients", "A"}, {"TemplateDescription", "d"}});
        IniReference::groups(reader);
        reader.RemoveIniSection(name);
        require(IniReference::groups(reader) == before, "add then remove leaves the groups");
    }
    return 0;
}
