// The spreadsheet writer: turns cell values handed in row by row into an
// XLSX file (a SpreadsheetML package in a zip container).
//
// A workbook is filled, saved once and destroyed: saving consumes the
// sheets and the shared strings. Copies of a workbook share one workbook.
// It is used by one thread at a time; a save runs short background tasks of
// its own and joins them before it returns.
//
// Texts (cell texts, titles, header and footer texts, the properties) are
// passed as the caller holds them, windows-1251 and unescaped; the writer
// escapes them and writes them as UTF-8.
//
// Typical use:
//     sxl::workbook book("/tmp/report.xlsx");
//     sxl::worksheet sheet = book.get_worksheets().add_sheet("Data");
//     sheet.set_value(1, 1, std::string("Name"));
//     sheet.set_value(1, 2, 2.5);
//     if (!book.save(std::string())) { /* nothing was left at the path */ }
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "worksheet.h"
#include "worksheets.h"

namespace sxl
{

class workbook_impl;

class workbook
{
public:
    // A workbook bound to nothing: saved into memory or into a file named
    // at save time. It keeps every sheet in memory until the save.
    workbook();
    // A workbook bound to a file. Once more than ten sheets are held, the
    // ten oldest are written out (under a temporary name beside the file) to
    // keep memory low; the file itself appears only when a save completes.
    explicit workbook(const std::string& fileName);

    void SetApplicationName(const std::string& name);
    void SetCreatorName(const std::string& name);
    // A W3C date-time text, such as "2024-03-01T10:15:00Z".
    void SetCreationTime(const std::string& time);

    // The sheet collection, through which sheets and styles are added.
    worksheets get_worksheets();

    // Writes the package into `out`, replacing its content. False, with
    // `out` unchanged, when the workbook holds no sheet or writing fails
    // (lack of memory included).
    bool save(std::vector<std::uint8_t>& out);
    // Writes the package into the file. A workbook made with a file name
    // writes to that file and ignores `fileName`; otherwise `fileName`
    // becomes its file. The package is built under a temporary name and
    // renamed at the end: when any part fails, false is returned, no file is
    // left behind and an earlier file of that name is untouched.
    bool save(const std::string& fileName);
    // Deletes the workbook's file (and what a flush wrote so far); nothing
    // for a workbook without a file name.
    void discard();

    const std::shared_ptr<workbook_impl>& impl() const { return impl_; }

private:
    std::shared_ptr<workbook_impl> impl_;
};

} // namespace sxl
