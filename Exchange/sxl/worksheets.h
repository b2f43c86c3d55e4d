// The sheet collection of a workbook: adds sheets and the styles that cells
// name by index.
//
// A worksheets object is a handle on the workbook's shared state; copies
// share it. Used by one thread at a time, and not while the workbook saves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "worksheet.h"

namespace sxl
{

class worksheets_impl;

class worksheets
{
public:
    struct FontSetting
    {
        bool bold = false;
        std::uint64_t size = 11; // points
    };

    struct BorderSetting
    {
        // Any other value draws no line.
        enum BORDER : std::uint16_t
        {
            NONE = 0,
            THIN = 1,
            DOUBLE = 2,
            HAIR = 3,
            DOTTED = 4
        };
        BORDER left = NONE;
        BORDER right = NONE;
        BORDER top = NONE;
        BORDER bottom = NONE;
    };

    struct StyleSetting
    {
        // One list for both directions: TOP and BOTTOM only align
        // vertically, LEFT and RIGHT only horizontally, CENTER both; a value
        // that does not fit its direction (or is unknown) aligns nothing.
        enum ALIGNMENT : std::uint16_t
        {
            NONE = 0,
            TOP = 1,
            CENTER = 2,
            LEFT = 3,
            RIGHT = 4,
            BOTTOM = 5
        };
        std::uint32_t fontId = 0;
        std::uint32_t borderId = 0;
        ALIGNMENT horizontal = NONE;
        ALIGNMENT vertical = NONE;
        bool wrapText = false;
    };

    explicit worksheets(std::shared_ptr<worksheets_impl> impl);

    // Adds a sheet at the end. An empty title, one in use or one readers do
    // not accept gives the sheet the next free generated title "sheetN"
    // (get_title tells which). For a file-bound workbook, adding a sheet
    // when more than ten are held first writes the ten oldest to the file.
    worksheet add_sheet(const std::string& title = std::string());
    // The sheet added last. Throws std::logic_error when no sheet is held.
    worksheet GetActiveSheet();
    // About the sheets still held: sheets already written to the file by an
    // intermediate flush are not counted.
    bool empty() const;
    std::size_t size() const;

    // Append a style entry and return its index (0 is the default entry).
    std::uint32_t AddFontSetting(const FontSetting& setting);
    std::uint32_t AddBorderSetting(const BorderSetting& setting);
    std::uint32_t AddStyleSetting(const StyleSetting& setting);

    const std::shared_ptr<worksheets_impl>& impl() const { return impl_; }

private:
    std::shared_ptr<worksheets_impl> impl_;
};

} // namespace sxl
