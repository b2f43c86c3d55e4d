/*
 * Keeps a workbook's sheets in the order they were added and builds the XML of the parts that list
 * them. add_sheet registers each title in folded form and, for a file-bound workbook, hands the
 * oldest sheets to SaveSheet once too many are held. SaveSheet moves them into the archive and
 * leaves their XML fragments in the flushed strings. The part writers put those fragments before
 * the fragments of the held sheets, so a sheet has the same number k in its entry name, its
 * relationship and the workbook list whether or not it was flushed.
 */
#include "worksheets_impl.h"

#include "package_format.h"
#include "worksheet_impl.h"
#include "xml_text.h"
#include "zip_archive.h"

namespace sxl
{

std::string sheet_entry_name(std::uint32_t k)
{
    return format::kEntrySheetPrefix + std::to_string(k) + ".xml";
}

worksheets_impl::worksheets_impl() : strings(std::make_shared<shared_strings>())
{
}

worksheets_impl::~worksheets_impl() = default;

// Settles the title, registers it, appends the sheet and only then advances the id counter. A
// failed flush at the end is not reported here: the new sheet is still returned and the failure
// stays in flushFailed.
worksheet worksheets_impl::add_sheet(const std::string& title)
{
    std::string chosen;
    if (valid_sheet_title(title) && titles.count(title_key(title)) == 0)
    {
        chosen = title;
    }
    else
    {
        // titleCounter is kept between calls, so a generated number is not tried twice. Titles are
        // compared folded: with "Sheet1" in use, the first generated title is "sheet2".
        do
        {
            chosen = "sheet" + std::to_string(++titleCounter);
        } while (titles.count(title_key(chosen)) != 0);
    }
    // Every sheet takes the next id, so ids are unique and follow the order
    // in which sheets are added, which is also the order they are written.
    auto sheet = std::make_shared<worksheet_impl>(weak_from_this(), strings, idCounter + 1, chosen);
    if (file)
        sheet->spool_rows();
    // The title goes in first so that a throwing push_back can be undone by one erase. idCounter
    // has not moved yet, so the next sheet takes the id this one would have had.
    const auto key = titles.insert(title_key(chosen)).first;
    try
    {
        sheets.push_back(sheet);
    }
    catch (...)
    {
        titles.erase(key);
        throw;
    }
    ++idCounter;

    // Adding the 11th sheet makes 11 > 10: ten are written and the sheet just added stays in the
    // list.
    if (file && sheets.size() > SHEETS_ON_SAVE)
        SaveSheet();
    return worksheet(sheet);
}

// Refuses, without changing anything, a sheet already written, an invalid title, and a title whose
// key is in use. The last case includes the sheet's own title in another letter case, as both fold
// to the same key.
bool worksheets_impl::rename(worksheet_impl& sheet, const std::string& title)
{
    if (sheet.written() || !valid_sheet_title(title))
        return false;
    std::string key = title_key(title);
    if (titles.count(key) != 0)
        return false;
    // The new key goes in before the old one is erased, so a failing insert leaves the old title
    // registered. The erase needs the sheet's old title and therefore comes before set_title_text.
    titles.insert(std::move(key));
    titles.erase(title_key(sheet.title()));
    sheet.set_title_text(title);
    return true;
}

bool worksheets_impl::SaveSheet()
{
    if (!file)
        return true;
    if (flushFailed)
        return false;
    try
    {
        // The first flush starts a new archive; later ones reopen the same temporary file and add
        // to it.
        const bool fresh = flushedCount == 0;
        detail::zip_archive archive;
        if (!archive.open(file->source(fresh), fresh))
        {
            flushFailed = true;
            return false;
        }
        // Collected locally and merged into the flushed strings after close succeeds, so a failed
        // flush leaves no fragments of sheets that are still held.
        std::string titlesText, entriesText, printTitlesText;
        std::uint32_t written = 0;
        for (auto it = sheets.begin(); it != sheets.end() && written < SHEETS_ON_SAVE; ++it, ++written)
        {
            const worksheet_impl& sheet = **it;
            // One-based number in the package: with 10 sheets flushed, the first of this batch
            // gets 11.
            const std::uint32_t k = flushedCount + written + 1;
            // The directory entry is added with sheet 1 only, since libzip refuses to add a
            // directory twice. The stream is read when the archive closes, not here.
            if (!archive.add(k == 1 ? format::kDirWorksheets : nullptr, worksheet_impl::stream(*it, k),
                             sheet_entry_name(k)))
            {
                flushFailed = true;
                return false;
            }
            titlesText += sheet.title_entry();
            entriesText += sheet.workbook_entry(k);
            printTitlesText += sheet.print_titles_xml(k);
        }
        if (!archive.close())
        {
            flushFailed = true;
            return false;
        }
        // The file now holds these sheets: only now do they leave the list.
        flushedTitles += titlesText;
        flushedSheetEntries += entriesText;
        flushedPrintTitles += printTitlesText;
        flushedCount += written;
        // Marked before it leaves the list, because a caller's handle can outlive the list's
        // reference and rename checks the mark.
        for (std::uint32_t i = 0; i < written; ++i)
        {
            sheets.front()->mark_written();
            sheets.pop_front();
        }
        return true;
    }
    catch (...)
    {
        flushFailed = true;
        return false;
    }
}

std::uint32_t worksheets_impl::package_sheet_count() const
{
    return flushedCount + static_cast<std::uint32_t>(sheets.size());
}

std::string worksheets_impl::xml_root_docprops_app() const
{
    const std::string n = std::to_string(package_sheet_count());
    std::string out = format::kXmlHeader;
    out += "<Properties xmlns=\"";
    out += format::kNsExtendedProperties;
    out += "\" xmlns:vt=\"";
    out += format::kNsDocPropsVTypes;
    out += "\">";
    if (applicationName.empty())
    {
        out += "<Application/>";
    }
    else
    {
        out += "<Application>";
        append_xml_text(out, applicationName);
        out += "</Application>";
    }
    out += "<DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>"
           "<HeadingPairs><vt:vector size=\"2\" baseType=\"variant\">"
           "<vt:variant><vt:lpstr>worksheets</vt:lpstr></vt:variant>"
           "<vt:variant><vt:i4>" +
           n + "</vt:i4></vt:variant></vt:vector></HeadingPairs>";
    // The declared size counts flushed and held sheets, and the entries below come from the same
    // two groups in the same order.
    out += "<TitlesOfParts><vt:vector size=\"" + n + "\" baseType=\"lpstr\">";
    out += flushedTitles;
    for (const auto& sheet : sheets)
        out += sheet->title_entry();
    out += "</vt:vector></TitlesOfParts><Company/><LinksUpToDate>false</LinksUpToDate>"
           "<SharedDoc>false</SharedDoc><HyperlinksChanged>false</HyperlinksChanged>"
           "<AppVersion>16.0300</AppVersion></Properties>";
    return out;
}

std::string worksheets_impl::xml_xl_rels_rels() const
{
    const std::uint32_t n = package_sheet_count();
    std::string out = format::kXmlHeader;
    out += "<Relationships xmlns=\"";
    out += format::kNsPackageRelationships;
    out += "\">";
    // Sheets take rId1 to rId<n>, and theme, styles and shared strings follow as n+1, n+2 and n+3.
    // With 3 sheets the ids are written as 3, 2, 1, 6, 5, 4. With no sheets the loop does not run.
    for (std::uint32_t k = n; k >= 1; --k)
    {
        const std::string number = std::to_string(k);
        out += "<Relationship Id=\"rId" + number + "\" Type=\"" + format::kRelWorksheet +
               "\" Target=\"worksheets/sheet" + number + ".xml\"/>";
    }
    // Widened to 64 bits so that adding 3 cannot wrap.
    const std::uint64_t base = n;
    out += "<Relationship Id=\"rId" + std::to_string(base + 3) + "\" Type=\"" + format::kRelSharedStrings +
           "\" Target=\"sharedStrings.xml\"/>";
    out += "<Relationship Id=\"rId" + std::to_string(base + 2) + "\" Type=\"" + format::kRelStyles +
           "\" Target=\"styles.xml\"/>";
    out += "<Relationship Id=\"rId" + std::to_string(base + 1) + "\" Type=\"" + format::kRelTheme +
           "\" Target=\"theme/theme1.xml\"/>";
    out += "</Relationships>";
    return out;
}

std::string worksheets_impl::xml_xl_worksheets_sheets() const
{
    std::string out;
    // Numbering continues after the flushed sheets, giving each held sheet the number SaveSheet
    // would give it.
    std::uint32_t k = flushedCount;
    for (const auto& sheet : sheets)
        out += sheet->workbook_entry(++k);
    return out;
}

std::string worksheets_impl::xml_xl_styles() const
{
    return styleTable.GetXML();
}

std::string worksheets_impl::xml_xl_shared_strings()
{
    return strings->create_xml();
}

std::string worksheets_impl::xml_xl_workbook() const
{
    std::string out = format::kXmlHeader;
    out += "<workbook xmlns=\"";
    out += format::kNsSpreadsheetMain;
    out += "\" xmlns:r=\"";
    out += format::kNsOfficeRelationships;
    out += "\"><bookViews><workbookView xWindow=\"0\" yWindow=\"0\" windowWidth=\"28800\" windowHeight=\"14025\"/>"
           "</bookViews><sheets>";
    out += flushedSheetEntries;
    out += xml_xl_worksheets_sheets();
    out += "</sheets>";
    // Gathered first because the definedNames element is written only when some sheet, flushed or
    // held, contributes to it.
    std::string names = flushedPrintTitles;
    std::uint32_t k = flushedCount;
    for (const auto& sheet : sheets)
        names += sheet->print_titles_xml(++k);
    if (!names.empty())
        out += "<definedNames>" + names + "</definedNames>";
    out += "</workbook>";
    return out;
}

} // namespace sxl
