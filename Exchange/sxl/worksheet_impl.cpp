/*
 * Builds a sheet's SpreadsheetML part while cells arrive, keeping finished text instead of cell
 * objects. The setters turn a value into text and pass it to AddData, which opens and closes rows,
 * fills the cells that merges cover and appends to the current chunk. Full chunks stay in memory
 * or, once spooling is on, move to a temporary file. The head needs the used range and the tail
 * needs the merge list, so both are built when the part is written, by create_xml as one string or
 * by the stream in slices. Cells should come row by row and left to right, because appended text
 * is not reordered.
 */
#include "worksheet_impl.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <unistd.h>
#include <utility>

#include "package_format.h"
#include "shared_strings.h"
#include "xml_text.h"
#include "zip_archive.h"

namespace sxl
{
namespace
{

// Sheet data grow in chunks of about 1 MiB, so a large sheet never copies
// what it already holds.
constexpr std::size_t kChunkRoom = 1048576;
// The spare tenth usually lets the cell that crosses the limit land without a reallocation.
// Integer division drops the fraction, so the added 1 rounds 943718.4 up to 943719.
constexpr std::size_t kChunkFull = kChunkRoom * 9 / 10 + 1; // 943,718.4 reached
// A spooling sheet reuses one smaller chunk: the file takes what it holds
// in a few writes each, and the memory stays small.
constexpr std::size_t kSpoolChunkRoom = 262144;
constexpr std::size_t kSpoolChunkFull = kSpoolChunkRoom * 9 / 10 + 1;

constexpr std::size_t kPartRoom = 1048576;

template <class T>
void append_number(std::string& out, T value)
{
    // A 64-bit integer takes at most 20 characters with its sign, so the conversion always fits
    // and its error code is not tested.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

// Bijective base 26 has no zero digit, hence the decrement before each division. Column 28 becomes
// 27, which gives 'B' and leaves 1; that becomes 0, which gives 'A'. The letters come out last
// first and are then reversed to "AB". Column 0 appends nothing.
void append_column_letters(std::string& out, std::uint32_t column)
{
    // The largest 32-bit column needs seven letters.
    char letters[8];
    int n = 0;
    while (column != 0)
    {
        --column;
        letters[n++] = static_cast<char>('A' + column % 26);
        column /= 26;
    }
    while (n > 0)
        out.push_back(letters[--n]);
}

// Tests plain ASCII ranges, independent of the locale; a title with any other letter therefore
// ends up quoted.
bool is_ascii_letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether a title has to be quoted in a reference such as "Data!$4:$5".
// Plain names of letters, digits, underscores and dots that cannot be read
// as a cell reference or a constant go unquoted; anything else is quoted,
// which every reader accepts.
bool needs_quotes(std::string_view title)
{
    if (title.empty() || is_digit(title.front()) || title.front() == '.')
        return true;
    for (char c : title)
        if (!is_ascii_letter(c) && !is_digit(c) && c != '_' && c != '.')
            return true;
    // Letters then digits ("AB12") read as an A1 reference.
    std::size_t letters = 0;
    while (letters < title.size() && is_ascii_letter(title[letters]))
        ++letters;
    // Columns have at most three letters, so "Data1" with its four passes this test, while "AB12"
    // runs through its digits to the end and is quoted. Letters alone, as in "ABC", are no A1
    // reference.
    if (letters > 0 && letters <= 3 && letters < title.size())
    {
        std::size_t i = letters;
        while (i < title.size() && is_digit(title[i]))
            ++i;
        if (i == title.size())
            return true;
    }
    // "R", "C", "R1C1", "RC2" and the like read as R1C1 references.
    std::size_t i = 0;
    // Consumes the letter in either case and the digits after it, moving i along. For "R1C1" the
    // two calls take "R1" and "C1" and reach the end; for "Rate" only the "R" goes, i stays at 1
    // and the title is not taken for a reference.
    auto rc_part = [&](char letter)
    {
        if (i < title.size() && (title[i] == letter || title[i] == letter + ('a' - 'A')))
        {
            ++i;
            while (i < title.size() && is_digit(title[i]))
                ++i;
            return true;
        }
        return false;
    };
    const bool r = rc_part('R');
    const bool c = rc_part('C');
    if ((r || c) && i == title.size())
        return true;
    std::string lower(title);
    for (char& ch : lower)
        ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + ('a' - 'A') : ch);
    return lower == "true" || lower == "false";
}

} // namespace

worksheet_impl::worksheet_impl(std::weak_ptr<worksheets_impl> owner, std::shared_ptr<shared_strings> strings,
                               std::uint32_t id, std::string title)
    : owner_(std::move(owner)), strings_(std::move(strings)), id_(id), title_(std::move(title)), chunkFull_(kChunkFull)
{
    // There is always one chunk to append to. The chunks live in a list because chunk_ points at
    // an element, and list elements keep their address when more are added.
    rowBuffers_.emplace_back();
    chunk_ = &rowBuffers_.back();
    chunk_->reserve(kChunkRoom);
}

// Closing the stream also deletes the file, since tmpfile made it.
worksheet_impl::~worksheet_impl()
{
    if (spool_)
        std::fclose(spool_);
}

// Has to be called before a first chunk has filled up: create_xml and the stream put the spooled
// bytes ahead of all chunks in memory, so a chunk sealed earlier would come out after rows that
// follow it.
void worksheet_impl::spool_rows()
{
    spooling_ = true;
    chunkFull_ = kSpoolChunkFull;
    // Only an empty chunk can be exchanged for a smaller one; a chunk that already holds rows
    // keeps its larger buffer.
    if (chunk_->empty() && chunk_->capacity() > kSpoolChunkRoom)
    {
        std::string smaller;
        smaller.reserve(kSpoolChunkRoom);
        chunk_->swap(smaller);
    }
}

bool worksheet_impl::spool_chunk()
{
    // A failure is final. Going on after a lost chunk would leave a gap in the sheet data that no
    // later step could see.
    if (spoolFailed_)
        return false;
    if (!spool_)
        spool_ = std::tmpfile();
    // The flush is needed because read_spool reads through the file descriptor and would miss
    // bytes still held in the stdio buffer.
    if (!spool_ || std::fwrite(chunk_->data(), 1, chunk_->size(), spool_) != chunk_->size() || std::fflush(spool_) != 0)
    {
        spoolFailed_ = true;
        return false;
    }
    // Counted only after a complete write, so spooled_ never includes bytes of a failed one.
    spooled_ += chunk_->size();
    chunk_->clear();
    return true;
}

// May return fewer bytes than asked for, and 0 at the end of the file, so callers loop. Reading by
// offset leaves the file position alone, which is why the method can be const and several readers
// can each keep their own offset.
std::int64_t worksheet_impl::read_spool(std::uint64_t offset, char* out, std::size_t room) const
{
    if (!spool_)
        return -1;
    for (;;)
    {
        const ssize_t got = ::pread(fileno(spool_), out, room, static_cast<off_t>(offset));
        if (got >= 0)
            return got;
        if (errno != EINTR)
            return -1;
    }
}

// Row 3, column 28 gives "AB3". Both count from 1.
void worksheet_impl::append_a1(std::string& out, std::uint32_t row, std::uint32_t column)
{
    append_column_letters(out, column);
    append_number(out, row);
}

std::string worksheet_impl::to_a1(std::uint32_t row, std::uint32_t column)
{
    std::string out;
    append_a1(out, row, column);
    return out;
}

// Whole values in the 32-bit range are written as integers: 5.0 gives "5". Others lose their
// trailing zeros: 2.5 goes from "2.500000" to "2.5". What is smaller than six decimals can show is
// rounded, so 0.0000001 ends as "0.".
std::string worksheet_impl::number_text(double value)
{
    // The range test has to come before the cast, because converting an out-of-range double to an
    // integer is undefined.
    if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max() &&
        value == static_cast<double>(static_cast<std::int32_t>(value)))
    {
        std::string out;
        append_number(out, static_cast<std::int32_t>(value));
        return out;
    }
    // Six decimals, then the trailing zeros go; the point stays.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    std::string out(buf, res.ptr);
    // The point stops the loop, so zeros of the integer part survive: 10000000000 keeps all of its
    // digits.
    while (!out.empty() && out.back() == '0')
        out.pop_back();
    return out;
}

void worksheet_impl::set_text(std::uint32_t row, std::uint32_t column, std::string&& text, std::uint32_t style,
                              std::uint32_t mergeDown, std::uint32_t mergeRight)
{
    // Tested before the text goes to the shared strings, so a sheet already written adds no string
    // that none of its cells uses.
    if (written_)
        return;
    const std::uint64_t index = strings_->add_index(std::move(text));
    if (index == shared_strings::kNoIndex)
    {
        // Without an index there is nothing to refer to; the cell is still written, empty, so that
        // its style and merge are kept.
        AddData(row, column, {}, Kind::number, style, mergeDown, mergeRight);
        return;
    }
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, index);
    AddData(row, column, std::string_view(buf, res.ptr - buf), Kind::shared_string, style, mergeDown, mergeRight);
}

void worksheet_impl::set_number(std::uint32_t row, std::uint32_t column, int value, std::uint32_t style,
                                std::uint32_t mergeDown, std::uint32_t mergeRight)
{
    if (written_)
        return;
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    AddData(row, column, std::string_view(buf, res.ptr - buf), Kind::number, style, mergeDown, mergeRight);
}

void worksheet_impl::set_number(std::uint32_t row, std::uint32_t column, double value, std::uint32_t style,
                                std::uint32_t mergeDown, std::uint32_t mergeRight)
{
    if (written_)
        return;
    // Infinity and NaN have no number form in a cell, so they become an error cell. This also
    // keeps them away from number_text.
    if (!std::isfinite(value))
    {
        AddData(row, column, "#NUM!", Kind::error, style, mergeDown, mergeRight);
        return;
    }
    AddData(row, column, number_text(value), Kind::number, style, mergeDown, mergeRight);
}

void worksheet_impl::AddData(std::uint32_t row, std::uint32_t column, std::string_view value, Kind kind,
                             std::uint32_t style, std::uint32_t mergeDown, std::uint32_t mergeRight)
{
    // Zero means that no cell has been added yet, as rows count from 1. The first row and the
    // column extremes later give the dimension in head_xml.
    if (firstRow_ == 0)
        firstRow_ = row;
    if (column < smallestColumn_)
        smallestColumn_ = column;
    if (column > largestColumn_)
        largestColumn_ = column;

    // The row changes first, because that resets the merge cursor that fill_before starts from.
    // Then covered cells left of this column go out, so that the cells of a row stay in column
    // order.
    if (row != currentRow_)
        change_row(row);
    if (!pendingMerges_.empty())
        fill_before(column);

    std::string& out = *chunk_;
    out += "<c r = \"";
    append_a1(out, row, column);
    out += '"';
    // Marks where the style attribute begins, so that the merge fillers below can copy exactly
    // that piece. With style 0 the piece is empty.
    const std::size_t styleStart = out.size();
    if (style != 0)
    {
        out += " s=\"";
        append_number(out, style);
        out += '"';
    }
    const std::size_t styleEnd = out.size();
    if (value.empty())
    {
        out += "/>";
    }
    else
    {
        if (kind == Kind::shared_string)
            out += " t=\"s\"";
        else if (kind == Kind::error)
            out += " t=\"e\"";
        out += "><v>";
        out += value;
        out += "</v></c>";
    }

    // A range never reaches past the last row or column a sheet has.
    mergeRight = column < format::kMaxColumn ? std::min(mergeRight, format::kMaxColumn - column) : 0;
    mergeDown = row < format::kMaxRow ? std::min(mergeDown, format::kMaxRow - row) : 0;
    // A cell at B4 with mergeDown 2 and mergeRight 1 gives the range B4:C6. C4 is filled at once;
    // columns 2 to 3 stay pending with two rows left, and rows 5 and 6 are filled when the sheet
    // reaches them.
    if (mergeDown != 0 || mergeRight != 0)
    {
        // Covered cells carry the cell's style, so borders run through them.
        std::string filler = out.substr(styleStart, styleEnd - styleStart) + "/>";
        for (std::uint32_t i = 1; i <= mergeRight; ++i)
        {
            out += "<c r = \"";
            append_a1(out, row, column + i);
            out += '"';
            out += filler;
        }
        ++mergeCount_;
        mergeList_ += "<mergeCell ref = \"";
        append_a1(mergeList_, row, column);
        mergeList_ += ':';
        append_a1(mergeList_, row + mergeDown, column + mergeRight);
        mergeList_ += "\"/>";
        if (mergeDown != 0)
        {
            pendingMerges_.try_emplace(column, mergedCoords{column + mergeRight, mergeDown, std::move(filler)});
            // Puts the new range behind the cursor, so the rest of this row does not fill it: its
            // first covered row is the next one.
            mergeCursor_ = column;
        }
    }

    // Tested only after the cell and its fillers are complete, so a chunk can run somewhat past
    // the limit.
    if (out.size() >= chunkFull_)
    {
        // A lost chunk keeps the sheet from being written at all, so the
        // rows that follow need not be kept either.
        if (spooling_)
        {
            if (!spool_chunk())
                chunk_->clear();
            return;
        }
        // A sealed chunk is not appended to again, so its unused room is given back.
        out.shrink_to_fit();
        rowBuffers_.emplace_back();
        chunk_ = &rowBuffers_.back();
        chunk_->reserve(kChunkRoom);
    }
}

void worksheet_impl::open_row(std::uint32_t row, std::uint32_t height)
{
    std::string& out = *chunk_;
    out += "<row r=\"";
    append_number(out, row);
    out += '"';
    if (height != 0)
    {
        out += " ht=\"";
        append_number(out, height);
        out += "\" customHeight=\"1\"";
    }
    out += '>';
    currentRow_ = row;
    // Zero means that no pending range has been filled on this row yet; real columns start at 1.
    mergeCursor_ = 0;
}

// Closes the open row and opens the wanted one, using up the height set for the next row. With
// B4:C6 pending and row 9 wanted, rows 5 and 6 are opened and filled, the range is used up, the
// loop stops, and row 9 follows directly.
void worksheet_impl::change_row(std::uint32_t row)
{
    if (pendingMerges_.empty())
    {
        if (currentRow_ != 0)
            *chunk_ += "</row>";
        open_row(row, nextRowHeight_);
        nextRowHeight_ = 0;
        return;
    }
    // With merges pending, a row above the open one goes into the open row:
    // reopening it would split the merged cells.
    if (row < currentRow_)
        return;

    fill_rest_of_row();
    // The rows in between that merged ranges still cover get their fillers.
    while (!pendingMerges_.empty() && currentRow_ + 1 < row)
    {
        *chunk_ += "</row>";
        // Rows opened only for fillers get no height of their own; the stored height waits for the
        // row that was asked for.
        open_row(currentRow_ + 1, 0);
        for (auto it = pendingMerges_.begin(); it != pendingMerges_.end();)
            it = fill(it);
    }
    *chunk_ += "</row>";
    open_row(row, nextRowHeight_);
    nextRowHeight_ = 0;
}

// Writes the covered cells of one range on the current row and counts that row off, so it may run
// only once per range and row. It erases the range after its last row, so callers must go on with
// the returned iterator.
std::map<std::uint32_t, worksheet_impl::mergedCoords>::iterator worksheet_impl::fill(
    std::map<std::uint32_t, mergedCoords>::iterator range)
{
    std::string& out = *chunk_;
    for (std::uint32_t c = range->first;; ++c)
    {
        out += "<c r = \"";
        append_a1(out, currentRow_, c);
        out += '"';
        out += range->second.filler;
        if (c >= range->second.lastColumn)
            break;
    }
    if (--range->second.rowsLeft == 0)
        return pendingMerges_.erase(range);
    return std::next(range);
}

void worksheet_impl::fill_before(std::uint32_t column)
{
    if (mergeCursor_ > column)
        return;
    // The cursor is a column number, not an iterator, so the search still works after the range it
    // names has been erased.
    auto it = mergeCursor_ == 0 ? pendingMerges_.begin() : pendingMerges_.upper_bound(mergeCursor_);
    while (it != pendingMerges_.end() && it->first < column)
    {
        // Has to be saved before the call, which may erase the element.
        mergeCursor_ = it->first;
        it = fill(it);
    }
}

// Fills the ranges right of the last cell before the row is closed. The cursor can stay as it is,
// because open_row resets it.
void worksheet_impl::fill_rest_of_row()
{
    auto it = mergeCursor_ == 0 ? pendingMerges_.begin() : pendingMerges_.upper_bound(mergeCursor_);
    while (it != pendingMerges_.end())
        it = fill(it);
}

// Applies to the next row that is opened, not to the one already open; 0 leaves the default
// height.
void worksheet_impl::SetNextRowH(std::uint32_t height)
{
    nextRowHeight_ = height;
}

void worksheet_impl::SetOrientation(bool landscape)
{
    landscape_ = landscape;
}

void worksheet_impl::SetFrozenRows(int rows)
{
    frozenRows_ = rows > 0 ? rows : 0;
}

// Columns count from 1 and both ends are included. An invalid range is ignored, and valid ones are
// written in the order of the calls.
void worksheet_impl::SetColumnW(std::uint32_t min, std::uint32_t max, std::uint32_t width)
{
    if (min == 0 || max < min || max > format::kMaxColumn)
        return;
    columnWidths_.push_back({min, max, width});
}

void worksheet_impl::SetPrintOnEachPageRows(std::uint32_t firstRow, std::uint32_t lastRow)
{
    // Both are cleared together, since print_titles_xml tests only the first row to see whether
    // print rows are set.
    if (firstRow == 0 || lastRow == 0)
    {
        printFirstRow_ = printLastRow_ = 0;
        return;
    }
    printFirstRow_ = firstRow;
    printLastRow_ = lastRow;
}

// The ampersand is already escaped, so the result goes into the XML as it is; passing it through
// append_xml_text would escape it twice.
std::string GetStartColonTitleByPos(int position)
{
    switch (position)
    {
    case 0:
        return "&amp;L";
    case 1:
        return "&amp;C";
    case 2:
        return "&amp;R";
    default:
        return {};
    }
}

namespace
{

void add_to_section(std::string (&sections)[3], bool& present, std::string_view text, int position)
{
    // A position outside the three sections has nowhere to go.
    if (text.empty() || position < 0 || position > 2)
        return;
    std::string& section = sections[position];
    std::string added;
    // The section code is written once, before the first text. Later texts join the same section,
    // each with the font code in front.
    if (section.empty())
        added = GetStartColonTitleByPos(position);
    added += get_default_header_footer_font();
    append_xml_text(added, text);
    section += added;
    present = true;
}

} // namespace

void worksheet_impl::AddToHeader(std::string_view text, int position)
{
    add_to_section(header_, headerPresent_, text, position);
}

void worksheet_impl::AddToFooter(std::string_view text, int position)
{
    add_to_section(footer_, footerPresent_, text, position);
}

std::string worksheet_impl::head_xml(std::uint32_t position) const
{
    std::string out = get_header();
    out += "<worksheet xmlns=\"";
    out += format::kNsSpreadsheetMain;
    out += "\" xmlns:r=\"";
    out += format::kNsOfficeRelationships;
    out += "\" xmlns:mc=\"";
    out += format::kNsMarkupCompatibility;
    out += "\">";

    out += "<dimension ref=\"";
    if (firstRow_ == 0)
    {
        out += "A1"; // a sheet without cells
    }
    else
    {
        append_a1(out, firstRow_, smallestColumn_);
        out += ':';
        // The current row is the last one opened, so cells from B3 to D7 give "B3:D7".
        append_a1(out, currentRow_, largestColumn_);
    }
    out += "\"/>";

    // Only the first sheet is selected: readers group all selected sheets,
    // and an edit would then go into every one of them.
    out += position == 1 ? "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\""
                         : "<sheetViews><sheetView workbookViewId=\"0\"";
    if (frozenRows_ != 0)
    {
        out += "><pane ySplit=\"";
        append_number(out, frozenRows_);
        out += "\" topLeftCell=\"";
        // The lower pane starts just below the frozen rows: 2 frozen rows give "A3".
        append_a1(out, static_cast<std::uint32_t>(frozenRows_) + 1, 1);
        out += "\" activePane=\"bottomLeft\" state=\"frozenSplit\"/><selection pane=\"bottomLeft\"/></sheetView>";
    }
    else
    {
        out += "/>";
    }
    out += "</sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";

    if (!columnWidths_.empty())
    {
        out += "<cols>";
        for (const columnsWidth& w : columnWidths_)
        {
            out += "<col min=\"";
            append_number(out, w.min);
            out += "\" max=\"";
            append_number(out, w.max);
            out += "\" width=\"";
            append_number(out, w.width);
            out += "\" customWidth=\"1\"/>";
        }
        out += "</cols>";
    }

    out += "<sheetData>";
    return out;
}

// The elements follow the order that the schema fixes: merges, margins, page setup, header and
// footer. An empty merge list is left out entirely, as the element must hold at least one merge.
std::string worksheet_impl::tail_xml() const
{
    std::string out;
    if (currentRow_ != 0)
        out += "</row>";
    out += "</sheetData>";

    if (!mergeList_.empty())
    {
        out += "<mergeCells count = \"";
        append_number(out, mergeCount_);
        out += "\">";
        out += mergeList_;
        out += "</mergeCells>";
    }

    out += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>";
    out += landscape_ ? "<pageSetup paperSize=\"9\" orientation=\"landscape\"/>"
                      : "<pageSetup paperSize=\"9\" orientation=\"portrait\"/>";

    if (headerPresent_ || footerPresent_)
    {
        out += "<headerFooter>";
        if (headerPresent_)
            out += "<oddHeader>" + header_[0] + header_[1] + header_[2] + "</oddHeader>";
        if (footerPresent_)
            out += "<oddFooter>" + footer_[0] + footer_[1] + footer_[2] + "</oddFooter>";
        out += "</headerFooter>";
    }
    out += "</worksheet>";
    return out;
}

std::string worksheet_impl::create_xml(std::uint32_t position) const
{
    if (spoolFailed_)
        throw std::runtime_error("the sheet's spooled rows were lost");
    std::size_t dataSize = static_cast<std::size_t>(spooled_);
    for (const std::string& chunk : rowBuffers_)
        dataSize += chunk.size();
    const std::string tail = tail_xml();

    std::string out;
    // The room for the head is an estimate that only saves reallocations; the string grows if it
    // is too small.
    out.reserve(std::max(kPartRoom, dataSize + tail.size() + columnWidths_.size() * 64 + 4096));
    out += head_xml(position);
    const std::size_t spoolStart = out.size();
    out.resize(spoolStart + static_cast<std::size_t>(spooled_));
    for (std::uint64_t done = 0; done < spooled_;)
    {
        const std::int64_t got = read_spool(done, out.data() + spoolStart + done, spooled_ - done);
        // Zero counts as failure too: the file ends before spooled_ bytes, and the loop would
        // otherwise never finish.
        if (got <= 0)
            throw std::runtime_error("the sheet's spooled rows cannot be read");
        done += static_cast<std::uint64_t>(got);
    }
    for (const std::string& chunk : rowBuffers_)
        out += chunk;
    out += tail;
    return out;
}

// The sheet part read slice by slice: the head, the spooled rows, the rows
// still in memory, the tail. Head and tail are built when the stream is
// made; the sheet no longer changes once it is being written.
class worksheet_impl::part : public detail::part_stream
{
public:
    // The head and tail are built from sheet_, so sheet_ has to stay declared before them. The
    // chunk iterator is not set here; rewind must run before the first read, and stream() sees to
    // that.
    part(std::shared_ptr<const worksheet_impl> sheet, std::uint32_t position)
        : sheet_(std::move(sheet)), head_(sheet_->head_xml(position)), tail_(sheet_->tail_xml())
    {
        size_ = head_.size() + sheet_->spooled_ + tail_.size();
        for (const std::string& chunk : sheet_->rowBuffers_)
            size_ += chunk.size();
    }

    std::uint64_t size() const override { return size_; }

    void rewind() override
    {
        slice_ = 0;
        offset_ = 0;
        chunk_ = sheet_->rowBuffers_.begin();
    }

    // Fills the buffer across slice borders and returns less than room only at the end, 0 once
    // nothing is left. With a head of 1200 bytes and room for 1000, the first call ends at offset
    // 1000; the second copies the last 200 and goes on with the rows.
    std::int64_t read(char* out, std::size_t room) override
    {
        std::size_t copied = 0;
        while (copied < room)
        {
            std::string_view text;
            if (slice_ == 0)
            {
                text = head_;
            }
            else if (slice_ == 1)
            {
                if (offset_ < sheet_->spooled_)
                {
                    const std::size_t want =
                        static_cast<std::size_t>(std::min<std::uint64_t>(room - copied, sheet_->spooled_ - offset_));
                    const std::int64_t got = sheet_->read_spool(offset_, out + copied, want);
                    if (got <= 0)
                        return -1; // the file is shorter than what went in
                    offset_ += static_cast<std::uint64_t>(got);
                    copied += static_cast<std::size_t>(got);
                    continue;
                }
            }
            else if (slice_ == 2)
            {
                if (chunk_ != sheet_->rowBuffers_.end())
                {
                    text = *chunk_;
                    if (offset_ >= text.size())
                    {
                        ++chunk_;
                        offset_ = 0;
                        continue;
                    }
                }
            }
            else if (slice_ == 3)
            {
                text = tail_;
            }
            else
            {
                break;
            }
            // An exhausted slice leads here, and so does one without data, whose text stayed
            // empty. Without spooled rows, slice 1 is therefore passed over at once.
            if (offset_ >= text.size())
            {
                ++slice_;
                offset_ = 0;
                continue;
            }
            const std::size_t n = std::min(room - copied, text.size() - static_cast<std::size_t>(offset_));
            std::memcpy(out + copied, text.data() + offset_, n);
            offset_ += n;
            copied += n;
        }
        return static_cast<std::int64_t>(copied);
    }

private:
    std::shared_ptr<const worksheet_impl> sheet_;
    std::string head_;
    std::string tail_;
    std::uint64_t size_ = 0;
    int slice_ = 0; // 0 head, 1 spooled rows, 2 chunks, 3 tail, 4 done
    // Counts within the current slice, and in slice 2 within the current chunk.
    std::uint64_t offset_ = 0;
    std::list<std::string>::const_iterator chunk_;
};

std::unique_ptr<detail::part_stream> worksheet_impl::stream(std::shared_ptr<const worksheet_impl> sheet,
                                                            std::uint32_t position)
{
    if (!sheet || sheet->spoolFailed_)
        return nullptr;
    auto stream = std::make_unique<part>(std::move(sheet), position);
    stream->rewind();
    return stream;
}

std::string worksheet_impl::print_titles_xml(std::uint32_t position) const
{
    if (printFirstRow_ == 0)
        return {};
    std::string out = "<definedName name = \"_xlnm.Print_Titles\" localSheetId=\"";
    // The attribute counts sheets from 0, while position counts from 1.
    append_number(out, position - 1);
    out += "\">";
    if (needs_quotes(title_))
    {
        // Quotes inside the title are doubled, so "Tom's" becomes 'Tom''s'. XML escaping comes
        // after that, on the finished reference.
        std::string quoted = "'";
        for (char c : title_)
        {
            quoted += c;
            if (c == '\'')
                quoted += '\'';
        }
        quoted += '\'';
        append_xml_text(out, quoted);
    }
    else
    {
        append_xml_text(out, title_);
    }
    out += "!$";
    append_number(out, printFirstRow_);
    out += ":$";
    append_number(out, printLastRow_);
    out += "</definedName>";
    return out;
}

// The sheet id stays with the sheet, while the relationship id follows its position, so the two
// numbers can differ. The workbook's relationships have to number the sheets by the same
// positions.
std::string worksheet_impl::workbook_entry(std::uint32_t position) const
{
    std::string out = "<sheet name=\"";
    append_xml_text(out, title_);
    out += "\" sheetId=\"";
    append_number(out, id_);
    out += "\" r:id=\"rId";
    append_number(out, position);
    out += "\"/>";
    return out;
}

std::string worksheet_impl::title_entry() const
{
    std::string out = "<vt:lpstr>";
    append_xml_text(out, title_);
    out += "</vt:lpstr>";
    return out;
}

} // namespace sxl
