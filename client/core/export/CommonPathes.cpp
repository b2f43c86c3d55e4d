// The folders the file dialogs of the client remember, one key per group in
// [LOADING_DLG_PATH] of "Pathes.ini" beside the client program.
#include "velcore/export/ExportToFile.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/records/KeyRecords.h"

#include "PrivateProfile.h"

#include <iterator>

namespace
{

constexpr const char* kSection = "LOADING_DLG_PATH";
constexpr const char* kIniName = "Pathes.ini";

// Indexed by group.
constexpr const char* kKeys[] = {"Default", "PathGR1", "PathGR2", "PathGR3",
                                 "PathGR4", "PathGR5", "PathGR6", "PATH_FOR_AUDIT_EXPORT"};

bool IsGroup(int group)
{
    return group >= 0 && group < static_cast<int>(std::size(kKeys));
}

std::string IniFile()
{
    return GetWorkingDirectory() + kIniName;
}

std::string DocumentsFolder()
{
    return GetPersonalFolder(FindClientMainWindow());
}

// The group of the key-file dialogs of a provider type; -1 for a type that
// keeps no folder.
int GroupOfCryptoType(int type)
{
    switch (type)
    {
    case 0:
        return PATH_GROUP3;
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 9:
        return PATH_GROUP2;
    default:
        return -1;
    }
}

} // namespace

void CCommonPathes::GetStringByType(PATH_BY_GROUPE group, std::string& path)
{
    const char* key = IsGroup(group) ? kKeys[group] : kKeys[PATH_DEFAULT];
    char buffer[255] = {};
    lx_GetPrivateProfileString(kSection, key, "", buffer, sizeof(buffer), IniFile().c_str());
    path = buffer;
    if (path.empty() || !IsPathExisting(path))
        path = DocumentsFolder();
}

void CCommonPathes::SetStringByType(PATH_BY_GROUPE group, const std::string& path)
{
    if (!IsGroup(group))
        return;
    const std::string value = IsPathExisting(path) ? path : DocumentsFolder();
    lx_WritePrivateProfileString(kSection, kKeys[group], value.c_str(), IniFile().c_str());
}

void CCommonPathes::GetStringByCRType(_CRYPTO_TYPE type, std::string& path)
{
    const int group = GroupOfCryptoType(type);
    if (group >= 0)
        GetStringByType(static_cast<PATH_BY_GROUPE>(group), path);
}

void CCommonPathes::SetStringByCRType(_CRYPTO_TYPE type, const std::string& path)
{
    const int group = GroupOfCryptoType(type);
    if (group >= 0)
        SetStringByType(static_cast<PATH_BY_GROUPE>(group), path);
}
