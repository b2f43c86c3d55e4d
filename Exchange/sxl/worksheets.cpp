/*
 * Forwards the public sheet collection to a shared worksheets_impl, which holds the sheets and the
 * style table. Copies that share it see the same workbook.
 */
#include "worksheets.h"

#include <stdexcept>
#include <utility>

#include "worksheets_impl.h"

namespace sxl
{

worksheets::worksheets(std::shared_ptr<worksheets_impl> impl) : impl_(std::move(impl))
{
}

worksheet worksheets::add_sheet(const std::string& title)
{
    return impl_->add_sheet(title);
}

// The active sheet is the last in the list. The empty case is tested first, because back() on an
// empty container is undefined.
worksheet worksheets::GetActiveSheet()
{
    if (impl_->sheets.empty())
        throw std::logic_error("sxl: the workbook holds no sheet");
    return worksheet(impl_->sheets.back());
}

bool worksheets::empty() const
{
    return impl_->sheets.empty();
}

std::size_t worksheets::size() const
{
    return impl_->sheets.size();
}

std::uint32_t worksheets::AddFontSetting(const FontSetting& setting)
{
    return impl_->styleTable.AddFontSetting(setting);
}

std::uint32_t worksheets::AddBorderSetting(const BorderSetting& setting)
{
    return impl_->styleTable.AddBorderSetting(setting);
}

std::uint32_t worksheets::AddStyleSetting(const StyleSetting& setting)
{
    return impl_->styleTable.AddStyleSetting(setting);
}

} // namespace sxl
