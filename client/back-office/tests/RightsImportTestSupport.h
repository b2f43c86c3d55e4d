// What the rights-import tests share: the catalogs' answers from a small
// table (users above 0 but 99 known; classes CLS1 = 7 and K2 = 8; agencies
// NA1 and NA2), and a writer of import files of many codes.
#pragma once

#include "rights/RightsImport.h"

#include <string>
#include <vector>

namespace rightsimport_test
{
class TableLookups : public korrin::rightsimport::ImportLookups
{
public:
    bool HasClasses() override { return hasClasses; }
    bool LoadUsers(const std::vector<int>& ids) override
    {
        loaded.insert(loaded.end(), ids.begin(), ids.end());
        return loadSucceeds;
    }
    bool UserKnown(int userId) override { return userId != 99 && userId > 0; }
    int ClassIdByCode(const std::string& code) override
    {
        if (code == "CLS1")
            return 7;
        if (code == "K2")
            return 8;
        return -1;
    }
    bool NewsAgencyKnown(const std::string& code) override { return code == "NA1" || code == "NA2"; }

    bool hasClasses = true;
    bool loadSucceeds = true;
    std::vector<int> loaded;
};

// An ADD section of perUser codes (C0, C1, ...) for each of the users 1001
// up to 1000 + users in class CLS1.
inline std::string ManyCodes(int users, int perUser)
{
    std::string text = "[ADD]\n";
    for (int user = 1001; user <= 1000 + users; ++user)
    {
        text += std::to_string(user) + "_CLS1=";
        for (int i = 0; i < perUser; ++i)
            text += (i > 0 ? "," : "") + std::string("C") + std::to_string(i);
        text += "\n";
    }
    return text;
}
} // namespace rightsimport_test
