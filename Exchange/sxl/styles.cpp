/*
 * Builds the style part as text: each Add call turns its setting into an XML entry at once and
 * appends it to one of three strings, which GetXML wraps in the surrounding elements. The strings
 * start with a default entry at index 0 that the counters leave out, so a counter is the index of
 * the latest added entry and, plus one, the count attribute. Cell formats name fonts and borders
 * by index, so those are added first. GetXML changes nothing and may be called again after more
 * entries.
 */
#include "styles.h"

#include "package_format.h"

namespace sxl
{
namespace
{

constexpr char kDefaultFont[] = "<font><sz val=\"11\"/><color theme=\"1\"/><name val=\"Arial\"/><family val=\"2\"/>"
                                "<charset val=\"204\"/><scheme val=\"minor\"/></font>";
constexpr char kDefaultBorder[] = "<border><left/><right/><top/><bottom/><diagonal/></border>";
constexpr char kDefaultCellFormat[] = "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";

// Null stands for a side without a line, and any value not listed here ends up there too.
const char* border_name(worksheets::BorderSetting::BORDER border)
{
    switch (border)
    {
    case worksheets::BorderSetting::THIN:
        return "thin";
    case worksheets::BorderSetting::DOUBLE:
        return "double";
    case worksheets::BorderSetting::HAIR:
        return "hair";
    case worksheets::BorderSetting::DOTTED:
        return "dotted";
    default:
        return nullptr;
    }
}

// Null means the value does not fit the direction: LEFT gives "left" horizontally but null
// vertically. Only CENTER fits both.
const char* alignment_name(worksheets::StyleSetting::ALIGNMENT alignment, bool horizontal)
{
    using A = worksheets::StyleSetting;
    switch (alignment)
    {
    case A::CENTER:
        return "center";
    case A::LEFT:
        return horizontal ? "left" : nullptr;
    case A::RIGHT:
        return horizontal ? "right" : nullptr;
    case A::TOP:
        return horizontal ? nullptr : "top";
    case A::BOTTOM:
        return horizontal ? nullptr : "bottom";
    default:
        return nullptr;
    }
}

} // namespace

std::string CreateBorder(const std::string& side, worksheets::BorderSetting::BORDER border)
{
    const char* name = border_name(border);
    if (!name)
        return "<" + side + "/>";
    return "<" + side + " style = \"" + name + "\"/>";
}

std::string CreateAlignment(const std::string& name, worksheets::StyleSetting::ALIGNMENT alignment)
{
    // Any other name must stop here, because the call below would take it for the vertical
    // direction.
    if (name != "horizontal" && name != "vertical")
        return {};
    const char* value = alignment_name(alignment, name == "horizontal");
    if (!value)
        return {};
    return " " + name + "=\"" + value + "\"";
}

styles::styles() : fonts_(kDefaultFont), borders_(kDefaultBorder), cellFormats_(kDefaultCellFormat)
{
}

std::uint32_t styles::AddFontSetting(const worksheets::FontSetting& setting)
{
    std::string entry = "<font>";
    if (setting.bold)
        entry += "<b val=\"true\"/>";
    entry += "<sz val=\"" + std::to_string(setting.size) + "\"/>";
    entry += "<color theme=\"1\"/><name val=\"Arial\"/><family val=\"1\"/><charset val=\"204\"/></font>";
    fonts_ += entry;
    // Index 0 is the default font, so the first call returns 1.
    return ++fontCount_;
}

std::uint32_t styles::AddBorderSetting(const worksheets::BorderSetting& setting)
{
    // The sides follow the order the spreadsheet schema fixes for the children of a border.
    std::string entry = "<border>";
    entry += CreateBorder("left", setting.left);
    entry += CreateBorder("right", setting.right);
    entry += CreateBorder("top", setting.top);
    entry += CreateBorder("bottom", setting.bottom);
    entry += "<diagonal/></border>";
    borders_ += entry;
    return ++borderCount_;
}

std::uint32_t styles::AddStyleSetting(const worksheets::StyleSetting& setting)
{
    std::string entry = "<xf numFmtId = \"0\" fontId = \"" + std::to_string(setting.fontId) +
                        "\" fillId=\"0\" borderId=\"" + std::to_string(setting.borderId) + "\"";
    const std::string horizontal = CreateAlignment("horizontal", setting.horizontal);
    const std::string vertical = CreateAlignment("vertical", setting.vertical);
    // The xf start tag is still open here, and each branch closes it in its own way.
    if (!horizontal.empty() || !vertical.empty() || setting.wrapText)
    {
        // An entry with an alignment always wraps its text.
        entry += "><alignment" + horizontal + vertical + " wrapText=\"1\"/></xf>";
    }
    else
    {
        entry += "/>";
    }
    cellFormats_ += entry;
    return ++styleCount_;
}

std::string styles::GetXML() const
{
    std::string out = format::kXmlHeader;
    out.reserve(out.size() + fonts_.size() + borders_.size() + cellFormats_.size() + 768);
    out += "<styleSheet xmlns=\"";
    out += format::kNsSpreadsheetMain;
    // Widened before adding the default entry, so the sum cannot wrap at 32 bits. Two added fonts
    // give count="3".
    out += "\"><fonts count=\"" + std::to_string(std::uint64_t(fontCount_) + 1) + "\">";
    out += fonts_;
    // Spreadsheet programs reserve the first two fills for these patterns. Every cell format
    // written here uses fill 0.
    out += "</fonts><fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
           "<fill><patternFill patternType=\"gray125\"/></fill></fills>";
    out += "<borders count=\"" + std::to_string(std::uint64_t(borderCount_) + 1) + "\">";
    out += borders_;
    // The base format that xfId="0" refers to, both in the default cell format and in the Normal
    // style.
    out += "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
           "borderId=\"0\"/></cellStyleXfs>";
    out += "<cellXfs count=\"" + std::to_string(std::uint64_t(styleCount_) + 1) + "\">";
    out += cellFormats_;
    out += "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
           "builtinId=\"0\"/></cellStyles></styleSheet>";
    return out;
}

} // namespace sxl
