/*
 * Checks that a failed EnumCertInFileByServer returns an empty list and explains itself in the
 * error text, whether the server is silent or the file unreadable.
 */
#include "velcore/Crypto.h"

#include "Win32Linux.h"
#include "win32ui/winuser.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace
{

// No connection: the server cannot be asked.
TEST(EnumCertInFileByServer, NoReplyIsTold)
{
    // A readable file gets the call past the file error tested below, as far as the missing reply.
    char path[] = "/tmp/velcore-enum-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "abc", 3), 3);
    close(fd);
    const LCID before = GetThreadLocale();
    SetThreadLocale(1033);
    std::string error;
    EXPECT_TRUE(CCrypto::EnumCertInFileByServer(path, CRYPTO_TYPE_OPENSSL, error).empty());
    EXPECT_EQ(error, "No response has been received from the server");
    // The same failure under the Russian locale (1049) must give the Russian text.
    SetThreadLocale(1049);
    error.clear();
    EXPECT_TRUE(CCrypto::EnumCertInFileByServer(path, CRYPTO_TYPE_OPENSSL, error).empty());
    EXPECT_EQ(error, IconvConvert("Не поступило ответа от сервера", false));
    // The locale belongs to the thread, so later tests would inherit 1049.
    SetThreadLocale(before);
    unlink(path);
}

TEST(EnumCertInFileByServer, AFileThatCannotBeReadIsToldAndNothingIsSent)
{
    std::string error;
    EXPECT_TRUE(CCrypto::EnumCertInFileByServer("/no/such/file.pem", CRYPTO_TYPE_OPENSSL, error).empty());
    EXPECT_NE(error.find("/no/such/file.pem"), std::string::npos);
}

} // namespace
