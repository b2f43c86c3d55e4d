// The reader of the rights-import text files: ini layout (bracketed
// sections, key=value lines), bound to the file the administrator named.
#pragma once

#include "IniFile.h"

#include <string>

namespace Library
{
namespace RWFiles
{
class CReadWriteFiles : public Library::Ini::CIniFile
{
public:
    // A relative name is the file of that name in the current folder, as
    // the administrator's file dialog meant it, not one beside the program.
    explicit CReadWriteFiles(const std::string& path);
    ~CReadWriteFiles() override = default;

    // The name exactly as given.
    const std::string& GivenPath() const { return m_given; }

private:
    std::string m_given;
};
} // namespace RWFiles
} // namespace Library
