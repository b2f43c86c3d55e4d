// The Windows body of the settings-file reader, for the Windows units of the
// server (its service names). Single values go through the system's own
// private-profile calls, as the class's contract says; the path is made
// absolute against the program's folder first, because the system looks for
// a bare file name in the Windows folder. The whole-section readers and the
// writers have no Windows body: nothing built for Windows uses them.
#include "IniFile.h"

#include <windows.h>

#include <vector>

namespace Library
{
namespace Ini
{
namespace
{

constexpr std::size_t ValueBufferSize = 32001;

bool IsAbsolute(const std::string& path)
{
    if (path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/'))
        return true;
    return path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

std::string ProgramFolder()
{
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
    if (length == 0 || length >= sizeof(path))
        return ".";
    std::string text(path, length);
    const std::size_t slash = text.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : text.substr(0, slash);
}

} // namespace

CIniFile::CIniFile(const std::string& path) : m_path(IsAbsolute(path) ? path : ProgramFolder() + "\\" + path)
{
}

bool CIniFile::IsFile() const
{
    const DWORD attributes = GetFileAttributesA(m_path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string CIniFile::GetValue(const std::string& section, const std::string& key,
                               const std::string& defaultValue) const
{
    std::vector<char> buffer(ValueBufferSize);
    const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(), buffer.data(),
                                                  static_cast<DWORD>(buffer.size()), m_path.c_str());
    return std::string(buffer.data(), length);
}

unsigned int CIniFile::GetValue(const std::string& section, const std::string& key, unsigned int defaultValue) const
{
    if (!IsFile())
        return 0;
    return GetPrivateProfileIntA(section.c_str(), key.c_str(), static_cast<INT>(defaultValue), m_path.c_str());
}

} // namespace Ini
} // namespace Library
