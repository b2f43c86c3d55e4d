// The workbook's own state and the writing of the package; see workbook.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <zip.h>

#include "worksheets.h"

namespace sxl
{

namespace detail
{
class package_file;
}

class workbook_impl
{
public:
    workbook_impl();
    explicit workbook_impl(std::string fileName);
    ~workbook_impl();

    bool save(std::vector<std::uint8_t>& out);
    bool save(const std::string& fileName);
    void discard();

    // Part writers of the package's own parts.
    static std::string xml_root_rels_rels();
    std::string xml_root_docprops_core() const;
    std::string xml_root_content_types() const;
    static std::string xml_theme();

    worksheets sheets;
    std::string creator;      // windows-1251
    std::string creationTime; // W3C date-time
    std::string fileName;
    std::shared_ptr<detail::package_file> file;

private:
    // Writes the whole package into an archive opened on `source` (one
    // reference of which it takes). `fresh` when nothing was flushed before.
    bool write_package(zip_source_t* source, bool fresh);
    bool save_into_file();
    bool can_save() const;
};

} // namespace sxl
