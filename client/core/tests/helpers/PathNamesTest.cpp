// The file name and the folder of a chosen path, with either slash.
#include "velcore/export/PathNames.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct PathCase
{
    const char* path;
    const char* fileName;
    const char* folder;
};

const PathCase PATH_CASES[] = {
    {"/home/dealer/keys/cert.pem", "cert.pem", "/home/dealer/keys"},
    {"C:\\Keys\\cert.cer", "cert.cer", "C:\\Keys"},
    // The last slash of either kind splits.
    {"C:\\Keys/sub\\cert.cer", "cert.cer", "C:\\Keys/sub"},
    {"/data\\export/users.csv", "users.csv", "/data\\export"},
    // No slash: all name, no folder.
    {"cert.pem", "cert.pem", ""},
    {"", "", ""},
    // A path in the root keeps an empty folder; one ending in a slash an empty name.
    {"/cert.pem", "cert.pem", ""},
    {"/home/dealer/", "", "/home/dealer"},
};

TEST(PathNamesTest, SplitsAtTheLastSlashOfEitherKind)
{
    for (const PathCase& row : PATH_CASES)
    {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(velcore::paths::FileNameOf(row.path), row.fileName);
        EXPECT_EQ(velcore::paths::FolderOf(row.path), row.folder);
    }
}
} // namespace
