// The export formats: RTF for word processors, a plain PDF, XLSX through
// the spreadsheet writer. All take the table's 1251 texts.
#include <algorithm>
#include <cstdio>

#include "Internal.h"
#include "workbook.h"

namespace reportrt::detail
{
namespace
{

// Escapes one 1251 text for use inside an RTF group. The loop variable is unsigned so that bytes
// from 0x80 up compare as large values and not as negative ones. A line feed becomes the control
// word for a line break and a carriage return is dropped, so a CR LF pair gives one break.
std::string RtfText(const std::string& text)
{
    std::string out;
    for (unsigned char c : text)
    {
        if (c == '\\' || c == '{' || c == '}')
        {
            out += '\\';
            out += static_cast<char>(c);
        }
        else if (c == '\n')
            out += "\\line ";
        else if (c == '\r')
            continue;
        else if (c >= 0x80 || c < 0x20)
        {
            // RTF source stays 7-bit, so the byte 0xC0 goes out as \'c0. The reader turns it back
            // into a letter through the code page that FormatRtf declares in its header.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\'%02x", c);
            out += hex;
        }
        else
            out += static_cast<char>(c);
    }
    return out;
}

// The Adobe glyph names of the 1251 upper half that Helvetica's standard
// encoding lacks: the Cyrillic letters (А..я at 0xC0..0xFF, Ё and ё).
std::string CyrillicDifferences()
{
    std::string out = "/Differences [168 /afii10023 184 /afii10071 192";
    for (int i = 0; i < 64; ++i)
    {
        // А-Е are afii10017-10022, Ж-Я follow after Ё's 10023; the small
        // letters are the capitals' names plus 48.
        int upper = i % 32;
        // Traced: i = 5 gives 10022, i = 6 skips 10023 and gives 10024, and i = 32 wraps to upper
        // 0 and gives 10017 + 48 = 10065.
        int name = 10017 + upper + (upper >= 6 ? 1 : 0) + (i >= 32 ? 48 : 0);
        out += " /afii" + std::to_string(name);
    }
    out += "]";
    return out;
}

// Makes a PDF literal string, parentheses included, from 1251 bytes. The bytes stay 1251 codes;
// FormatPdf's encoding object maps the Cyrillic ones to glyphs.
std::string PdfString(const std::string& text)
{
    std::string out = "(";
    for (unsigned char c : text)
    {
        if (c == '(' || c == ')' || c == '\\')
        {
            out += '\\';
            out += static_cast<char>(c);
        }
        else if (c < 0x20 || c >= 0x80)
        {
            char oct[8];
            // Three octal digits are written even for small values, so a digit that follows in the
            // text cannot be read as part of the escape. 0xC0 becomes \300, and a control
            // character such as a line feed becomes \040, a space.
            std::snprintf(oct, sizeof oct, "\\%03o", c < 0x20 ? ' ' : c);
            out += oct;
        }
        else
            out += static_cast<char>(c);
    }
    return out + ")";
}

} // namespace

std::string FormatRtf(const std::string& title, const Table& table)
{
    std::string out = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\n";
    out += "\\paperw16838\\paperh11906\\landscape\\f0\\fs24{\\b " + RtfText(title) + "}\\par\\fs18\n";
    if (!table.columns.empty())
    {
        // Five columns get 3000 each. Thirty would get 500 and are raised to 600, so a table that
        // wide runs past the 15000 total. The empty check above also keeps this division from
        // dividing by zero.
        const int width = std::max(600, 15000 / static_cast<int>(table.columns.size()));
        auto row = [&](const std::vector<std::string>& cells, bool bold)
        {
            // RTF has no table object: each row repeats its own cell definitions before its cells.
            // The number after \cellx is the cell's right edge, not its width, hence the running
            // multiple of width.
            out += "\\trowd\\trgaph60";
            for (std::size_t i = 0; i < table.columns.size(); ++i)
                out += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" +
                       std::to_string(width * static_cast<int>(i + 1));
            out += "\n";
            // The definitions above follow table.columns while the texts follow cells, so a row
            // must bring one text per column for the two to agree.
            for (const std::string& c : cells)
                out += std::string("\\pard\\intbl") + (bold ? "{\\b " : "{") + RtfText(c) + "}\\cell\n";
            out += "\\row\n";
        };
        std::vector<std::string> head;
        for (const Column& c : table.columns)
            head.push_back(c.caption);
        row(head, true);
        for (const auto& r : table.rows)
            row(r, false);
    }
    out += "\\pard\\par}\n";
    return out;
}

// Builds the whole PDF in memory in three steps: the page contents as text, then the numbered
// objects, then the file with its cross-reference table. The offsets in that table are byte
// positions in the result, so the string must be written out unchanged, in binary.
std::string FormatPdf(const std::string& title, const Table& table)
{
    // A4 landscape, 8-point Helvetica; cells cut to the column width.
    constexpr double kWidth = 842, kHeight = 595, kMargin = 36, kLine = 11, kCharWidth = 4.4;
    const std::size_t columns = std::max<std::size_t>(1, table.columns.size());
    const double colWidth = (kWidth - 2 * kMargin) / static_cast<double>(columns);
    // Many columns leave less than a letter each: one letter then, not a
    // wrapped-round count that would cut nothing.
    const auto fits = static_cast<std::size_t>(colWidth / kCharWidth);
    // Four columns are 192.5 points wide, which fits 43 letters and cuts at 42. With 200 columns
    // fits is 0, and fits - 1 would wrap to a huge unsigned number.
    const std::size_t maxChars = fits > 2 ? fits - 1 : 1;
    // (595 - 72) / 11 gives 47 lines, less 3 for the title and heading, so a page takes 44 rows.
    const int linesPerPage = static_cast<int>((kHeight - 2 * kMargin) / kLine) - 3;

    auto cut = [&](const std::string& s) { return s.size() > maxChars ? s.substr(0, maxChars) : s; };
    auto rowText = [&](const std::vector<std::string>& cells, double y, bool bold)
    {
        std::string out;
        for (std::size_t i = 0; i < cells.size() && i < columns; ++i)
        {
            char pos[64];
            std::snprintf(pos, sizeof pos, "BT /%s 8 Tf %.1f %.1f Td ", bold ? "F2" : "F1",
                          kMargin + colWidth * static_cast<double>(i), y);
            out += pos + PdfString(cut(cells[i])) + " Tj ET\n";
        }
        return out;
    };
    std::vector<std::string> head;
    for (const Column& c : table.columns)
        head.push_back(c.caption);

    std::vector<std::string> pages;
    // Runs on across pages: the inner loop stops at a full page and the next page resumes at the
    // same row. The do-while makes one page with title and captions even when the table has no
    // rows.
    std::size_t next = 0;
    do
    {
        std::string content;
        char pos[64];
        std::snprintf(pos, sizeof pos, "BT /F2 12 Tf %.1f %.1f Td ", kMargin, kHeight - kMargin);
        content += pos + PdfString(title) + " Tj ET\n";
        double y = kHeight - kMargin - 2 * kLine;
        content += rowText(head, y, true);
        for (int line = 0; line < linesPerPage && next < table.rows.size(); ++line, ++next)
        {
            y -= kLine;
            content += rowText(table.rows[next], y, false);
        }
        pages.push_back(std::move(content));
    } while (next < table.rows.size());

    // Object numbers are written by hand into the references, so the push order is fixed: 1
    // catalog, 2 page tree, 3 encoding, 4 and 5 the fonts. An object added before the pages also
    // moves firstPage.
    std::vector<std::string> objects; // object i+1
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    const std::size_t firstPage = 6;
    // Each page takes two objects, itself and then its content, so two pages are objects 6 and 8
    // with contents 7 and 9.
    for (std::size_t i = 0; i < pages.size(); ++i)
        kids += std::to_string(firstPage + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Pages /Count " + std::to_string(pages.size()) + " /Kids [" + kids + "] >>");
    objects.push_back("<< /Type /Encoding /BaseEncoding /WinAnsiEncoding " + CyrillicDifferences() + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding 3 0 R >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding 3 0 R >>");
    for (std::size_t i = 0; i < pages.size(); ++i)
    {
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 842 595] /Resources << /Font << /F1 4 0 R "
                          "/F2 5 0 R >> >> /Contents " +
                          std::to_string(firstPage + 2 * i + 1) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(pages[i].size()) + " >>\nstream\n" + pages[i] + "endstream");
    }
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        // Taken before the object is appended, since the cross-reference entry must point at the
        // first digit of its number.
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t o : offsets)
    {
        // PDF requires entries of exactly 20 bytes, line end included; the space before the line
        // feed makes up that length.
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", o);
        out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// Puts the title in row 1, the captions in row 3 and the data from row 4 on. Sheet rows and
// columns count from 1, so table row 0 lands in sheet row 4. Exceptions derived from
// std::exception end here as false with a message, because callers expect a result and an error
// text.
bool WriteXlsx(const std::string& path, const std::string& title, const Table& table, std::string& error)
{
    try
    {
        sxl::workbook book;
        sxl::worksheets sheets = book.get_worksheets();
        sxl::worksheets::FontSetting bold;
        bold.bold = true;
        sxl::worksheets::StyleSetting head;
        head.fontId = sheets.AddFontSetting(bold);
        const std::uint32_t headStyle = sheets.AddStyleSetting(head);
        sxl::worksheet sheet = sheets.add_sheet("Report");
        sheet.set_value(1, 1, title, headStyle);
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            sheet.set_value(3, static_cast<std::uint32_t>(c + 1), table.columns[c].caption, headStyle);
        // Covers the title, the blank row and the captions, so the data scrolls beneath them.
        sheet.SetFrozenRows(3);
        for (std::size_t r = 0; r < table.rows.size(); ++r)
            for (std::size_t c = 0; c < table.rows[r].size(); ++c)
                sheet.set_value(static_cast<std::uint32_t>(r + 4), static_cast<std::uint32_t>(c + 1), table.rows[r][c]);
        if (!book.save(path))
        {
            error = "Cannot write the file " + path;
            return false;
        }
        return true;
    }
    catch (const std::exception& e)
    {
        error = std::string("Cannot write the file ") + path + ": " + e.what();
        return false;
    }
}

} // namespace reportrt::detail
