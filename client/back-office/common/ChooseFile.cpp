/*
 * Runs the file dialog from the folder stored for the group and stores the folder of the file
 * chosen.
 */
#include "common/ChooseFile.h"

#include "kit/Vocabulary.h"

#include "velcore/helpers/Helpers.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace korrin
{
namespace
{
constexpr unsigned TEXT_CHOOSE_FILE = 50144; // "Choose file"
} // namespace

bool ChooseRememberedFile(HWND owner, std::string filter, PATH_BY_GROUPE group, const std::string& initial,
                          std::size_t limit, int filterIndex, std::string& chosen)
{
    // "Keys|*.key|" becomes two zero-ended parts, and the zero that c_str adds closes the list.
    std::replace(filter.begin(), filter.end(), '|', '\0');
    std::string folder;
    CCommonPathes::GetStringByType(group, folder);
    std::vector<char> buffer(limit, '\0');
    // A longer initial name is cut to limit - 1 characters.
    std::snprintf(buffer.data(), buffer.size(), "%s", initial.c_str());
    if (!BrowseFile(owner, Text(TEXT_CHOOSE_FILE).c_str(), filter.c_str(), folder.c_str(), buffer.data(),
                    static_cast<int>(buffer.size()), &filterIndex, false))
        return false;
    chosen = buffer.data();
    // For "C:\keys\a.key" the folder stored is "C:\keys"; a name without a separator leaves the
    // stored folder alone.
    const std::size_t end = chosen.find_last_of("\\/");
    if (end != std::string::npos)
        CCommonPathes::SetStringByType(group, chosen.substr(0, end));
    return true;
}
} // namespace korrin
