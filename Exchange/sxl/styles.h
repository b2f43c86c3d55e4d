// The style table of a workbook: font, border and cell-format entries.
//
// Callers add their entries once per workbook, keep the indices and pass the
// cell-format index with every cell. Indices are not checked: a cell format
// that names a font or border that was never added is the caller's fault.
// Used by one thread at a time.
#pragma once

#include <cstdint>
#include <string>

#include "worksheets.h"

namespace sxl
{

// The side element of a border entry: `<bottom style = "thin"/>`, or the
// empty element for a side without a line.
std::string CreateBorder(const std::string& side, worksheets::BorderSetting::BORDER border);
// One attribute of an alignment element, with a leading blank, as
// ` horizontal="left"`; empty for none or for a value that does not belong
// to the direction `name` ("horizontal" or "vertical").
std::string CreateAlignment(const std::string& name, worksheets::StyleSetting::ALIGNMENT alignment);

class styles
{
public:
    styles();

    // Each appends an entry and returns its index, counted from 1.
    std::uint32_t AddFontSetting(const worksheets::FontSetting& setting);
    std::uint32_t AddBorderSetting(const worksheets::BorderSetting& setting);
    std::uint32_t AddStyleSetting(const worksheets::StyleSetting& setting);

    // The part "xl/styles.xml" with every entry added so far.
    std::string GetXML() const;

private:
    std::uint32_t fontCount_ = 0;
    std::string fonts_;
    std::uint32_t borderCount_ = 0;
    std::string borders_;
    std::uint32_t styleCount_ = 0;
    std::string cellFormats_;
};

} // namespace sxl
