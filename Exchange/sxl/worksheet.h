// One sheet of a workbook, as its callers see it.
//
// A worksheet is a handle: copies share one sheet, and the sheet lives as
// long as its workbook holds it or a handle is left. Cells are turned into
// text at once, so callers write rows in ascending order and, within a row,
// cells in ascending column order; the writer keeps the order of the calls.
// Once the workbook has written the sheet (an intermediate flush or the
// save), further calls through an old handle change nothing.
//
// Texts are passed as the caller holds them: windows-1251, unescaped. The
// writer escapes them and converts them to UTF-8.
//
// A sheet is used by one thread at a time, and not while its workbook saves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace sxl
{

class worksheet_impl;

class worksheet
{
public:
    // Section of a page header or footer.
    enum POSITION_IN_HEADER : int
    {
        LEFT = 0,
        CENTER = 1,
        RIGHT = 2
    };

    explicit worksheet(std::shared_ptr<worksheet_impl> impl);

    // A text cell. An empty text gives a cell without value. `style` is an
    // index of the workbook's cell formats (0, the default, writes none);
    // `mergeDown` and `mergeRight` are the rows below and the columns to the
    // right that the cell spans.
    void set_value(std::uint32_t row, std::uint32_t column, const std::string& text, std::uint32_t style = 0,
                   std::uint32_t mergeDown = 0, std::uint32_t mergeRight = 0);
    void set_value(std::uint32_t row, std::uint32_t column, std::string&& text, std::uint32_t style = 0,
                   std::uint32_t mergeDown = 0, std::uint32_t mergeRight = 0);
    // A number cell in signed decimal.
    void set_value(std::uint32_t row, std::uint32_t column, int value, std::uint32_t style = 0,
                   std::uint32_t mergeDown = 0, std::uint32_t mergeRight = 0);
    // A number cell: whole values that fit 32 bits as integers, others with
    // six decimals and without trailing zeros ("2.5", "3000000000.", "0.").
    // Infinities and NaN are no numbers a spreadsheet holds and become the
    // error value #NUM!.
    void set_value(std::uint32_t row, std::uint32_t column, double value, std::uint32_t style = 0,
                   std::uint32_t mergeDown = 0, std::uint32_t mergeRight = 0);

    // Renames the sheet. False, changing nothing, when the title is in use
    // (in any letter case, the sheet's own title included), is not a title
    // readers accept (1 to 31 characters, none of \ / ? * [ ] :, no control
    // character, no apostrophe at either end), or the sheet is written.
    bool set_title(const std::string& title);
    std::string get_title() const;
    // The sheet's id: sheets are numbered 1, 2, 3, ... in the order of adding.
    std::uint32_t get_id() const;

    // Height in points of the next row opened.
    void SetNextRowH(std::uint32_t height);
    void SetOrientation(bool landscape);
    // Number of top rows that stay visible; 0 (or less) for none.
    void SetFrozenRows(int rows);
    // Width of the columns min..max (from 1); ranges are written in the order
    // given. A range that names no valid column is ignored.
    void SetColumnW(std::uint32_t min, std::uint32_t max, std::uint32_t width);
    void SetColumnW(std::uint32_t column, std::uint32_t width);
    // Rows repeated at the top of each printed page; a later call replaces
    // the rows, and 0 in either clears them.
    void SetPrintOnEachPageRows(std::uint32_t firstRow, std::uint32_t lastRow);
    // Appends text to a section of the page header or footer. Page codes are
    // written as the header format has them: "&P" the page, "&N" the count.
    void AddToHeader(const std::string& text, POSITION_IN_HEADER position);
    void AddToFooter(const std::string& text, POSITION_IN_HEADER position);

    // The sheet's part, as a save would write it.
    std::string create_xml() const;

    const std::shared_ptr<worksheet_impl>& impl() const { return impl_; }

private:
    std::shared_ptr<worksheet_impl> impl_;
};

} // namespace sxl
