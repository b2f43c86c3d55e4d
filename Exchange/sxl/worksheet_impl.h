// The state of one sheet: its cells as finished SpreadsheetML text, its
// merges and its page settings. Shared by the collection's list and every
// handle; see worksheet.h for the rules callers follow.
#pragma once

#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sxl
{

namespace detail
{
class part_stream;
}

class shared_strings;
class worksheets_impl;

// Code that opens a header or footer section: "&amp;L", "&amp;C" or "&amp;R"
// for positions 0, 1 and 2; empty for any other position.
std::string GetStartColonTitleByPos(int position);

class worksheet_impl
{
public:
    struct columnsWidth
    {
        std::uint32_t min;
        std::uint32_t max;
        std::uint32_t width;
    };

    // A merged range that still covers rows below the current one.
    struct mergedCoords
    {
        std::uint32_t lastColumn;
        std::uint32_t rowsLeft; // covered rows still to be filled
        std::string filler;     // closes an empty covered cell: style and "/>"
    };

    worksheet_impl(std::weak_ptr<worksheets_impl> owner, std::shared_ptr<shared_strings> strings, std::uint32_t id,
                   std::string title);
    ~worksheet_impl();
    worksheet_impl(const worksheet_impl&) = delete;
    worksheet_impl& operator=(const worksheet_impl&) = delete;

    // Rows that fill a chunk go on to an unnamed temporary file from now on,
    // so the sheet holds at most one chunk however many rows it gets.
    void spool_rows();

    // A1 reference: column letters in bijective base 26, then the row.
    static std::string to_a1(std::uint32_t row, std::uint32_t column);
    static void append_a1(std::string& out, std::uint32_t row, std::uint32_t column);
    // The number text of a double cell, as written into <v>.
    static std::string number_text(double value);

    void set_text(std::uint32_t row, std::uint32_t column, std::string&& text, std::uint32_t style,
                  std::uint32_t mergeDown, std::uint32_t mergeRight);
    void set_number(std::uint32_t row, std::uint32_t column, int value, std::uint32_t style, std::uint32_t mergeDown,
                    std::uint32_t mergeRight);
    void set_number(std::uint32_t row, std::uint32_t column, double value, std::uint32_t style, std::uint32_t mergeDown,
                    std::uint32_t mergeRight);

    std::uint32_t id() const { return id_; }
    const std::string& title() const { return title_; }
    void set_title_text(std::string title) { title_ = std::move(title); }
    const std::weak_ptr<worksheets_impl>& owner() const { return owner_; }

    // Set once the sheet's part has gone to the archive: later calls change
    // nothing, and the title stays what the file says.
    bool written() const { return written_; }
    void mark_written() { written_ = true; }

    void SetNextRowH(std::uint32_t height);
    void SetOrientation(bool landscape);
    void SetFrozenRows(int rows);
    void SetColumnW(std::uint32_t min, std::uint32_t max, std::uint32_t width);
    void SetPrintOnEachPageRows(std::uint32_t firstRow, std::uint32_t lastRow);
    void AddToHeader(std::string_view text, int position);
    void AddToFooter(std::string_view text, int position);

    // The sheet part for the `position`-th sheet of the package (from 1);
    // only the first sheet is written as the selected one.
    std::string create_xml(std::uint32_t position) const;
    // The same part as a stream that the archive reads while it is written
    // out; the sheet is kept alive by it. Null when spooled rows were lost.
    static std::unique_ptr<detail::part_stream> stream(std::shared_ptr<const worksheet_impl> sheet,
                                                       std::uint32_t position);
    // The print-titles defined name of the sheet at `position`, with the
    // sheet's current title; empty when no print rows are set.
    std::string print_titles_xml(std::uint32_t position) const;
    // Its `sheet` element of the workbook part and its title in the extended
    // properties.
    std::string workbook_entry(std::uint32_t position) const;
    std::string title_entry() const;

private:
    enum class Kind
    {
        number,
        shared_string,
        error
    };

    // Appends one cell (and the cells its merge covers on its row).
    void AddData(std::uint32_t row, std::uint32_t column, std::string_view value, Kind kind, std::uint32_t style,
                 std::uint32_t mergeDown, std::uint32_t mergeRight);
    void change_row(std::uint32_t row);
    void open_row(std::uint32_t row, std::uint32_t height);
    void fill_before(std::uint32_t column);
    void fill_rest_of_row();
    std::map<std::uint32_t, mergedCoords>::iterator fill(std::map<std::uint32_t, mergedCoords>::iterator range);
    // The part before the sheet data and after it.
    std::string head_xml(std::uint32_t position) const;
    std::string tail_xml() const;
    // Moves the full chunk to the temporary file; false when it cannot.
    bool spool_chunk();
    // Reads spooled bytes at `offset`: the number read, -1 on error.
    std::int64_t read_spool(std::uint64_t offset, char* out, std::size_t room) const;

    class part;

    std::weak_ptr<worksheets_impl> owner_;
    std::shared_ptr<shared_strings> strings_;
    std::uint32_t id_;
    std::string title_; // windows-1251, as the caller gave it
    bool written_ = false;

    std::list<std::string> rowBuffers_;
    std::string* chunk_; // the last of rowBuffers_
    bool spooling_ = false;
    std::size_t chunkFull_;    // a chunk this long is full
    bool spoolFailed_ = false; // rows were lost: the sheet cannot be written
    std::FILE* spool_ = nullptr;
    std::uint64_t spooled_ = 0; // bytes of sheet data in spool_, before the chunks
    std::uint32_t firstRow_ = 0;
    std::uint32_t smallestColumn_ = UINT32_MAX;
    std::uint32_t largestColumn_ = 0;
    std::uint32_t nextRowHeight_ = 0;
    std::vector<columnsWidth> columnWidths_;
    std::uint32_t currentRow_ = 0;

    std::uint32_t mergeCount_ = 0;
    std::uint32_t mergeCursor_ = 0;
    std::map<std::uint32_t, mergedCoords> pendingMerges_;
    std::string mergeList_;

    std::uint32_t printFirstRow_ = 0;
    std::uint32_t printLastRow_ = 0;
    bool headerPresent_ = false;
    std::string header_[3];
    bool footerPresent_ = false;
    std::string footer_[3];
    bool landscape_ = false;
    int frozenRows_ = 0;
};

} // namespace sxl
