/*
 * Passes calls on a sheet handle to the shared worksheet_impl, which does the formatting and keeps
 * the state. Both text overloads end in set_text and both number overloads in set_number, so cells
 * take one of two paths. Renaming is the exception: it goes through the sheet collection that owns
 * the sheet.
 */
#include "worksheet.h"

#include <utility>

#include "worksheet_impl.h"
#include "worksheets_impl.h"

namespace sxl
{

worksheet::worksheet(std::shared_ptr<worksheet_impl> impl) : impl_(std::move(impl))
{
}

void worksheet::set_value(std::uint32_t row, std::uint32_t column, const std::string& text, std::uint32_t style,
                          std::uint32_t mergeDown, std::uint32_t mergeRight)
{
    // Copies the text because set_text is handed a string of its own; the overload below passes on
    // the caller's string and spares the copy.
    impl_->set_text(row, column, std::string(text), style, mergeDown, mergeRight);
}

void worksheet::set_value(std::uint32_t row, std::uint32_t column, std::string&& text, std::uint32_t style,
                          std::uint32_t mergeDown, std::uint32_t mergeRight)
{
    impl_->set_text(row, column, std::move(text), style, mergeDown, mergeRight);
}

void worksheet::set_value(std::uint32_t row, std::uint32_t column, int value, std::uint32_t style,
                          std::uint32_t mergeDown, std::uint32_t mergeRight)
{
    impl_->set_number(row, column, value, style, mergeDown, mergeRight);
}

void worksheet::set_value(std::uint32_t row, std::uint32_t column, double value, std::uint32_t style,
                          std::uint32_t mergeDown, std::uint32_t mergeRight)
{
    impl_->set_number(row, column, value, style, mergeDown, mergeRight);
}

bool worksheet::set_title(const std::string& title)
{
    // The sheet refers to its collection weakly, so a handle may outlive the workbook. The lock
    // then gives null and the rename reports false; otherwise it keeps the collection alive during
    // the call.
    std::shared_ptr<worksheets_impl> owner = impl_->owner().lock();
    return owner && owner->rename(*impl_, title);
}

std::string worksheet::get_title() const
{
    return impl_->title();
}

std::uint32_t worksheet::get_id() const
{
    return impl_->id();
}

void worksheet::SetNextRowH(std::uint32_t height)
{
    impl_->SetNextRowH(height);
}

void worksheet::SetOrientation(bool landscape)
{
    impl_->SetOrientation(landscape);
}

void worksheet::SetFrozenRows(int rows)
{
    impl_->SetFrozenRows(rows);
}

void worksheet::SetColumnW(std::uint32_t min, std::uint32_t max, std::uint32_t width)
{
    impl_->SetColumnW(min, max, width);
}

void worksheet::SetColumnW(std::uint32_t column, std::uint32_t width)
{
    // A single column is a range with equal ends: column 4 becomes 4 to 4.
    impl_->SetColumnW(column, column, width);
}

void worksheet::SetPrintOnEachPageRows(std::uint32_t firstRow, std::uint32_t lastRow)
{
    impl_->SetPrintOnEachPageRows(firstRow, lastRow);
}

void worksheet::AddToHeader(const std::string& text, POSITION_IN_HEADER position)
{
    impl_->AddToHeader(text, position);
}

void worksheet::AddToFooter(const std::string& text, POSITION_IN_HEADER position)
{
    impl_->AddToFooter(text, position);
}

// Sheets are written in the order of adding, so a sheet's id is also its
// place in the package.
std::string worksheet::create_xml() const
{
    return impl_->create_xml(impl_->id());
}

} // namespace sxl
