// The last error a failing call sets reaches its caller, and its text is
// the system's.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "windows.h"

namespace
{

TEST(LastErrorTest, AFailingCallsCodeReachesTheCaller)
{
    // The program and the library each carry their own copy of the base
    // library; the code set inside the library must still be what the
    // program reads.
    SetLastError(0);
    EXPECT_EQ(GetFileAttributesA("/no/such/folder/file"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(LastErrorTest, FormatMessageGivesTheSystemText)
{
    char text[256];
    ASSERT_GT(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             ERROR_NOT_ENOUGH_MEMORY, MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), text, sizeof text,
                             nullptr),
              0u);
    EXPECT_STREQ(text, "Not enough memory is available to process this command.\r\n");

    // Russian, in code page 1251 ("Отказано в доступе.").
    ASSERT_GT(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_ACCESS_DENIED,
                             MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT), text, sizeof text, nullptr),
              0u);
    EXPECT_STREQ(text, "\xCE\xF2\xEA\xE0\xE7\xE0\xED\xEE \xE2 \xE4\xEE\xF1\xF2\xF3\xEF\xE5.\r\n");

    char* allocated = nullptr;
    const DWORD n =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, ERROR_MAPPED_ALIGNMENT,
                       MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), reinterpret_cast<LPSTR>(&allocated), 0, nullptr);
    ASSERT_NE(allocated, nullptr);
    EXPECT_EQ(n, std::strlen(allocated));
    EXPECT_EQ(LocalFree(allocated), nullptr);

    char small[4];
    EXPECT_EQ(
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 1033, small, sizeof small, nullptr),
        0u);
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 999999, 1033, text, sizeof text, nullptr), 0u);
}

} // namespace
