// The reader of the server's certificate store through the real module
// file: what the port's options name, the stand-in provider, a store file.
#include "CertificateMaker.h"
#include "LogOnFixture.h"

#include "TextResources.h"

using namespace vanmoortest;

namespace
{
const char kColumns[] = "1: text \"SERIAL_NUMBER\"\n2: text \"ISSUER\"\n3: text \"SUBJECT\"\n4: text \"SIGN_ALGO\"\n"
                        "5: text \"KEY_ALGO\"\n6: text \"FROM_DATE\"\n7: text \"TO_DATE\"\n";

class CryptoStorage : public LogOnPort
{
protected:
    CryptoStorage()
    {
        certmaker::Options authority("Test CA", "Issuer Org", 100);
        ca = certmaker::Make(authority);
        certmaker::Options a("Alice", "", 0x0A, 0, 0, "ec", &ca);
        a.notBefore = "20200102030405Z";
        a.notAfter = "20400304050607Z";
        alice = certmaker::Make(a);
        certmaker::Options b("Bob", "", 0x1B2C, 0, 0, "rsa", &ca);
        b.notBefore = "20211231235959Z";
        b.notAfter = "20300101000000Z";
        bob = certmaker::Make(b);
        AddUser(1, "q");
    }

    // The server's settings name the stand-in provider (or nothing).
    void Providers(bool named)
    {
        folder.Write("hestor.ini", named ? "[General]\n[CryptoProviders]\nOpenSSL=1\n[OpenSSL]\nModule=" +
                                               std::string(CPAPI_OPENSSL_LIBRARY) + "\n"
                                         : "[General]\n");
    }
    Reply Read() { return Call(kPort, 1, "GetTable", "[\"TABLENAME\" \"SERVER_CRYPTO_STORAGE\"]"); }
    void Options()
    {
        const Reply reply = Call(kPort, 1, "GetOptions", "\"MivoOptions\"");
        ASSERT_EQ(reply.result, 1) << reply.Text();
    }

    certmaker::Identity ca, alice, bob;
};

TEST_F(CryptoStorage, NoRowsBeforeTheOptionsOrWithoutAProvider)
{
    Providers(true);
    const std::string store = folder.Write("server.sto", alice.Pem());
    Start("[MivoCryptoProvider]\nCryptoType=<NONE>\nStorage=" + store + "\n");
    const Reply before = Read();
    ASSERT_EQ(before.result, 1) << before.Text();
    TableReply empty(before);
    EXPECT_EQ(empty.table, "SERVER_CRYPTO_STORAGE");
    EXPECT_EQ(empty.count, 0);
    EXPECT_EQ(empty.rows, "");
    EXPECT_EQ(empty.columns, kColumns);

    Options();
    const Reply none = Read();
    ASSERT_EQ(none.result, 1) << none.Text();
    EXPECT_EQ(TableReply(none).count, 0);
    EXPECT_EQ(TableReply(none).columns, kColumns);
}

TEST_F(CryptoStorage, RowsOfTheStoreInItsOrder)
{
    Providers(true);
    certmaker::Options t("Alice", "", 0x0A, 0, 0, "ec", nullptr);
    t.notBefore = "20190101000000Z";
    t.notAfter = "20190201000000Z";
    const certmaker::Identity twin = certmaker::Make(t); // self-signed, same serial
    const std::string store = folder.Write("server.sto", bob.Pem() + alice.Pem() + twin.Pem());
    Start("[MivoCryptoProvider]\nCryptoType=CspSspi\nStorage=" + store + "\n");
    Options();
    const Reply reply = Read();
    ASSERT_EQ(reply.result, 1) << reply.Text();
    TableReply rows(reply);
    EXPECT_EQ(rows.count, 3);
    EXPECT_EQ(rows.rows,
              "1: alert [7]\n  1: text \"0A\"\n  2: text \"CN=Alice\"\n  3: text \"CN=Alice\"\n"
              "  4: text \"ecdsa-with-SHA256\"\n  5: text \"id-ecPublicKey\"\n  6: text \"2019-01-01\"\n"
              "  7: text \"2019-02-01\"\n"
              "2: alert [7]\n  1: text \"0A\"\n  2: text \"CN=Test CA,O=Issuer Org\"\n  3: text \"CN=Alice\"\n"
              "  4: text \"ecdsa-with-SHA256\"\n  5: text \"id-ecPublicKey\"\n  6: text \"2020-01-02\"\n"
              "  7: text \"2040-03-04\"\n"
              "3: alert [7]\n  1: text \"1B2C\"\n  2: text \"CN=Test CA,O=Issuer Org\"\n  3: text \"CN=Bob\"\n"
              "  4: text \"ecdsa-with-SHA256\"\n  5: text \"rsaEncryption\"\n  6: text \"2021-12-31\"\n"
              "  7: text \"2030-01-01\"\n");
    EXPECT_EQ(rows.columns, kColumns);

    // The store object stays initialised: a later change of the file is not
    // read again.
    folder.Write("server.sto", "");
    EXPECT_EQ(TableReply(Read()).count, 3);
}

TEST_F(CryptoStorage, ProviderFailuresAreErrorReplies)
{
    const std::string store = folder.Write("server.sto", alice.Pem());
    const struct
    {
        bool providers;
        std::string storage;
        std::string detail;
    } cases[] = {
        // The user never said his language: Russian texts.
        {false, store, LoadResourseString(122, 1049, false) + "cryptopro"},
        {true, folder.File("missing.sto"), "cannot open " + folder.File("missing.sto")},
    };
    for (const auto& c : cases)
    {
        Module().ModuleUnInit();
        Providers(c.providers);
        Start("[MivoCryptoProvider]\nCryptoType=CryptoPro\nStorage=" + c.storage + "\n");
        Options();
        const Reply reply = Read();
        EXPECT_EQ(reply.result, 0);
        Fields fields(reply.data);
        EXPECT_EQ(fields.Text(), "GetTable");
        EXPECT_EQ(fields.Text(), "SERVER_CRYPTO_STORAGE");
        EXPECT_EQ(fields.Int(), 4);
        const std::string text = fields.Text();
        EXPECT_EQ(text, LoadResourseString(110, 1049, false) + " SERVER_CRYPTO_STORAGE. Error[" + c.detail +
                            text.substr(text.find(c.detail) + c.detail.size()));
        EXPECT_EQ(text.back(), ']');
        EXPECT_NE(text.find(c.detail), std::string::npos) << text;
    }
    // Once the store exists, the next request reads it.
    folder.Write("missing.sto", alice.Pem() + bob.Pem());
    const Reply fixed = Read();
    ASSERT_EQ(fixed.result, 1) << fixed.Text();
    EXPECT_EQ(TableReply(fixed).count, 2);
}
} // namespace
