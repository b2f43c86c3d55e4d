/*
 * Checks how CCrypto lists the certificates of a file through the server, without a server
 * running. One half calls EnumCertInFileByServer and expects an empty list plus an error text,
 * either for a missing reply or for an unreadable file. The other half builds an answer as CAlert
 * messages, passes its bytes through Received, optionally shortened, and gives the result to
 * ReadEnumeratedCertificates. A failed read must yield an empty list and a reason, not the rows
 * read so far.
 */
#include "velcore/crypto/Crypto.h"

#include "Alert.h"

#include "Win32Linux.h"
#include "win32ui/winuser.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{

// No connection: the server cannot be asked.
TEST(EnumCertInFileByServer, NoReplyIsTold)
{
    char path[] = "/tmp/velcore-enum-XXXXXX";
    // mkstemp fills in the X characters in place, so path must be a writable array. The file gets
    // real content so that the error tested below comes from the missing reply and not from
    // reading.
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "abc", 3), 3);
    close(fd);
    // The message language follows the thread's locale, which outlives this test, so the old value
    // is put back at the end.
    const LCID before = GetThreadLocale();
    SetThreadLocale(1033);
    std::string error;
    EXPECT_TRUE(CCrypto::EnumCertInFileByServer(path, CRYPTO_TYPE_OPENSSL, error).empty());
    EXPECT_EQ(error, "No response has been received from the server");
    SetThreadLocale(1049);
    error.clear();
    EXPECT_TRUE(CCrypto::EnumCertInFileByServer(path, CRYPTO_TYPE_OPENSSL, error).empty());
    EXPECT_EQ(error, IconvConvert("Не поступило ответа от сервера", false));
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

namespace
{
// The server's answer to an enumeration with the given certificates: each
// the row the server's provider writes (a placeholder, the number, issuer,
// subject, the two texts, then the two dates as low and high halves).
CAlert EnumerationAnswer(int errorFlag, const std::vector<std::string>& issuers)
{
    CAlert list;
    if (errorFlag != 0)
        list << "The file holds no certificate";
    int number = 0;
    for (const std::string& issuer : issuers)
        list << 0 << std::to_string(++number) << issuer << "CN=Subject" << "text one" << "text two" << 1 << 2 << 3 << 4;
    CAlert body;
    body << list;
    CAlert answer;
    answer << "MIVO" << "CommandOnTable" << 7 << errorFlag << body;
    return answer;
}

CAlert Received(const CAlert& sent, unsigned cut = 0)
{
    // Rebuilds the message from raw bytes, as a receiver would. A cut drops that many bytes from
    // the end and must stay below the message size.
    return CAlert(reinterpret_cast<const unsigned char*>(sent.get_data()), sent.get_size() - cut);
}

TEST(ReadEnumeratedCertificates, AWholeAnswerListsEveryCertificateInItsOrder)
{
    CAlert answer = Received(EnumerationAnswer(0, {"CN=A/Email=a@example.org/O=X", "CN=B"}));
    std::string error;
    const auto keys = CCrypto::ReadEnumeratedCertificates(answer, error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].m_number, "1");
    EXPECT_EQ(keys[0].m_email, "a@example.org");
    EXPECT_EQ(keys[1].m_issuer, "CN=B");
    EXPECT_EQ(keys[1].m_beginDate.dwLowDateTime, 1u);
    EXPECT_EQ(keys[1].m_endDate.dwHighDateTime, 4u);
}

TEST(ReadEnumeratedCertificates, ARefusalOrACutAnswerGivesNoHalfList)
{
    std::string error;
    CAlert refusal = Received(EnumerationAnswer(1, {}));
    EXPECT_TRUE(CCrypto::ReadEnumeratedCertificates(refusal, error).empty());
    EXPECT_EQ(error, "The file holds no certificate");

    // Every cut of a two-certificate answer inside its second row.
    const CAlert whole = EnumerationAnswer(0, {"CN=A", "CN=B"});
    for (unsigned cut = 1; cut < 40; ++cut)
    {
        SCOPED_TRACE(cut);
        // Without this, the text left by the previous cut would satisfy the check for a non-empty
        // error.
        error.clear();
        CAlert answer = Received(whole, cut);
        EXPECT_TRUE(CCrypto::ReadEnumeratedCertificates(answer, error).empty());
        EXPECT_NE(error, "");
    }
}
} // namespace
