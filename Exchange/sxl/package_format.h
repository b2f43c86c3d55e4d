// The fixed vocabulary of an XLSX package as this writer produces it:
// namespaces, relationship and content types, entry names and the few
// fragments that every part shares. Kept in one place so that the part
// writers and the tests that read the parts back agree on every byte.
#pragma once

#include <cstdint>

namespace sxl::format
{

// Every part starts with this declaration, immediately followed by its root
// element; nothing in the package carries line breaks or indentation.
inline constexpr char kXmlHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";

// Namespaces.
inline constexpr char kNsPackageRelationships[] = "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr char kNsContentTypes[] = "http://schemas.openxmlformats.org/package/2006/content-types";
inline constexpr char kNsSpreadsheetMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr char kNsOfficeRelationships[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr char kNsMarkupCompatibility[] = "http://schemas.openxmlformats.org/markup-compatibility/2006";
inline constexpr char kNsExtendedProperties[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
inline constexpr char kNsDocPropsVTypes[] = "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
inline constexpr char kNsCoreProperties[] = "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
inline constexpr char kNsDublinCore[] = "http://purl.org/dc/elements/1.1/";
inline constexpr char kNsDublinCoreTerms[] = "http://purl.org/dc/terms/";
inline constexpr char kNsDcmiType[] = "http://purl.org/dc/dcmitype/";
inline constexpr char kNsXmlSchemaInstance[] = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr char kNsDrawingMain[] = "http://schemas.openxmlformats.org/drawingml/2006/main";

// Relationship types.
inline constexpr char kRelExtendedProperties[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";
inline constexpr char kRelCoreProperties[] =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
inline constexpr char kRelOfficeDocument[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr char kRelWorksheet[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
inline constexpr char kRelSharedStrings[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
inline constexpr char kRelStyles[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr char kRelTheme[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";

// Content types.
inline constexpr char kCtRelationships[] = "application/vnd.openxmlformats-package.relationships+xml";
inline constexpr char kCtXml[] = "application/xml";
inline constexpr char kCtWorkbook[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
inline constexpr char kCtWorksheet[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
inline constexpr char kCtTheme[] = "application/vnd.openxmlformats-officedocument.theme+xml";
inline constexpr char kCtStyles[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
inline constexpr char kCtSharedStrings[] =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
inline constexpr char kCtCoreProperties[] = "application/vnd.openxmlformats-package.core-properties+xml";
inline constexpr char kCtExtendedProperties[] = "application/vnd.openxmlformats-officedocument.extended-properties+xml";

// Archive entries, in the order a save adds them.
inline constexpr char kDirRels[] = "_rels";
inline constexpr char kEntryRels[] = "_rels/.rels";
inline constexpr char kDirDocProps[] = "docProps";
inline constexpr char kEntryApp[] = "docProps/app.xml";
inline constexpr char kEntryCore[] = "docProps/core.xml";
inline constexpr char kEntryContentTypes[] = "[Content_Types].xml";
inline constexpr char kDirXlRels[] = "xl/_rels";
inline constexpr char kEntryWorkbookRels[] = "xl/_rels/workbook.xml.rels";
inline constexpr char kDirTheme[] = "xl/theme";
inline constexpr char kEntryTheme[] = "xl/theme/theme1.xml";
inline constexpr char kEntryStyles[] = "xl/styles.xml";
inline constexpr char kEntryWorkbook[] = "xl/workbook.xml";
inline constexpr char kDirWorksheets[] = "xl/worksheets";
inline constexpr char kEntrySheetPrefix[] = "xl/worksheets/sheet"; // + k + ".xml"
inline constexpr char kEntrySharedStrings[] = "xl/sharedStrings.xml";

// Deflate level of every file entry.
inline constexpr std::uint32_t kCompressionLevel = 3;

// Page header and footer: the code that each added text carries (font size
// 9, grey) and the section codes. The texts are XML-escaped already.
inline constexpr char kHeaderFooterFont[] = "&amp;9&amp;K808080";

// Limits of the spreadsheet format that readers enforce.
inline constexpr std::uint32_t kMaxSheetTitle = 31; // characters
inline constexpr std::uint32_t kMaxColumn = 16384;  // XFD
inline constexpr std::uint32_t kMaxRow = 1048576;

} // namespace sxl::format

namespace sxl
{

// The XML declaration that opens every part.
inline const char* get_header()
{
    return format::kXmlHeader;
}
// The size and colour code that every header or footer text carries.
inline const char* get_default_header_footer_font()
{
    return format::kHeaderFooterFont;
}

} // namespace sxl
