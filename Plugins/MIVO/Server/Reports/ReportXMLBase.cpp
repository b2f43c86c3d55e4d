// The base of the report builders.
#include "ReportXMLBase.h"

#include "Conversions.h"
#include "TextResources.h"
#include "worksheets.h"

#include <ravek/events.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{
using Align = sxl::worksheets::StyleSetting::ALIGNMENT;

// The kinds index both kFonts and the cache fontIds, so a new kind needs its row at the same
// position in kFonts and a slot in the cache.
enum FontKind
{
    FONT_DEFAULT,
    FONT_REGULAR_20,
    FONT_REGULAR_13,
    FONT_BOLD_13,
    FONT_MICRO,
    FONT_BOLD_11,
};

struct FontRow
{
    bool bold;
    unsigned size;
};

// In the order of FontKind: FONT_BOLD_13 is the fourth kind and finds {true, 13}. The first row
// only keeps the positions right, since FontOf answers FONT_DEFAULT before it looks here.
constexpr FontRow kFonts[] = {{false, 11}, {false, 20}, {false, 13}, {true, 13}, {false, 7}, {true, 11}};

// BorderOf turns these into lines: all four sides thin, or the bottom alone, thin or double.
enum BorderKind
{
    BORDER_NONE,
    BORDER_ALL,
    BORDER_BOTTOM,
    BORDER_DOUBLE_BOTTOM,
};

// Each kind is the index of its row in kStyles and of its id in styleIds; inserting one in the
// middle without moving the rows would shift the look of all kinds after it.
enum StyleKind
{
    STYLE_TITLE,
    STYLE_SECTION_NO_BORDER,
    STYLE_SECTION_UNDERLINE,
    STYLE_SECTION_TITLE,
    STYLE_TITLE_SMALL_FONT,
    STYLE_COMMON,
    STYLE_COMMON_CENTER,
    STYLE_COMMON_BOLD,
    STYLE_COMMON_NO_BORDER,
    STYLE_COMMON_NO_BORDER_BOLD,
    STYLE_COMMON_UNDERLINE,
    STYLE_UNDERLINE_BOLD,
};

// A style by kinds instead of workbook ids, because the ids exist only once StyleOf has registered
// the font and the border with a workbook.
struct StyleRow
{
    FontKind font;
    BorderKind border;
    Align horizontal;
    Align vertical;
    bool wrap;
};

// In the order of StyleKind.
constexpr StyleRow kStyles[] = {
    {FONT_REGULAR_20, BORDER_DOUBLE_BOTTOM, Align::CENTER, Align::TOP, false},
    {FONT_REGULAR_13, BORDER_NONE, Align::NONE, Align::TOP, false},
    {FONT_BOLD_13, BORDER_BOTTOM, Align::NONE, Align::TOP, false},
    {FONT_BOLD_13, BORDER_ALL, Align::CENTER, Align::TOP, false},
    {FONT_MICRO, BORDER_ALL, Align::CENTER, Align::BOTTOM, true},
    {FONT_DEFAULT, BORDER_ALL, Align::NONE, Align::TOP, true},
    {FONT_DEFAULT, BORDER_ALL, Align::CENTER, Align::TOP, false},
    {FONT_BOLD_11, BORDER_ALL, Align::NONE, Align::TOP, false},
    {FONT_DEFAULT, BORDER_NONE, Align::NONE, Align::TOP, true},
    {FONT_BOLD_11, BORDER_NONE, Align::NONE, Align::TOP, false},
    {FONT_DEFAULT, BORDER_BOTTOM, Align::NONE, Align::TOP, true},
    {FONT_BOLD_11, BORDER_BOTTOM, Align::NONE, Align::TOP, false},
};

// The message table keeps a few texts escaped for XML; the workbook's
// cells and headers take plain text.
std::string Unescape(const std::string& text)
{
    static const struct
    {
        const char* entity;
        char plain;
    } kEntities[] = {{"&amp;", '&'},   {"&lt;", '<'},   {"&gt;", '>'},   {"&quot;", '"'},
                     {"&apos;", '\''}, {"&#xA;", '\n'}, {"&#xD;", '\r'}, {"&#x9;", '\t'}};
    std::string out;
    out.reserve(text.size());
    // One pass from left to right that never looks again at what it wrote: "&amp;lt;" becomes
    // "&lt;" and not "<".
    for (std::size_t i = 0; i < text.size();)
    {
        bool replaced = false;
        if (text[i] == '&')
            for (const auto& entity : kEntities)
                if (text.compare(i, std::char_traits<char>::length(entity.entity), entity.entity) == 0)
                {
                    out += entity.plain;
                    i += std::char_traits<char>::length(entity.entity);
                    replaced = true;
                    break;
                }
        // Ordinary characters, and an ampersand that starts none of the listed entities, are
        // copied unchanged.
        if (!replaced)
            out += text[i++];
    }
    return out;
}

// A new folder only this process's user can enter, for one builder's file.
std::string MakePrivateFolder()
{
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/hestor_report_XXXXXX";
    // mkdtemp replaces the six X in place, so the pattern afterwards holds the name of the folder
    // it created. An empty result tells the constructor that there is no folder.
    if (::mkdtemp(pattern.data()) == nullptr)
        return std::string();
    return pattern;
}

// Without a path the workbook is built in memory, and GetExcelBinary then takes its bytes from
// there.
sxl::workbook MakeWorkbook(const std::string& path)
{
    return path.empty() ? sxl::workbook() : sxl::workbook(path);
}
} // namespace

// The folder, the file path and the workbook are each initialized from the one before, so the
// class must declare them in this order. No file name, or a folder that could not be created,
// leaves the path empty and the workbook in memory.
ReportXMLBase::ReportXMLBase(unsigned language_, const SYSTEMTIME& reportTime_, const std::string& creatorName,
                             bool xml, const std::vector<int>& columnWidths_, const std::string& tempFileName)
    : language(language_), reportTime(reportTime_), xmlEnabled(xml), columnWidths(columnWidths_),
      tempFolder(tempFileName.empty() ? std::string() : MakePrivateFolder()),
      tempFilePath(tempFolder.empty() ? std::string() : tempFolder + "/" + tempFileName),
      workbook(MakeWorkbook(tempFilePath))
{
    // Only logged: the report goes on in memory.
    if (!tempFileName.empty() && tempFolder.empty())
        devent(10, "Cannot create a folder for the temp file %s", tempFileName.c_str());
    if (xmlEnabled)
        xmlText = xmlDeclaration;
    workbook.SetApplicationName("hestor");
    workbook.SetCreatorName(creatorName);
    workbook.SetCreationTime(StringFormat("%04d-%02d-%02dT%02d:%02d:%02dZ", reportTime.wYear, reportTime.wMonth,
                                          reportTime.wDay, reportTime.wHour, reportTime.wMinute, reportTime.wSecond));
}

// Cleans up only what a workbook with a temp file left behind; an empty path means that there is
// neither file nor folder.
ReportXMLBase::~ReportXMLBase()
{
    if (tempFilePath.empty())
        return;
    // The workbook member is destroyed only after this body, so it has to let go of its content
    // before its file is removed.
    workbook.discard();
    // The file goes first, because rmdir removes only an empty folder.
    std::remove(tempFilePath.c_str());
    ::rmdir(tempFolder.c_str());
}

// Puts the line for a report without rows on the current row, and into the XML through the virtual
// NullXMLData when XML is wanted. The line counts in dataCount like a row of data; currentRow
// stays where it is.
void ReportXMLBase::AddNullData()
{
    if (xmlEnabled)
        NullXMLData();
    SetWorksheetDataDefault(currentRow, GRSTR(1222), emptyText, GetCommonNoBorderBoldStyleID());
    ++dataCount;
}

sxl::worksheet ReportXMLBase::Active()
{
    return workbook.get_worksheets().GetActiveSheet();
}

sxl::worksheet ReportXMLBase::AddNewSheet(const std::string& title)
{
    sxl::worksheet sheet = workbook.get_worksheets().add_sheet(std::string());
    if (!title.empty())
        sheet.set_title(title);
    // Widths are listed from 0 but sheet columns count from 1, so the first width goes to column
    // 1.
    for (std::size_t i = 0; i < columnWidths.size(); ++i)
        sheet.SetColumnW(static_cast<std::uint32_t>(i + 1), static_cast<std::uint32_t>(columnWidths[i]));
    return sheet;
}

void ReportXMLBase::CreateNewSheet(int headerTextId, bool resetRow, const std::string& title, int printFrom,
                                   int printTo)
{
    sxl::worksheet sheet = AddNewSheet(title);
    // SetHeader writes to the active sheet, so it relies on the sheet just added being the active
    // one.
    SetHeader(GRSTR(headerTextId));
    // The rows are repeated on printed pages only when both ends are given; a 0 in either leaves
    // this out.
    if (printFrom != 0 && printTo != 0)
        sheet.SetPrintOnEachPageRows(static_cast<std::uint32_t>(printFrom), static_cast<std::uint32_t>(printTo));
    // Without the reset, the caller's row number carries over to the new sheet.
    if (resetRow)
        currentRow = 1;
}

std::string ReportXMLBase::ReportDate() const
{
    return StringFormat("%02d.%02d.%04d", reportTime.wDay, reportTime.wMonth, reportTime.wYear);
}

std::string ReportXMLBase::ReportClock() const
{
    return StringFormat("%02d:%02d:%02d", reportTime.wHour, reportTime.wMinute, reportTime.wSecond);
}

// The report's name stands at the right of the header and again at the left of the footer; the
// header's left side carries the report's own time, not the time of writing.
void ReportXMLBase::SetHeader(const std::string& text)
{
    sxl::worksheet sheet = Active();
    sheet.AddToHeader(text, sxl::worksheet::RIGHT);
    sheet.AddToHeader(GRSTR(1010) + ": " + ReportDate() + " " + ReportClock(), sxl::worksheet::LEFT);
    sheet.AddToFooter(text, sxl::worksheet::LEFT);
    sheet.AddToFooter(GRSTR(1011), sxl::worksheet::RIGHT);
}

void ReportXMLBase::SetTitle(const std::string& text, int rowHeight, int row, int lastColumn)
{
    sxl::worksheet sheet = Active();
    sheet.SetNextRowH(static_cast<std::uint32_t>(rowHeight));
    // The last argument is the number of columns beyond the first: lastColumn 4 gives 3. Raising
    // lastColumn to at least 1 keeps 0 or a negative number from wrapping to a huge unsigned
    // value.
    sheet.set_value(static_cast<std::uint32_t>(row), 1, text, GetTitleStyleID(), 0,
                    static_cast<std::uint32_t>(std::max(lastColumn, 1) - 1));
}

void ReportXMLBase::SetSectionTitle(const std::string& text, int row)
{
    sxl::worksheet sheet = Active();
    sheet.SetNextRowH(20);
    sheet.set_value(static_cast<std::uint32_t>(row), 1, text, StyleOf(STYLE_SECTION_TITLE), 0, 1);
}

void ReportXMLBase::SetWideText(int row, const std::string& text, unsigned style)
{
    // Style 0 stands for the common style, as in SetWorksheetDataDefault.
    Active().set_value(static_cast<std::uint32_t>(row), 1, text, style != 0 ? style : GetCommonStyleID(), 0, 1);
}

void ReportXMLBase::SetWorksheetDataDefault(int row, const std::string& label, const std::string& value, unsigned style)
{
    if (style == 0)
        style = GetCommonStyleID();
    sxl::worksheet sheet = Active();
    sheet.set_value(static_cast<std::uint32_t>(row), 1, label, style);
    sheet.set_value(static_cast<std::uint32_t>(row), 2, value, style);
}

// Fills the row from column 1 on, one cell for each text. Unlike the label and value helper, it
// passes style 0 on as it is; a height of 0 or less leaves the row's height alone.
void ReportXMLBase::SetWorksheetRow(int row, const std::vector<std::string>& cells, unsigned style, int height)
{
    sxl::worksheet sheet = Active();
    if (height > 0)
        sheet.SetNextRowH(static_cast<std::uint32_t>(height));
    std::uint32_t column = 1;
    for (const std::string& cell : cells)
        sheet.set_value(static_cast<std::uint32_t>(row), column++, cell, style);
}

void ReportXMLBase::SetUserName(const std::string& label, const std::string& name1, const std::string& name2,
                                const std::string& name3, int row)
{
    sxl::worksheet sheet = Active();
    // Room for the three names, which share one cell on a line each.
    sheet.SetNextRowH(3 * lineHeight);
    const unsigned style = GetCommonBoldStyleID();
    sheet.set_value(static_cast<std::uint32_t>(row), 1, label, style);
    sheet.set_value(static_cast<std::uint32_t>(row), 2, name1 + "\n" + name2 + "\n" + name3, style);
}

// Loads a text once per builder and keeps it with its entities already turned into plain
// characters. The id alone is the key, since a builder works in one language.
const std::string& ReportXMLBase::GRSTR(int id)
{
    const auto found = textCache.find(id);
    if (found != textCache.end())
        return found->second;
    return textCache.emplace(id, Unescape(LoadResourseString(id, language, false))).first->second;
}

// Works by position, without checking the separators: "2024-03-15T10:20:30" gives "15.03.2024".
std::string ReportXMLBase::StrDBDateToStrReportDate(const std::string& text)
{
    // substr throws std::out_of_range for a text too short.
    return text.substr(8, 2) + "." + text.substr(5, 2) + "." + text.substr(0, 4);
}

// Position 11 skips the date and its separator. Up to 15 characters follow, enough for
// "10:20:30.123456", so further digits of the fraction are cut and a time without fraction is
// taken whole. A text shorter than 11 characters makes substr throw.
std::string ReportXMLBase::StrDBTimeToStrReportTime(const std::string& text)
{
    return StrDBDateToStrReportDate(text) + " " + text.substr(11, 15);
}

std::string ReportXMLBase::FillInTexts(const std::string& text, const std::vector<std::string>& values)
{
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // Markers are filled from left to right, and an inserted value is not searched for markers
        // itself. When the values run out the remaining markers stay: "%s of %s" with the single
        // value "3" gives "3 of %s". Surplus values are ignored.
        if (text.compare(i, 2, "%s") == 0 && next < values.size())
        {
            out += values[next++];
            // Steps over the "s"; the loop steps over the "%".
            ++i;
        }
        else
            out += text[i];
    }
    return out;
}

// Delivers the finished workbook's bytes, straight from memory or by saving to the temp file and
// reading that back. Each failure is logged and answered with false, so the caller must check the
// result before using the bytes.
bool ReportXMLBase::GetExcelBinary(std::vector<unsigned char>& out)
{
    if (tempFilePath.empty())
    {
        if (workbook.save(out))
            return true;
        devent(10, "Cannot read report from memory");
        return false;
    }
    // No name is passed because the workbook was created with its path; the file is looked for at
    // that path next.
    if (!workbook.save(std::string()))
    {
        devent(10, "Cannot save report to file");
        return false;
    }
    struct stat info = {};
    // A file of size 0 counts as a failure, as a workbook is never empty.
    if (::stat(tempFilePath.c_str(), &info) != 0 || info.st_size == 0)
    {
        devent(10, "Temp file %s is empty", tempFilePath.c_str());
        return false;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    devent(250, "Report file %s size [%llu]", tempFilePath.c_str(), static_cast<unsigned long long>(size));
    std::FILE* file = std::fopen(tempFilePath.c_str(), "rb");
    if (file == nullptr)
    {
        devent(10, "Cannot open temp file %s", tempFilePath.c_str());
        return false;
    }
    out.resize(size);
    const std::size_t read = std::fread(out.data(), 1, out.size(), file);
    std::fclose(file);
    // A short read would leave zero bytes at the end of the buffer, so the partial content is
    // dropped.
    if (read != out.size())
    {
        devent(10, "Temp file %s is empty or cannot be read", tempFilePath.c_str());
        out.clear();
        return false;
    }
    return true;
}

// Starts with a blank, so it can follow an element name or another attribute directly. The value
// is written unchanged: the caller must have escaped quotes, "&" and "<".
void ReportXMLBase::XmlAttribute(const char* name, const std::string& value)
{
    xmlText += ' ';
    xmlText += name;
    xmlText += "=\"";
    xmlText += value;
    xmlText += '"';
}

void ReportXMLBase::XmlAttribute(const char* name, long long value)
{
    XmlAttribute(name, std::to_string(value));
}

unsigned ReportXMLBase::FontOf(int kind)
{
    // Id 0 is used for the default font, so nothing is registered for it.
    if (kind == FONT_DEFAULT)
        return 0;
    // A reference into the cache, so the id assigned below is kept for the next call; 0 means not
    // registered yet.
    unsigned& id = fontIds[kind];
    if (id == 0)
    {
        sxl::worksheets::FontSetting font;
        font.bold = kFonts[kind].bold;
        font.size = kFonts[kind].size;
        id = workbook.get_worksheets().AddFontSetting(font);
    }
    return id;
}

unsigned ReportXMLBase::BorderOf(int kind)
{
    // No border is id 0, which needs no registration.
    if (kind == BORDER_NONE)
        return 0;
    unsigned& id = borderIds[kind];
    if (id == 0)
    {
        using Line = sxl::worksheets::BorderSetting;
        Line border;
        if (kind == BORDER_ALL)
            border.left = border.right = border.top = border.bottom = Line::THIN;
        else
            border.bottom = kind == BORDER_DOUBLE_BOTTOM ? Line::DOUBLE : Line::THIN;
        id = workbook.get_worksheets().AddBorderSetting(border);
    }
    return id;
}

// Registers a style with the workbook at its first use and answers from styleIds afterwards, so
// the same style is not added once per cell. STYLE_TITLE, for example, resolves to the regular
// font of size 20, a double bottom line and centred text.
unsigned ReportXMLBase::StyleOf(int kind)
{
    unsigned& id = styleIds[kind];
    if (id == 0)
    {
        const StyleRow& row = kStyles[kind];
        sxl::worksheets::StyleSetting style;
        // The border and the font have to be registered first, because the style refers to them by
        // id.
        style.borderId = BorderOf(row.border);
        style.fontId = FontOf(row.font);
        style.horizontal = row.horizontal;
        style.vertical = row.vertical;
        style.wrapText = row.wrap;
        id = workbook.get_worksheets().AddStyleSetting(style);
    }
    return id;
}

// This and the following getters give out ids because the enumerations are local to this source
// file and cannot be named elsewhere.
unsigned ReportXMLBase::GetTitleStyleID()
{
    return StyleOf(STYLE_TITLE);
}
unsigned ReportXMLBase::GetSectionTitleNoBorderStyleID()
{
    return StyleOf(STYLE_SECTION_NO_BORDER);
}
unsigned ReportXMLBase::GetSectionTitleUnderlineStyleID()
{
    return StyleOf(STYLE_SECTION_UNDERLINE);
}
unsigned ReportXMLBase::GetTitleSmallFontStyleID()
{
    return StyleOf(STYLE_TITLE_SMALL_FONT);
}
unsigned ReportXMLBase::GetCommonStyleID()
{
    return StyleOf(STYLE_COMMON);
}
unsigned ReportXMLBase::GetCommonCenterStyleID()
{
    return StyleOf(STYLE_COMMON_CENTER);
}
unsigned ReportXMLBase::GetCommonBoldStyleID()
{
    return StyleOf(STYLE_COMMON_BOLD);
}
unsigned ReportXMLBase::GetCommonNoBorderStyleID()
{
    return StyleOf(STYLE_COMMON_NO_BORDER);
}
unsigned ReportXMLBase::GetCommonNoBorderBoldStyleID()
{
    return StyleOf(STYLE_COMMON_NO_BORDER_BOLD);
}
unsigned ReportXMLBase::GetCommonUnderlineStyleID()
{
    return StyleOf(STYLE_COMMON_UNDERLINE);
}
unsigned ReportXMLBase::GetUnderlineBoldStyleID()
{
    return StyleOf(STYLE_UNDERLINE_BOLD);
}
// A border id, not a style id: it belongs in the borderId of a StyleSetting and must not be passed
// as a cell's style.
unsigned ReportXMLBase::GetFullBorderID()
{
    return BorderOf(BORDER_ALL);
}
unsigned ReportXMLBase::GetBottomBorderID()
{
    return BorderOf(BORDER_BOTTOM);
}
// Likewise an id for the fontId of a StyleSetting, here the font of size 7.
unsigned ReportXMLBase::GetMicroFontID()
{
    return FontOf(FONT_MICRO);
}
