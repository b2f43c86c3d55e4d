#include "common/ReadWriteFiles.h"

#include <filesystem>
#include <system_error>

namespace Library
{
namespace RWFiles
{
namespace
{
// The ini base makes a relative path absolute against the program's folder;
// handing it the name resolved against the current folder reads the file the
// name itself names.
std::string AsNamed(const std::string& path)
{
    if (path.empty())
        return path;
    std::filesystem::path name(path);
    if (name.is_absolute())
        return path;
    std::error_code error;
    std::filesystem::path here = std::filesystem::current_path(error);
    return error ? path : (here / name).string();
}
} // namespace

CReadWriteFiles::CReadWriteFiles(const std::string& path) : CIniFile(AsNamed(path)), m_given(path)
{
}
} // namespace RWFiles
} // namespace Library
