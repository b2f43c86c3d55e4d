/*
 * Forwards the public calls to one shared workbook_impl, so copies of a workbook act on the same
 * state.
 */
#include "workbook.h"

#include "workbook_impl.h"
#include "worksheets_impl.h"

namespace sxl
{

workbook::workbook() : impl_(std::make_shared<workbook_impl>())
{
}

workbook::workbook(const std::string& fileName) : impl_(std::make_shared<workbook_impl>(fileName))
{
}

void workbook::SetApplicationName(const std::string& name)
{
    // Unlike the creator and the creation time, this name lives with the sheet collection, whose
    // xml_root_docprops_app builds the application properties part.
    impl_->sheets.impl()->applicationName = name;
}

void workbook::SetCreatorName(const std::string& name)
{
    impl_->creator = name;
}

void workbook::SetCreationTime(const std::string& time)
{
    impl_->creationTime = time;
}

worksheets workbook::get_worksheets()
{
    return impl_->sheets;
}

bool workbook::save(std::vector<std::uint8_t>& out)
{
    return impl_->save(out);
}

bool workbook::save(const std::string& fileName)
{
    return impl_->save(fileName);
}

void workbook::discard()
{
    impl_->discard();
}

} // namespace sxl
