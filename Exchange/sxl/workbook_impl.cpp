/*
 * Builds the XLSX package and writes it through libzip, either into a memory buffer or into the
 * temporary file behind package_file. Both save overloads check can_save and end up in
 * write_package, which first builds the parts that name the sheets, then moves the sheets out of
 * the collection into the archive, and adds the shared strings last. The collection's flushedCount
 * ties this to intermediate flushes: it tells whether a package has been started already and gives
 * the next sheet its number. Since writing empties the sheet list, a save cannot simply be
 * repeated, even after a failure.
 */
#include "workbook_impl.h"

#include <unistd.h>

#include "package_format.h"
#include "worksheet_impl.h"
#include "worksheets_impl.h"
#include "xml_text.h"
#include "zip_archive.h"

namespace sxl
{
namespace
{

// The fixed theme: the "Office" colour, font and format schemes with Arial
// as both theme fonts.
constexpr char kTheme[] =
    "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" name=\"Office Theme\">"
    "<a:themeElements>"
    "<a:clrScheme name=\"Office\">"
    "<a:dk1><a:srgbClr val=\"000000\"/></a:dk1>"
    "<a:lt1><a:srgbClr val=\"FFFFFF\"/></a:lt1>"
    "<a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2>"
    "<a:lt2><a:srgbClr val=\"EEECE1\"/></a:lt2>"
    "<a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1>"
    "<a:accent2><a:srgbClr val=\"C0504D\"/></a:accent2>"
    "<a:accent3><a:srgbClr val=\"9BBB59\"/></a:accent3>"
    "<a:accent4><a:srgbClr val=\"8064A2\"/></a:accent4>"
    "<a:accent5><a:srgbClr val=\"4BACC6\"/></a:accent5>"
    "<a:accent6><a:srgbClr val=\"F79646\"/></a:accent6>"
    "<a:hlink><a:srgbClr val=\"0000FF\"/></a:hlink>"
    "<a:folHlink><a:srgbClr val=\"800080\"/></a:folHlink>"
    "</a:clrScheme>"
    "<a:fontScheme name=\"Office\">"
    "<a:majorFont><a:latin typeface=\"Arial\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:majorFont>"
    "<a:minorFont><a:latin typeface=\"Arial\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:minorFont>"
    "</a:fontScheme>"
    "<a:fmtScheme name=\"Office\">"
    "<a:fillStyleLst>"
    "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
    "<a:gradFill rotWithShape=\"1\"><a:gsLst>"
    "<a:gs pos=\"0\"><a:schemeClr val=\"phClr\"><a:tint val=\"50000\"/><a:satMod val=\"300000\"/></a:schemeClr></a:gs>"
    "<a:gs pos=\"35000\"><a:schemeClr val=\"phClr\"><a:tint val=\"63000\"/><a:satMod "
    "val=\"300000\"/></a:schemeClr></a:gs>"
    "<a:gs pos=\"100000\"><a:schemeClr val=\"phClr\"><a:tint val=\"85000\"/><a:satMod "
    "val=\"350000\"/></a:schemeClr></a:gs>"
    "</a:gsLst></a:gradFill>"
    "<a:gradFill rotWithShape=\"1\"><a:gsLst>"
    "<a:gs pos=\"0\"><a:schemeClr val=\"phClr\"><a:shade val=\"51000\"/><a:satMod val=\"130000\"/></a:schemeClr></a:gs>"
    "<a:gs pos=\"80000\"><a:schemeClr val=\"phClr\"><a:shade val=\"93000\"/><a:satMod "
    "val=\"130000\"/></a:schemeClr></a:gs>"
    "<a:gs pos=\"100000\"><a:schemeClr val=\"phClr\"><a:shade val=\"94000\"/><a:satMod "
    "val=\"135000\"/></a:schemeClr></a:gs>"
    "</a:gsLst></a:gradFill>"
    "</a:fillStyleLst>"
    "<a:lnStyleLst>"
    "<a:ln><a:solidFill><a:schemeClr val=\"phClr\"><a:shade val=\"95000\"/><a:satMod "
    "val=\"105000\"/></a:schemeClr></a:solidFill></a:ln>"
    "<a:ln><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln>"
    "<a:ln><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln>"
    "</a:lnStyleLst>"
    "<a:effectStyleLst>"
    "<a:effectStyle><a:effectLst><a:outerShdw><a:srgbClr val=\"000000\"><a:alpha "
    "val=\"38000\"/></a:srgbClr></a:outerShdw></a:effectLst></a:effectStyle>"
    "<a:effectStyle><a:effectLst><a:outerShdw><a:srgbClr val=\"000000\"><a:alpha "
    "val=\"35000\"/></a:srgbClr></a:outerShdw></a:effectLst></a:effectStyle>"
    "<a:effectStyle><a:effectLst><a:outerShdw><a:srgbClr val=\"000000\"><a:alpha "
    "val=\"35000\"/></a:srgbClr></a:outerShdw></a:effectLst></a:effectStyle>"
    "</a:effectStyleLst>"
    "<a:bgFillStyleLst>"
    "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
    "<a:gradFill rotWithShape=\"1\"><a:gsLst>"
    "<a:gs pos=\"0\"><a:schemeClr val=\"phClr\"><a:tint val=\"60000\"/><a:satMod val=\"350000\"/></a:schemeClr></a:gs>"
    "<a:gs pos=\"40000\"><a:schemeClr val=\"phClr\"><a:tint val=\"55000\"/><a:shade val=\"99000\"/><a:satMod "
    "val=\"350000\"/></a:schemeClr></a:gs>"
    "<a:gs pos=\"100000\"><a:schemeClr val=\"phClr\"><a:shade val=\"20000\"/><a:satMod "
    "val=\"255000\"/></a:schemeClr></a:gs>"
    "</a:gsLst></a:gradFill>"
    "<a:gradFill rotWithShape=\"1\"><a:gsLst>"
    "<a:gs pos=\"0\"><a:schemeClr val=\"phClr\"><a:tint val=\"20000\"/><a:satMod val=\"300000\"/></a:schemeClr></a:gs>"
    "<a:gs pos=\"100000\"><a:schemeClr val=\"phClr\"><a:shade val=\"30000\"/><a:satMod "
    "val=\"200000\"/></a:schemeClr></a:gs>"
    "</a:gsLst></a:gradFill>"
    "</a:bgFillStyleLst>"
    "</a:fmtScheme>"
    "</a:themeElements>"
    "</a:theme>";

// The texts around the number of each sheet's content-type override.
const std::string& sheet_override_start()
{
    // A function-local static is built once, on first use, so the reference returned stays valid
    // for later calls and the text is not rebuilt for each sheet.
    static const std::string text = "<Override PartName=\"/xl/worksheets/sheet";
    return text;
}

const std::string& sheet_override_end()
{
    static const std::string text = std::string(".xml\" ContentType=\"") + format::kCtWorksheet + "\"/>";
    return text;
}

// Both arguments go into XML attributes unescaped, so they have to be plain text without quotes,
// ampersands or angle brackets, as package part names and content types are.
std::string override_entry(const char* part, const char* type)
{
    return std::string("<Override PartName=\"") + part + "\" ContentType=\"" + type + "\"/>";
}

} // namespace

workbook_impl::workbook_impl() : sheets(std::make_shared<worksheets_impl>())
{
}

// Delegating to the default constructor creates the sheet collection before the body runs, which
// the body needs in order to attach the file to it.
workbook_impl::workbook_impl(std::string name) : workbook_impl()
{
    fileName = std::move(name);
    // With an empty name the workbook stays as the default constructor makes it: no file, no
    // flushing, and a name may still be given at save time.
    if (!fileName.empty())
    {
        file = std::make_shared<detail::package_file>(fileName);
        sheets.impl()->file = file; // switches intermediate flushing on
        sheets.impl()->strings->spool_texts();
    }
}

workbook_impl::~workbook_impl() = default;

// The targets are relative to the package root. The ids only have to be unique within this part,
// so their descending order has no meaning; readers find the workbook by its relationship type.
std::string workbook_impl::xml_root_rels_rels()
{
    std::string out = format::kXmlHeader;
    out += "<Relationships xmlns=\"";
    out += format::kNsPackageRelationships;
    out += "\"><Relationship Id=\"rId3\" Type=\"";
    out += format::kRelExtendedProperties;
    out += "\" Target=\"docProps/app.xml\"/><Relationship Id=\"rId2\" Type=\"";
    out += format::kRelCoreProperties;
    out += "\" Target=\"docProps/core.xml\"/><Relationship Id=\"rId1\" Type=\"";
    out += format::kRelOfficeDocument;
    out += "\" Target=\"xl/workbook.xml\"/></Relationships>";
    return out;
}

// A property that was not set leaves its element out altogether, so with neither set the part is a
// bare root element. The creation time is escaped but not checked, so the caller must supply a
// valid W3C date-time.
std::string workbook_impl::xml_root_docprops_core() const
{
    std::string out = format::kXmlHeader;
    out += "<cp:coreProperties xmlns:cp=\"";
    out += format::kNsCoreProperties;
    out += "\" xmlns:dc=\"";
    out += format::kNsDublinCore;
    out += "\" xmlns:dcterms=\"";
    out += format::kNsDublinCoreTerms;
    out += "\" xmlns:dcmitype=\"";
    out += format::kNsDcmiType;
    out += "\" xmlns:xsi=\"";
    out += format::kNsXmlSchemaInstance;
    out += "\">";
    if (!creator.empty())
    {
        out += "<dc:creator>";
        append_xml_text(out, creator);
        out += "</dc:creator>";
    }
    if (!creationTime.empty())
    {
        out += "<dcterms:created xsi:type=\"dcterms:W3CDTF\">";
        append_xml_text(out, creationTime);
        out += "</dcterms:created>";
    }
    out += "</cp:coreProperties>";
    return out;
}

std::string workbook_impl::xml_root_content_types() const
{
    const std::uint32_t n = sheets.impl()->package_sheet_count();
    std::string out = format::kXmlHeader;
    out += "<Types xmlns=\"";
    out += format::kNsContentTypes;
    out += "\"><Default Extension=\"rels\" ContentType=\"";
    out += format::kCtRelationships;
    out += "\"/><Default Extension=\"xml\" ContentType=\"";
    out += format::kCtXml;
    out += "\"/>";
    out += override_entry("/_rels/.rels", format::kCtRelationships);
    out += override_entry("/xl/workbook.xml", format::kCtWorkbook);
    // The numbers start at 1 and have to cover sheets flushed earlier as well as those still held.
    // With ten flushed and two held, entries 1 to 12 are needed, although write_package itself
    // adds only sheets 11 and 12.
    for (std::uint32_t k = 1; k <= n; ++k)
    {
        out += sheet_override_start();
        out += std::to_string(k);
        out += sheet_override_end();
    }
    out += override_entry("/xl/theme/theme1.xml", format::kCtTheme);
    out += override_entry("/xl/styles.xml", format::kCtStyles);
    out += override_entry("/xl/sharedStrings.xml", format::kCtSharedStrings);
    out += override_entry("/docProps/core.xml", format::kCtCoreProperties);
    out += override_entry("/docProps/app.xml", format::kCtExtendedProperties);
    out += "</Types>";
    return out;
}

std::string workbook_impl::xml_theme()
{
    return std::string(format::kXmlHeader) + kTheme;
}

// A spreadsheet package needs at least one sheet, and after a failed flush the package could not
// be completed. Because write_package empties the list, this also turns down a second save to
// which no sheet was added.
bool workbook_impl::can_save() const
{
    const worksheets_impl& ws = *sheets.impl();
    return !ws.sheets.empty() && !ws.flushFailed;
}

// Returns false at the first part that cannot be added and turns exceptions into false as well, so
// callers have one failure path. A failure after the sheets have left the collection does not put
// them back.
bool workbook_impl::write_package(zip_source_t* source, bool fresh)
{
    worksheets_impl& ws = *sheets.impl();
    detail::zip_archive archive;
    if (!archive.open(source, fresh))
        return false;

    // Sheets leave the list as they are written; the archive's streams keep
    // them alive until it has read their parts.
    std::vector<std::shared_ptr<worksheet_impl>> writing;
    try
    {
        // Every part that names the sheets is built before any sheet is
        // written, while the list still holds them.
        std::string rels = xml_root_rels_rels();
        std::string app = ws.xml_root_docprops_app();
        std::string core = xml_root_docprops_core();
        std::string contentTypes = xml_root_content_types();
        std::string workbookRels = ws.xml_xl_rels_rels();
        std::string theme = xml_theme();
        std::string stylesPart = ws.xml_xl_styles();
        std::string workbookPart = ws.xml_xl_workbook();
        // The chain stops at the first failure, so the parts enter the archive in exactly this
        // order.
        if (!archive.add(format::kDirRels, std::move(rels), format::kEntryRels) ||
            !archive.add(format::kDirDocProps, std::move(app), format::kEntryApp) ||
            !archive.add(nullptr, std::move(core), format::kEntryCore) ||
            !archive.add(nullptr, std::move(contentTypes), format::kEntryContentTypes) ||
            !archive.add(format::kDirXlRels, std::move(workbookRels), format::kEntryWorkbookRels) ||
            !archive.add(format::kDirTheme, std::move(theme), format::kEntryTheme) ||
            !archive.add(nullptr, std::move(stylesPart), format::kEntryStyles) ||
            !archive.add(nullptr, std::move(workbookPart), format::kEntryWorkbook))
            return false;

        writing.assign(ws.sheets.begin(), ws.sheets.end());
        ws.sheets.clear();
        for (std::size_t i = 0; i < writing.size(); ++i)
        {
            // Numbering goes on from earlier flushes: with ten sheets flushed, the first one here
            // becomes sheet 11. It has to agree with the numbers in the content types and
            // relationships built above.
            const std::uint32_t k = ++ws.flushedCount;
            // Marked before the part is added, so that calls through handles still in use no
            // longer change a sheet whose content is about to be read.
            writing[i]->mark_written();
            // Only sheet 1 passes the directory. When numbering resumes after a flush it starts
            // above 1, and the directory is not passed a second time.
            if (!archive.add(k == 1 ? format::kDirWorksheets : nullptr, worksheet_impl::stream(writing[i], k),
                             sheet_entry_name(k)))
                return false;
        }

        // The string table is read while the archive is written out and
        // emptied only after that. Its index is not needed any more, and
        // goes before the archive's buffers come.
        ws.strings->release_index();
        // libzip pulls the data out of its sources during close, not when a part is added, so
        // sheets and strings must stay intact until close returns. If the string part cannot be
        // added, close is not attempted.
        const bool written = archive.add(nullptr, ws.strings->stream(), format::kEntrySharedStrings) && archive.close();
        // Reached whether or not the archive was written, since the outcome is already held in
        // written; the string table is consumed either way.
        ws.strings->StartContainersClear();
        ws.strings->WaitContainersClearEnd();
        return written;
    }
    catch (...)
    {
        // Lack of memory or a failed task: the archive is discarded unwritten.
        try
        {
            // Clearing that was already started has to finish before this returns. An exception
            // from the wait is swallowed, because the result is false in any case.
            ws.strings->WaitContainersClearEnd();
        }
        catch (...)
        {
        }
        return false;
    }
}

// The flag must be read before write_package, which raises flushedCount. The file's source and the
// archive have to get the same value: after a flush it is false for both, and the package
// continues in the file that holds the first sheets.
bool workbook_impl::save_into_file()
{
    const bool fresh = sheets.impl()->flushedCount == 0;
    return write_package(file->source(fresh), fresh);
}

// The path depends on whether anything was flushed, not on whether a file name was given: a
// workbook bound to a file but with few sheets is built in memory here and its file is not
// written.
bool workbook_impl::save(std::vector<std::uint8_t>& out)
{
    if (!can_save())
        return false;

    if (sheets.impl()->flushedCount > 0)
    {
        // The first sheets are in the temporary file already: the package is
        // finished there and read back; no file is left behind.
        const bool ok = save_into_file() && file->read(out);
        file->remove_temporary();
        return ok;
    }

    zip_error_t error;
    zip_error_init(&error);
    // Starts as an empty buffer that libzip grows while writing. The error object is only needed
    // for the call, since a null source alone decides the outcome.
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!source)
        return false;
    // The reference count goes from 1 to 2. The archive takes one reference, and the other is
    // given back by zip_source_free below, on the failure path as well as at the end.
    zip_source_keep(source); // survives the archive's close
    if (!write_package(source, true))
    {
        zip_source_free(source);
        return false;
    }

    bool ok = zip_source_open(source) == 0;
    if (ok)
    {
        std::vector<std::uint8_t> data;
        zip_int64_t size = -1;
        // The size is the position after seeking to the end; a negative position means an error.
        // The seek back to the start is needed, or the read would begin at the end and deliver
        // nothing.
        ok = zip_source_seek(source, 0, SEEK_END) == 0 && (size = zip_source_tell(source)) >= 0 &&
             zip_source_seek(source, 0, SEEK_SET) == 0;
        if (ok)
        {
            // Allocating the copy can throw. Catching it here lets the source still be closed and
            // freed, and keeps the promise to return false.
            try
            {
                data.resize(static_cast<std::size_t>(size));
                // Fewer bytes than the measured size count as failure, so a truncated package is
                // not handed out.
                ok = zip_source_read(source, data.data(), data.size()) == size;
            }
            catch (...)
            {
                ok = false;
            }
        }
        zip_source_close(source);
        // The caller's vector is touched only after a complete read, which leaves it unchanged on
        // every failure. Its old content goes away with data.
        if (ok)
            out.swap(data);
    }
    zip_source_free(source);
    return ok;
}

// The first name given sticks: once fileName is set, names passed later are ignored. A file
// created here is not attached to the sheet collection, so it does not switch flushing on.
bool workbook_impl::save(const std::string& name)
{
    if (fileName.empty())
    {
        if (name.empty())
            return false;
        fileName = name;
    }
    if (!file)
        file = std::make_shared<detail::package_file>(fileName);
    // The order matters: commit puts the finished package in place under its real name, so it may
    // run only once the whole package has been written.
    const bool ok = can_save() && save_into_file() && file->commit();
    // This also runs when can_save refuses, which clears away whatever earlier flushes wrote.
    if (!ok)
        file->remove_temporary();
    return ok;
}

// Removes the file at the workbook's path even if it was there before this workbook saved
// anything. The result of unlink is ignored, so a file that does not exist is no error.
void workbook_impl::discard()
{
    if (fileName.empty())
        return;
    if (file)
        file->remove_temporary();
    ::unlink(fileName.c_str());
}

} // namespace sxl
