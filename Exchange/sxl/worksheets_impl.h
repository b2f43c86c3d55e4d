// The shared state of a workbook's sheet collection: the sheets still held,
// the titles in use, the string and style tables, and what intermediate
// flushes have already written to the file.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_set>

#include "shared_strings.h"
#include "styles.h"
#include "worksheet.h"

namespace sxl
{

namespace detail
{
class package_file;
}

class worksheet_impl;

class worksheets_impl : public std::enable_shared_from_this<worksheets_impl>
{
public:
    // A file-bound workbook writes its sheets to the file ten at a time as
    // soon as more than ten are held.
    static constexpr std::uint32_t SHEETS_ON_SAVE = 10;

    worksheets_impl();
    ~worksheets_impl();

    worksheet add_sheet(const std::string& title);
    bool rename(worksheet_impl& sheet, const std::string& title);

    // Intermediate flush: writes the ten oldest sheets into the file of a
    // file-bound workbook. True at once for a workbook bound to nothing. A
    // failure keeps the sheets, stops further flushes and fails the save.
    bool SaveSheet();

    // Sheets of the package: those already flushed and those still held.
    std::uint32_t package_sheet_count() const;

    // Part writers.
    std::string xml_root_docprops_app() const;
    std::string xml_xl_rels_rels() const;
    std::string xml_xl_workbook() const;
    std::string xml_xl_worksheets_sheets() const;
    std::string xml_xl_styles() const;
    // Starts the clearing of the string table (see shared_strings.h).
    std::string xml_xl_shared_strings();

    std::string applicationName; // windows-1251
    std::shared_ptr<shared_strings> strings;
    styles styleTable;
    std::list<std::shared_ptr<worksheet_impl>> sheets;
    std::unordered_set<std::string> titles; // title_key of every title in use
    std::uint32_t titleCounter = 0;         // number of the last generated title
    std::uint32_t idCounter = 0;            // id of the last sheet added

    std::string flushedPrintTitles;
    std::string flushedTitles;
    std::string flushedSheetEntries;
    // Set only for a file-bound workbook; switches intermediate flushing on.
    std::shared_ptr<detail::package_file> file;
    std::uint32_t flushedCount = 0;
    bool flushFailed = false;
};

// The archive entry of the k-th sheet: "xl/worksheets/sheet<k>.xml".
std::string sheet_entry_name(std::uint32_t k);

} // namespace sxl
