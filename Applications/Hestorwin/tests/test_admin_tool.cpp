// The administrator-creation tool: real hestor processes run from throwaway
// program folders (settings file, instance file, password store and its
// entries file) against a private copy of the main database; the key rows it
// stores are then used for the connection handshake of the security-provider
// stand-in. Pure helpers of the tool are checked in-process.

#include "AdminCreationTool.h"
#include "CryptoTestSupport.h"
#include "HestorTestDb.h"
#include "Mryptovala.h"
#include "ServerProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace hestor_test;
namespace admintool = hestor::admintool;

namespace
{

// The tests look for these texts anywhere in the tool's output, because a refused run is expected
// to exit with 0 as well; the message, not the exit code, tells success from refusal.
const std::string kCreated = "Successfully created a user with administrator rights.";
const std::string kPromoted = "Successfully add a user with administrator rights.";
const std::string kOtherUsers =
    "ERROR: the new user can not be established due to the fact that there are already other users.";

// Takes two digits for each byte, so "3082" becomes the bytes 0x30 0x82. A digit left over at the
// end is dropped, because i + 1 must still lie inside the text, and an empty text gives an empty
// result, which LookUpKey turns into a refusal. std::stoi throws when a pair does not start with a
// number.
std::string FromHex(const std::string& text)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The rows of a query, every column as text ("<null>" for NULL).
std::vector<std::vector<std::string>> Rows(SQLHDBC dbc, const std::string& sql)
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    // ODBC declares the statement text as a non-const pointer, hence the const_cast; SQL_NTS tells
    // it to find the length from the closing zero.
    const SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
    if (!SQL_SUCCEEDED(rc))
    {
        // The diagnostics belong to the statement handle, so they have to be read before the
        // handle is freed.
        const std::string why = hestor::testdb::DiagText(SQL_HANDLE_STMT, stmt);
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        // The exception ends the running test as failed, so callers can use the rows without
        // checking for an error first.
        throw std::runtime_error("query failed: " + sql + "\n" + why);
    }
    SQLSMALLINT columns = 0;
    SQLNumResultCols(stmt, &columns);
    std::vector<std::vector<std::string>> rows;
    while (SQL_SUCCEEDED(SQLFetch(stmt)))
    {
        std::vector<std::string> row;
        for (SQLSMALLINT c = 1; c <= columns; ++c)
        {
            // The buffer is cleared for each column. The longest text the tests read is a stored
            // key of 2040 characters, which fits with its closing zero; a longer column would come
            // back cut to 4095 characters.
            char buffer[4096] = {};
            SQLLEN indicator = 0;
            SQLGetData(stmt, static_cast<SQLUSMALLINT>(c), SQL_C_CHAR, buffer, sizeof buffer, &indicator);
            // NULL is reported through the indicator and not through the buffer, which is why the
            // two can be told apart: the new organisation's addresses are expected as "", the new
            // user's CRYPTO_TYPE as "<null>".
            row.push_back(indicator == SQL_NULL_DATA ? "<null>" : std::string(buffer));
        }
        rows.push_back(row);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return rows;
}

// Today's date in UTC (the tool runs with TZ=UTC) as YYYYMMDD.
unsigned UtcDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    // tm_year counts from 1900 and tm_mon from 0, so 5 March 2024 is (124 + 1900) * 10000 + (2 +
    // 1) * 100 + 5 = 20240305, the form FiftyYearsAfter works on.
    return static_cast<unsigned>((utc.tm_year + 1900) * 10000 + (utc.tm_mon + 1) * 100 + utc.tm_mday);
}

// A key file as the tool reads it.
std::string KeyFileText(const std::map<std::string, std::string>& values, const std::string& section = "Key")
{
    std::string text = "[" + section + "]\n";
    // The map hands its entries out sorted by name, so the lines come as BITS, KEY, KEYID, SECRET,
    // TIME whatever order the caller wrote them in.
    for (const auto& [key, value] : values)
        text += key + "=" + value + "\n";
    return text;
}

// A client key of the handshake and the key file that carries it.
struct AdminKey
{
    crypto_test::ClientKey key;
    std::string keyFileText;
};

// Makes a key pair in dir and describes its public half as key-file text. The private half stays
// in the file named by key.file, which HandshakeWithStoredKey later gives to the client. BITS is
// 2048 for "rsa2048" and 256 for any other type, "ed25519" and "ec" among them.
AdminKey MakeAdminKey(const crypto_test::TempDir& dir, const std::string& name, const std::string& type)
{
    AdminKey admin;
    admin.key = crypto_test::MakeClientKey(dir, name, type, "");
    admin.keyFileText = KeyFileText({{"KEYID", admin.key.keyIdHex},
                                     {"SECRET", "0"},
                                     {"BITS", type == "rsa2048" ? "2048" : "256"},
                                     {"TIME", "1700000000"},
                                     {"KEY", crypto_test::HexText(admin.key.publicDer)}});
    return admin;
}

// ------------------------------------------------------------ handshake

// The server's key lookup of the handshake over the key rows of the
// database: the row whose key id the client presented, its stored key text
// decoded from hexadecimal into the DER public key, the user of its person.
struct KeyLookup
{
    // Borrowed from the fixture's connection; nothing here closes it.
    SQLHDBC dbc = SQL_NULL_HDBC;
    // Counts the calls that brought a key text, including those LookUpKey then refuses.
    int calls = 0;
    int userId = 0;
};
// LookUpKey has no parameter through which its caller could pass data of its own, so this pointer
// carries the running handshake's KeyLookup to it. HandshakeWithStoredKey sets it and clears it
// again; while it is null, LookUpKey answers false.
KeyLookup* g_lookup = nullptr;

// Answers true only when exactly one active key row matches and its key text is not empty. The
// output arguments are left alone until that row has been found.
bool LookUpKey(const char*, const char* keyText, const unsigned char*, int& userId, int&, int& secret, int& bits,
               std::string& key)
{
    if (g_lookup == nullptr || keyText == nullptr)
        return false;
    ++g_lookup->calls;
    const std::string id(keyText);
    // The id is pasted into the SQL text below, so nothing but sixteen digits or letters A to F
    // may pass; a quote would change the query. Lower case is refused too: "00A1B2C3D4E5F607" is
    // looked up, "00a1b2c3d4e5f607" is not, which is why the tool has to store hexadecimal ids in
    // upper case.
    if (id.size() != 16 || id.find_first_not_of("0123456789ABCDEF") != std::string::npos)
        return false;
    // The key row names a person and the handshake wants a user, hence the join over PERSON_ID. A
    // person with two users would give two rows and be refused below, as there would be no single
    // user to name.
    const auto rows = Rows(g_lookup->dbc, "SELECT U.USER_ID, R.RSA_KEY, R.KEY_SECRET, R.KEY_BITS FROM dbo.RSA_KEY R "
                                          "JOIN dbo.USERS U ON U.PERSON_ID = R.PERSON_ID "
                                          "WHERE R.KEY_DISABLED = 'n' AND R.RSA_KEY_ID = '" +
                                              id + "'");
    if (rows.size() != 1)
        return false;
    userId = std::stoi(rows[0][0]);
    key = FromHex(rows[0][1]);
    // "n" alone counts as not secret; any other value, the "<null>" of an empty column included,
    // gives 1.
    secret = rows[0][2] != "n" ? 1 : 0;
    bits = std::stoi(rows[0][3]);
    g_lookup->userId = userId;
    return !key.empty();
}

// Supplies the password record that mivo::HandShake asks its owner for. Both ends of the test
// handshake use one, with nothing but the name filled in, since the proof rests on the key.
class Owner : public mivo::HandShake
{
public:
    mivo::PasswordRecord password() override { return {"administrator", "", "", ""}; }
};

// Runs the handshake of provider 1 ("Mrypto32") between a server that finds
// keys in the database and a client that holds the private key; true when
// both ends complete it.
bool HandshakeWithStoredKey(const crypto_test::TempDir& dir, const crypto_test::ClientKey& key, KeyLookup& lookup,
                            std::string& error)
{
    // Both ends are built from this one settings file, which is written anew for every call so
    // that KeyFile names the private key under test.
    dir.Write("client.ini",
              "[Security Providers]\nConnectionProvider=Mrypto32\n[Mrypto32]\nKeyFile=" + key.file + "\n");
    const std::string settings = dir.File("client.ini");
    // Declared before the two Mryptovala objects and so destroyed after them: the addresses given
    // to mrypto_init stay valid for as long as those objects live.
    Owner serverOwner, clientOwner;
    mivo::Mryptovala server(settings, 9);
    mivo::Mryptovala client(settings, 1049);
    // An empty text from mrypto_init means success; otherwise the assignment leaves the reason in
    // error for the caller to print. Returning here needs no clean-up, because the lookup and the
    // retriever are set only afterwards.
    if (!(error = server.mrypto_init(1, mivo::Mryptovala::Server, &serverOwner)).empty() ||
        !(error = client.mrypto_init(1, mivo::Mryptovala::Client, &clientOwner)).empty())
        return false;
    // Set before the retriever is installed, so that LookUpKey finds its data from the first call
    // on.
    g_lookup = &lookup;
    mivo::setM32KeyRetriever(&LookUpKey);

    using M = mivo::Mryptovala;
    bool serverDone = false, clientDone = false;
    std::string toClient, toServer;
    // The server opens the exchange: a step without input gives the first token for the client. If
    // that step already reports HS_ERROR, the loop below does not run.
    unsigned bits = server.handShakeDone(nullptr, 0, nullptr, 0, toClient, error);
    // One round hands one waiting token to one end. The loop stops when both ends are done, when
    // the latest step reports an error or when no token is waiting; the limit of eight rounds
    // keeps two ends that go on answering each other from running for ever.
    for (int round = 0; round < 8 && !(serverDone && clientDone) && !(bits & M::HS_ERROR); ++round)
    {
        if (!toClient.empty())
        {
            std::string input;
            // The swap empties toClient while the token is being used. Left in place, the same
            // token would be delivered again in the next round, since this branch is tested first.
            input.swap(toClient);
            bits = client.handShakeDone(input.data(), static_cast<std::uint32_t>(input.size()), nullptr, 0, toServer,
                                        error);
            // Remembered across rounds, because bits describes only the latest step and the two
            // ends finish in different ones.
            clientDone = clientDone || (bits & M::HS_DONE);
            if ((bits & M::HS_OUTPUT) && !(bits & (M::HS_DONE | M::HS_CONTINUE)))
            {
                // The token goes out; the next step without input waits.
                std::string none;
                // The result is not put into bits on purpose of the loop: its condition goes on
                // judging the step that produced the token. The output goes to a separate string,
                // so the token waiting in toServer is not touched.
                client.handShakeDone(nullptr, 0, nullptr, 0, none, error);
            }
        }
        else if (!toServer.empty())
        {
            std::string input;
            input.swap(toServer);
            bits = server.handShakeDone(input.data(), static_cast<std::uint32_t>(input.size()), nullptr, 0, toClient,
                                        error);
            serverDone = serverDone || (bits & M::HS_DONE);
        }
        else
            break;
    }
    // Taken down in the reverse order of the set-up: first the callback, then the pointer it uses.
    // The KeyLookup belongs to the caller and may be gone soon after this function returns.
    mivo::setM32KeyRetriever(nullptr);
    g_lookup = nullptr;
    return serverDone && clientDone;
}

// ------------------------------------------------------------ fixture

class AdminTool : public ::testing::Test
{
protected:
    // The database has to come first, because the connection, instance.ini and the entries file
    // all take their values from it. Removing KEVRA_ENTRIES_FILE from the test's own environment
    // leaves Environment() as the one place that names the entries file for the tool.
    void SetUp() override
    {
        ::unsetenv("KEVRA_ENTRIES_FILE");
        db.emplace("admintool");
        conn.emplace(db->ConnectionString());
        // The program folder gets its own copy of the password-store library, under the file name
        // given here, and a copy left there is replaced.
        std::filesystem::copy_file(HESTOR_KEVRA_FILE, folder.Path() + "/libkevra.so.3",
                                   std::filesystem::copy_options::overwrite_existing);
        // With a single entry under [Instances] the tool needs no -instance option, and most tests
        // leave it out. InstanceChoiceAndMissingModeFlag writes two entries, and then the choice
        // has to be made.
        folder.Write("hestor.ini", "[Files]\nlogs=hestor.log\nerrors=hestor.err\n[Instances]\n7001=instance.ini\n");
        WriteInstance("instance.ini");
        // The fields are separated by tabs and the password comes last. The first one has to be
        // "hestor": APasswordTheStoreLacksIsAskedForWithoutEcho writes "other" there, and the tool
        // then asks for the password.
        WriteEntries("hestor\tDB.Password\t*\t" + db->Info().password + "\n");
        // The PostgreSQL ODBC driver keeps a few bytes to the end of the
        // process; the leak checker of the sanitized program leaves the
        // driver alone and nothing else.
        folder.Write("lsan.supp", "leak:psqlodbcw.so\nleak:psqlodbca.so\n");
    }

    // The environment of every tool run: the time zone of the stored times,
    // the password store's entries, the leak checker's suppressions.
    std::vector<std::pair<std::string, std::string>> Environment(bool withStore = true) const
    {
        // TZ=UTC is what lets the tests compare KEY_TIME with a fixed text and BEGIN_DATE with
        // UtcDate(), wherever they run.
        std::vector<std::pair<std::string, std::string>> env{
            {"TZ", "UTC"}, {"LSAN_OPTIONS", "print_suppressions=0:suppressions=" + folder.Path() + "/lsan.supp"}};
        // Without the store: no entries file named at all.
        env.push_back({"KEVRA_ENTRIES_FILE", withStore ? folder.Path() + "/kevra.entries" : std::string()});
        return env;
    }

    // The [DB] section of the private database; the password is only in
    // the password store.
    std::string DbSection(const std::string& extra = std::string()) const
    {
        const auto& info = db->Info();
        // extra comes after the last setting and so still belongs to [DB], as with
        // "CertPKeyFileName=client.key\n". DatabaseSettingsAndPasswordStore searches this text for
        // "\nUser=" and "AuthMode=login" and replaces them, so a change to either spelling here
        // has to be made there too.
        return "[DB]\nDriver=" + info.driver + "\nServer=" + info.host + "\nPort=" + info.port +
               "\nBase=" + db->Name() + "\nUser=" + info.user +
               "\nAuthMode=login\nAdditionalParameters=UseServerSidePrepare=0;" + hestor::testdb::kNoDriverLogs + "\n" +
               extra;
    }
    void WriteInstance(const std::string& name, const std::string& extra = std::string()) const
    {
        folder.Write(name, DbSection(extra));
    }
    void WriteEntries(const std::string& text)
    {
        // The mode is narrowed to the owner after each write, because the store is expected to
        // fail on a file that others can read; DatabaseSettingsAndPasswordStore provokes that with
        // 0644.
        folder.Write("kevra.entries", text);
        ::chmod((folder.Path() + "/kevra.entries").c_str(), 0600);
    }
    std::string WriteKeyFile(const std::string& name, const std::string& text) const
    {
        folder.Write(name, text);
        return folder.Path() + "/" + name;
    }

    // Runs the tool to its end: the exit code; its console output and what
    // it logged in all (the logs of earlier runs are removed first).
    int Run(const std::vector<std::string>& args, std::string* all = nullptr, bool withStore = true)
    {
        std::filesystem::remove(folder.Path() + "/hestor.log");
        std::filesystem::remove(folder.Path() + "/hestor.err");
        ServerProcess::Options options;
        options.args = args;
        options.env = Environment(withStore);
        ServerProcess process(folder, options);
        // The output is collected only after the process has ended, so that it is complete when a
        // test checks that some text is absent.
        const int code = process.WaitExit();
        if (all != nullptr)
            *all = process.AllText();
        return code;
    }

    std::vector<std::vector<std::string>> Query(const std::string& sql) { return Rows(conn->Handle(), sql); }
    std::string Value(const std::string& sql)
    {
        const auto rows = Query(sql);
        return rows.empty() ? "<none>" : rows[0][0];
    }
    std::string Counts()
    {
        // Organisations, persons, users and keys in one text, so that a single comparison covers
        // all four tables: "0/0/0/0" is an untouched database, "1/1/1/1" one with just the first
        // administrator.
        return Value("SELECT (SELECT count(*) FROM dbo.ORGANIZATION) || '/' || (SELECT count(*) FROM dbo.PERSON) || "
                     "'/' || (SELECT count(*) FROM dbo.USERS) || '/' || (SELECT count(*) FROM dbo.RSA_KEY)");
    }

    // A user with its own person and organisation, written directly; MODE
    // NULL when mode is empty.
    int AddUser(const std::optional<std::string>& mode, int orgCode)
    {
        // The organisation comes first, then the person, then the user, as each row holds the id
        // of the one before. Tests that add several users give each a different orgCode.
        const std::string org = Value("INSERT INTO dbo.ORGANIZATION (ORG_CODE, ORG_NAME) VALUES (" +
                                      std::to_string(orgCode) + ", 'Other') RETURNING ORG_ID");
        const std::string person = Value("INSERT INTO dbo.PERSON (ORG_ID, PERSON_LAST_NAME) VALUES (" + org +
                                         ", 'Person') RETURNING PERSON_ID");
        // Only std::nullopt is written as NULL; a blank text such as "  " is stored as it is, and
        // the promotion test needs both.
        return std::stoi(Value("INSERT INTO dbo.USERS (PERSON_ID, MODE, BEHAVIOR) VALUES (" + person + ", " +
                               (mode ? "'" + *mode + "'" : std::string("NULL")) + ", 0) RETURNING USER_ID"));
    }
    std::string PersonOf(int user)
    {
        return Value("SELECT PERSON_ID FROM dbo.USERS WHERE USER_ID = " + std::to_string(user));
    }

    // Both are optional because they can be opened only in SetUp. Members are destroyed in reverse
    // order, so conn closes before the database it was opened on goes away; keep this order.
    std::optional<hestor::testdb::ScratchDatabase> db;
    std::optional<hestor::testdb::Connection> conn;
    ProgramFolder folder{false};
    crypto_test::TempDir keys{"admintool-keys"};
};

} // namespace

// ------------------------------------------------------------ creation

TEST_F(AdminTool, CreatesTheFirstAdministratorWhoseKeyPassesTheHandshake)
{
    const AdminKey admin = MakeAdminKey(keys, "first", "ed25519");
    const std::string keyFile = WriteKeyFile("admin.key.ini", admin.keyFileText);
    // Taken before the run because midnight UTC may pass while the tool works: BEGIN_DATE may then
    // be this day or the one UtcDate() gives afterwards.
    const unsigned dayBefore = UtcDate();

    std::string all;
    ASSERT_EQ(Run({"-set-admin-right", "-MIVO-key-filename=" + keyFile}, &all), 0) << all;
    EXPECT_NE(all.find(kCreated), std::string::npos) << all;
    // The password came from the store: nothing was asked, nothing logged.
    EXPECT_EQ(all.find("Enter database password:"), std::string::npos);
    EXPECT_EQ(all.find(db->Info().password), std::string::npos);

    const auto org = Query("SELECT ORG_ID, ORG_CODE, ORG_NAME, ORG_JUR_ADDR, ORG_EL_ADDR FROM dbo.ORGANIZATION");
    ASSERT_EQ(org.size(), 1u);
    EXPECT_EQ(org[0][1], "1");
    EXPECT_EQ(org[0][2], "Broker");
    EXPECT_EQ(org[0][3], "");
    EXPECT_EQ(org[0][4], "");

    const auto person =
        Query("SELECT PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME FROM dbo.PERSON");
    ASSERT_EQ(person.size(), 1u);
    EXPECT_EQ(person[0][1], org[0][0]);
    EXPECT_EQ(person[0][2] + "|" + person[0][3] + "|" + person[0][4], "||Administrator");

    const auto user = Query("SELECT USER_ID, PERSON_ID, MODE, DISABLED, CRYPTO_TYPE, AUTH_ID, "
                            "to_char(BEGIN_DATE, 'YYYYMMDD'), to_char(END_DATE, 'YYYYMMDD'), "
                            "to_char(BEGIN_DATE, 'HH24:MI:SS.MS'), to_char(END_DATE, 'HH24:MI:SS.MS') FROM dbo.USERS");
    ASSERT_EQ(user.size(), 1u);
    EXPECT_EQ(user[0][1], person[0][0]);
    EXPECT_EQ(user[0][2], "q");
    EXPECT_EQ(user[0][3], "n");
    EXPECT_EQ(user[0][4], "<null>");
    EXPECT_EQ(user[0][5], "0");
    const unsigned begin = static_cast<unsigned>(std::stoul(user[0][6]));
    EXPECT_TRUE(begin == dayBefore || begin == UtcDate()) << begin;
    // Reckoned from the stored start and not from today, so that a run across midnight still
    // compares equal: a start of 20240305 asks for an end of 20740305.
    EXPECT_EQ(user[0][7], std::to_string(admintool::FiftyYearsAfter(begin)));
    EXPECT_EQ(user[0][8], "00:00:00.000");
    EXPECT_EQ(user[0][9], "00:00:00.000");

    const auto key = Query("SELECT PERSON_ID, RSA_KEY_ID, KEY_SECRET, KEY_BITS, "
                           "to_char(KEY_TIME, 'YYYY-MM-DD HH24:MI:SS'), RSA_KEY, KEY_DISABLED, "
                           "ASSIGN_DATE IS NOT NULL, REVOKE_DATE FROM dbo.RSA_KEY");
    ASSERT_EQ(key.size(), 1u);
    EXPECT_EQ(key[0][0], person[0][0]);
    EXPECT_EQ(key[0][1], admin.key.keyIdHex);
    EXPECT_EQ(key[0][2], "n");
    EXPECT_EQ(key[0][3], "256");
    EXPECT_EQ(key[0][4], "2023-11-14 22:13:20"); // TIME 1700000000 in the tool's (UTC) local time
    EXPECT_EQ(key[0][5], crypto_test::HexText(admin.key.publicDer));
    EXPECT_EQ(key[0][6], "n");
    // The driver hands the boolean over as the text "1". Only the presence of the date is checked,
    // since its value depends on when the test runs.
    EXPECT_EQ(key[0][7], "1");
    EXPECT_EQ(key[0][8], "<null>");

    // The stored row is what the handshake's key lookup needs: the client
    // proves the private key and the server names the new user.
    KeyLookup lookup{conn->Handle()};
    std::string error;
    EXPECT_TRUE(HandshakeWithStoredKey(keys, admin.key, lookup, error)) << error;
    // One call shows that the handshake did ask for the key, and so that its success rests on the
    // row the tool stored.
    EXPECT_EQ(lookup.calls, 1);
    EXPECT_EQ(std::to_string(lookup.userId), user[0][0]);

    // A second run finds a user and creates nothing.
    const std::string before = Counts();
    ASSERT_EQ(Run({"-set-admin-right", "-MIVO-key-filename=" + keyFile}, &all), 0) << all;
    EXPECT_NE(all.find(kOtherUsers), std::string::npos) << all;
    EXPECT_EQ(all.find(kCreated), std::string::npos) << all;
    EXPECT_EQ(Counts(), before);
}

TEST_F(AdminTool, AnyUserRowRefusesTheCreation)
{
    // Even a disabled user counts.
    const int user = AddUser(std::string("n"), 900);
    conn->Exec("UPDATE dbo.USERS SET DISABLED = 'y' WHERE USER_ID = " + std::to_string(user));
    // The key file is a good one, so the existing user is the only reason left for the refusal.
    const std::string keyFile = WriteKeyFile("k.ini", MakeAdminKey(keys, "k", "ed25519").keyFileText);
    const std::string before = Counts();
    std::string all;
    // "UID=0" is the creation mode as well.
    ASSERT_EQ(Run({"-set-admin-right", "-UID=0", "-MIVO-key-filename=" + keyFile}, &all), 0) << all;
    EXPECT_NE(all.find(kOtherUsers), std::string::npos) << all;
    EXPECT_EQ(Counts(), before);
}

// The cases fail at different depths of the creation, from the insert of the person to that of the
// key, and each must end with four empty tables: whatever was inserted before the failure has to
// be undone with it. They share one database, so a constraint added for one case is dropped before
// the next.
TEST_F(AdminTool, AFailureAnywhereInTheCreationLeavesNothingBehind)
{
    const std::string goodKey = WriteKeyFile("good.ini", MakeAdminKey(keys, "good", "ed25519").keyFileText);
    const struct
    {
        const char* name;
        std::string setup; // makes one step fail
        std::string keyOption;
        std::string message;
    } cases[] = {
        // dbo.USER_INS is refused after dbo.ORG_INS has run.
        {"person refused", "ALTER TABLE dbo.PERSON ADD CONSTRAINT no_admin CHECK (PERSON_LAST_NAME <> 'Administrator')",
         "-MIVO-key-filename=" + goodKey,
         "ERROR: [[1] <23514> ERROR: new row for relation \"person\" violates check constraint \"no_admin\""},
        // The key file is read after the organisation, person and user.
        {"no key file", "", "", "ERROR: MIVO-key-filename[] is empty."},
        {"missing key file", "", "-MIVO-key-filename=/nonexistent/admin.ini",
         "ERROR: MIVO-key-filename[/nonexistent/admin.ini] is empty."},
        // dbo.RSA_INS is refused: the last write of the run.
        {"key refused", "ALTER TABLE dbo.RSA_KEY ADD CONSTRAINT no_keys CHECK (KEY_BITS < 0)",
         "-MIVO-key-filename=" + goodKey, "violates check constraint \"no_keys\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!c.setup.empty())
            conn->Exec(c.setup);
        std::vector<std::string> args{"-set-admin-right"};
        if (!c.keyOption.empty())
            args.push_back(c.keyOption);
        std::string all;
        ASSERT_EQ(Run(args, &all), 0) << all;
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
        EXPECT_EQ(all.find(kCreated), std::string::npos) << all;
        // The next case depends on this as well: a user left behind would end its run with the
        // message about other users and hide the failure it is meant to reach.
        EXPECT_EQ(Counts(), "0/0/0/0") << all;
        // rfind with position 0 can match only at the very start, so this asks whether the set-up
        // text begins with these words.
        if (c.setup.rfind("ALTER TABLE dbo.PERSON", 0) == 0)
            conn->Exec("ALTER TABLE dbo.PERSON DROP CONSTRAINT no_admin");
        if (c.setup.rfind("ALTER TABLE dbo.RSA_KEY", 0) == 0)
            conn->Exec("ALTER TABLE dbo.RSA_KEY DROP CONSTRAINT no_keys");
    }
    // With the obstacles gone the same database takes the administrator.
    std::string all;
    ASSERT_EQ(Run({"-set-admin-right", "-MIVO-key-filename=" + goodKey}, &all), 0) << all;
    EXPECT_NE(all.find(kCreated), std::string::npos) << all;
    EXPECT_EQ(Counts(), "1/1/1/1");
}

// ------------------------------------------------------------ promotion

TEST_F(AdminTool, PromotionAddsTheLetterAndAKeyThatPassesTheHandshake)
{
    // For " nb " the blanks go, the letter is added and the letters are sorted, giving "bnq"; NULL
    // and a mode of blanks both end as "q". "q  " keeps its blanks, which shows that a mode
    // already holding the letter is not tidied up either.
    const struct
    {
        std::optional<std::string> mode;
        std::string stored;
    } cases[] = {
        {std::string("za"), "aqz"},  // sorted after the letter is added
        {std::string("q  "), "q  "}, // a "q" already there: not written at all
        {std::nullopt, "q"},         {std::string("  "), "q"}, {std::string(" nb "), "bnq"},
    };
    int orgCode = 100;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode.value_or("<null>"));
        const int user = AddUser(c.mode, ++orgCode);
        // The user id in the name gives every case a key of its own. A shared key would run into
        // the unique key id that AFailedPromotionChangesNothing relies on.
        const AdminKey admin = MakeAdminKey(keys, "user" + std::to_string(user), "ed25519");
        const std::string keyFile = WriteKeyFile("user.ini", admin.keyFileText);
        std::string all;
        ASSERT_EQ(Run({"-set-admin-right", "-UID=" + std::to_string(user), "-MIVO-key-filename=" + keyFile}, &all), 0)
            << all;
        EXPECT_NE(all.find(kPromoted), std::string::npos) << all;
        EXPECT_EQ(Value("SELECT MODE FROM dbo.USERS WHERE USER_ID = " + std::to_string(user)), c.stored);
        EXPECT_EQ(
            Value("SELECT RSA_KEY_ID || '/' || KEY_DISABLED FROM dbo.RSA_KEY WHERE PERSON_ID = " + PersonOf(user)),
            admin.key.keyIdHex + "/n");
    }

    // An RSA key: its hexadecimal text spans three of the eight parts.
    const int user = AddUser(std::string("a"), ++orgCode);
    const AdminKey admin = MakeAdminKey(keys, "rsa", "rsa2048");
    // Guards the purpose of this part: if the key text fitted into two parts, the checks below
    // would pass even with the third part lost.
    ASSERT_GT(crypto_test::HexText(admin.key.publicDer).size(), 2 * admintool::CRSA_INSAccessor::KeyPartLength);
    const std::string keyFile = WriteKeyFile("rsa.ini", admin.keyFileText);
    std::string all;
    // The options are spelled with a slash and in other letter cases, and the instance is named,
    // so this run also takes the command line's tolerance through the real program.
    ASSERT_EQ(
        Run({"/Set-Admin-Right", "-instance=7001", "-uid=" + std::to_string(user), "-mivo-key-filename=" + keyFile},
            &all),
        0)
        << all;
    EXPECT_NE(all.find(kPromoted), std::string::npos) << all;
    EXPECT_EQ(Value("SELECT RSA_KEY FROM dbo.RSA_KEY WHERE PERSON_ID = " + PersonOf(user)),
              crypto_test::HexText(admin.key.publicDer));
    KeyLookup lookup{conn->Handle()};
    std::string error;
    // The key decodes to the right DER bytes only if its parts were put together in order and
    // without a gap, so the handshake proves the column as a whole.
    EXPECT_TRUE(HandshakeWithStoredKey(keys, admin.key, lookup, error)) << error;
    EXPECT_EQ(lookup.userId, user);
}

TEST_F(AdminTool, PromotionKeepsAnActiveKeyAndReadsNoKeyFile)
{
    // This person gets a disabled and an active key. One active key is enough for the tool to
    // leave the keys alone, and the disabled one beside it must not change that.
    const int user = AddUser(std::string("n"), 300);
    const std::string person = PersonOf(user);
    conn->Exec("INSERT INTO dbo.RSA_KEY (PERSON_ID, RSA_KEY_ID, KEY_DISABLED) VALUES (" + person + ", 'OLDKEY', 'y')");
    conn->Exec("INSERT INTO dbo.RSA_KEY (PERSON_ID, RSA_KEY_ID, KEY_DISABLED) VALUES (" + person + ", 'ACTIVE', 'n')");
    std::string all;
    // No key file at all.
    ASSERT_EQ(Run({"-set-admin-right", "-UID=" + std::to_string(user)}, &all), 0) << all;
    EXPECT_NE(all.find(kPromoted), std::string::npos) << all;
    // Without the option a run that needs a key fails with "MIVO-key-filename[] is empty.", so the
    // missing name shows that the key file was never asked for.
    EXPECT_EQ(all.find("MIVO-key-filename"), std::string::npos) << all;
    EXPECT_EQ(Value("SELECT MODE FROM dbo.USERS WHERE USER_ID = " + std::to_string(user)), "nq");
    EXPECT_EQ(Value("SELECT count(*) FROM dbo.RSA_KEY"), "2");

    // Only disabled keys: a new one is stored.
    const int other = AddUser(std::string("q"), 301);
    conn->Exec("INSERT INTO dbo.RSA_KEY (PERSON_ID, RSA_KEY_ID, KEY_DISABLED) VALUES (" + PersonOf(other) +
               ", 'REVOKED', 'y')");
    const AdminKey admin = MakeAdminKey(keys, "other", "ec");
    const std::string keyFile = WriteKeyFile("other.ini", admin.keyFileText);
    ASSERT_EQ(Run({"-set-admin-right", "-UID=" + std::to_string(other), "-MIVO-key-filename=" + keyFile}, &all), 0)
        << all;
    EXPECT_NE(all.find(kPromoted), std::string::npos) << all;
    EXPECT_EQ(Value("SELECT count(*) FROM dbo.RSA_KEY WHERE PERSON_ID = " + PersonOf(other) +
                    " AND KEY_DISABLED = 'n' AND RSA_KEY_ID = '" + admin.key.keyIdHex + "'"),
              "1");
}

TEST_F(AdminTool, AFailedPromotionChangesNothing)
{
    const int user = AddUser(std::string("ab"), 400);
    const std::string uid = std::to_string(user);
    std::string all;

    // The scratch database holds a single user here, so an id a thousand higher belongs to nobody.
    ASSERT_EQ(Run({"-set-admin-right", "-UID=" + std::to_string(user + 1000)}, &all), 0) << all;
    EXPECT_NE(all.find("ERROR: user with uid = " + std::to_string(user + 1000) + ", is absent in the database"),
              std::string::npos)
        << all;

    // The mode would change, but the key file is missing.
    ASSERT_EQ(Run({"-set-admin-right", "-UID=" + uid, "-MIVO-key-filename=missing.ini"}, &all), 0) << all;
    EXPECT_NE(all.find("ERROR: MIVO-key-filename[missing.ini] is empty."), std::string::npos) << all;
    EXPECT_EQ(Value("SELECT MODE FROM dbo.USERS WHERE USER_ID = " + uid), "ab");

    // The key id is another person's already: dbo.RSA_INS is refused after
    // the mode was written in the same transaction.
    const int other = AddUser(std::string("n"), 401);
    const AdminKey admin = MakeAdminKey(keys, "taken", "ed25519");
    // The other person's key is stored as disabled: the key id has to be unique among all rows,
    // not just the active ones.
    conn->Exec("INSERT INTO dbo.RSA_KEY (PERSON_ID, RSA_KEY_ID, KEY_DISABLED) VALUES (" + PersonOf(other) + ", '" +
               admin.key.keyIdHex + "', 'y')");
    const std::string keyFile = WriteKeyFile("taken.ini", admin.keyFileText);
    ASSERT_EQ(Run({"-set-admin-right", "-UID=" + uid, "-MIVO-key-filename=" + keyFile}, &all), 0) << all;
    EXPECT_NE(all.find("ERROR: [[1] <23505> ERROR: duplicate key value violates unique constraint \"rsa_key_key_id\""),
              std::string::npos)
        << all;
    EXPECT_EQ(all.find(kPromoted), std::string::npos) << all;
    // The run had "abq" to write. Still finding "ab" shows that the change of the mode was undone
    // together with the refused key.
    EXPECT_EQ(Value("SELECT MODE FROM dbo.USERS WHERE USER_ID = " + uid), "ab");
    EXPECT_EQ(Value("SELECT count(*) FROM dbo.RSA_KEY WHERE PERSON_ID = " + PersonOf(user)), "0");

    // A mode that has no room for the letter is refused by the database.
    conn->Exec("UPDATE dbo.USERS SET MODE = 'abcdefghijklmnoprstuvwxyz01234' WHERE USER_ID = " + uid);
    // The mode now has 30 characters: 25 letters without "q" and five digits. The added letter
    // makes 31, which the column refuses. The key file is still the one with the taken id, so
    // seeing 22001 and not 23505 also shows that the mode is written before the key.
    ASSERT_EQ(Run({"-set-admin-right", "-UID=" + uid, "-MIVO-key-filename=" + keyFile}, &all), 0) << all;
    EXPECT_NE(all.find("ERROR: [[1] <22001> ERROR: value too long"), std::string::npos) << all;
    EXPECT_EQ(Value("SELECT MODE FROM dbo.USERS WHERE USER_ID = " + uid), "abcdefghijklmnoprstuvwxyz01234");
}

TEST_F(AdminTool, KeyFileValuesAreStoredAsTheirColumnsHoldThem)
{
    std::string longKey;
    for (int i = 0; i < 3000; ++i)
        longKey.push_back("0123456789abcdef"[i % 16]);
    const int user = AddUser(std::string("n"), 500);
    // Every value is one that its column cannot hold or that is unusual, and the second section
    // carries another KEYID to show that sections after the first are not read.
    const std::string keyFile = WriteKeyFile(
        "odd.ini", "; first section only, whatever its name\n[Whatever]\nKEYID=key-0123456789abXYZW\nSECRET=2\n"
                   "BITS=70000\nTIME=0\nKEY=" +
                       longKey + "\n[Second]\nKEYID=IGNORED\n");
    std::string all;
    ASSERT_EQ(Run({"-set-admin-right", "-UID=" + std::to_string(user), "-MIVO-key-filename=" + keyFile}, &all), 0)
        << all;
    EXPECT_NE(all.find(kPromoted), std::string::npos) << all;
    const auto key = Query("SELECT RSA_KEY_ID, KEY_SECRET, KEY_BITS, to_char(KEY_TIME, 'YYYY-MM-DD HH24:MI:SS'), "
                           "RSA_KEY FROM dbo.RSA_KEY");
    ASSERT_EQ(key.size(), 1u);
    // Not all hexadecimal: kept as written, cut to 16 characters.
    EXPECT_EQ(key[0][0], "key-0123456789ab");
    // SECRET=2 counts as set, although it is not 1.
    EXPECT_EQ(key[0][1], "y");
    // The number of bits keeps its low 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(key[0][2], "4464");
    EXPECT_EQ(key[0][3], "1970-01-01 00:00:00");
    // Eight parts of 255 characters make 2040; the other 960 of the 3000 are dropped without an
    // error.
    EXPECT_EQ(key[0][4], longKey.substr(0, 2040));
}

// ------------------------------------------------------------ instance and settings

TEST_F(AdminTool, InstanceChoiceAndMissingModeFlag)
{
    // Two entries leave the tool without a default, so -instance becomes necessary. Both lead to
    // the same file, so the successful run at the end depends on the name being found and on
    // nothing else.
    folder.Write("hestor.ini", "[Files]\nlogs=hestor.log\nerrors=hestor.err\n"
                               "[Instances]\n7001=instance.ini\nMain=instance.ini\n");
    const AdminKey admin = MakeAdminKey(keys, "inst", "ed25519");
    const std::string key = "-MIVO-key-filename=" + WriteKeyFile("inst.ini", admin.keyFileText);
    const struct
    {
        std::vector<std::string> args;
        std::string message; // empty: the tool writes nothing
    } cases[] = {
        {{"-set-admin-right", key}, "ERROR: the Instance parameter has not been set."},
        {{"-set-admin-right", "-instance=", key}, "ERROR: the Instance parameter has not been set."},
        {{"-set-admin-right", "-instance=7002", key}, "ERROR: the Instance parameter[7002] not find."},
        {{"-set-admin-right", "-instance=main", key}, "ERROR: the Instance parameter[main] not find."},
        // The option selects the tool, but without the mode flag it does nothing.
        {{"-instance=7001", key}, ""},
        {{"-UID=5", "-instance=7001"}, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::string all;
        ASSERT_EQ(Run(c.args, &all), 0) << all;
        if (c.message.empty())
            EXPECT_EQ(all.find("ERROR"), std::string::npos) << all;
        else
            EXPECT_NE(all.find(c.message), std::string::npos) << all;
        EXPECT_EQ(all.find(kCreated), std::string::npos) << all;
        EXPECT_EQ(Counts(), "0/0/0/0");
    }

    // A later argument replaces an earlier one; the name is compared exactly.
    std::string all;
    // Had the first value been kept, the run would have ended with "parameter[7002] not find".
    // "Main" works here while "main" was refused above, so letter case matters in the value though
    // not in the option's name.
    ASSERT_EQ(Run({"-set-admin-right", "-instance=7002", "-instance=Main", key}, &all), 0) << all;
    EXPECT_NE(all.find(kCreated), std::string::npos) << all;
}

TEST_F(AdminTool, DatabaseSettingsAndPasswordStore)
{
    const AdminKey admin = MakeAdminKey(keys, "settings", "ed25519");
    const std::string key = "-MIVO-key-filename=" + WriteKeyFile("s.ini", admin.keyFileText);
    std::string all;

    // No database name.
    folder.Write("instance.ini", "[DB]\nServer=127.0.0.1\nUser=x\n");
    ASSERT_EQ(Run({"-set-admin-right", key}, &all), 0) << all;
    EXPECT_NE(all.find("ERROR: Empty parameter [Base] in section [DB]"), std::string::npos) << all;

    // No login name: the connector refuses to connect.
    {
        std::string text = DbSection();
        // Renaming the setting hides the login name and leaves the rest of the section valid. The
        // six characters replaced include the line break, which ties the match to the start of a
        // line.
        text.replace(text.find("\nUser="), 6, "\nUnused=");
        folder.Write("instance.ini", text);
    }
    ASSERT_EQ(Run({"-set-admin-right", key}, &all), 0) << all;
    EXPECT_NE(all.find("No username to connect to the database"), std::string::npos) << all;

    // The store cannot be read: its failure is named, the password never.
    WriteInstance("instance.ini");
    // A store that fails is not the same as a store without the entry: a failure ends the run, and
    // only a missing entry leads to the prompt.
    ASSERT_EQ(Run({"-set-admin-right", key}, &all, false), 0) << all;
    EXPECT_NE(all.find("PasswordsStorage error ["), std::string::npos) << all;
    EXPECT_EQ(all.find("Enter database password:"), std::string::npos) << all;

    // So is a failure of the key password's lookup.
    WriteInstance("instance.ini", "CertPKeyFileName=client.key\n");
    ::chmod((folder.Path() + "/kevra.entries").c_str(), 0644);
    // Others may read the entries file during this run, which makes the store fail. The mode is
    // put back afterwards because the last part uses the same file and has to fail for its
    // AuthMode alone.
    ASSERT_EQ(Run({"-set-admin-right", key}, &all), 0) << all;
    EXPECT_NE(all.find("PasswordsStorage error ["), std::string::npos) << all;
    ::chmod((folder.Path() + "/kevra.entries").c_str(), 0600);

    // "Login" is not "login": no password is looked up or asked, and the
    // connection without one is refused.
    std::string text = DbSection();
    text.replace(text.find("AuthMode=login"), 14, "AuthMode=Login");
    folder.Write("instance.ini", text);
    ASSERT_EQ(Run({"-set-admin-right", key}, &all), 0) << all;
    EXPECT_EQ(all.find("Enter database password:"), std::string::npos) << all;
    EXPECT_EQ(all.find(kCreated), std::string::npos) << all;
    EXPECT_EQ(Counts(), "0/0/0/0");
    EXPECT_EQ(all.find(db->Info().password), std::string::npos) << "a password reached the log";
}

TEST_F(AdminTool, APasswordTheStoreLacksIsAskedForWithoutEcho)
{
    // The store can be read but has no entry for "hestor", which is the case that leads to the
    // prompt.
    WriteEntries("other\tDB.Password\t*\tnot-this-one\n");
    const AdminKey admin = MakeAdminKey(keys, "typed", "ed25519");
    const std::string key = "-MIVO-key-filename=" + WriteKeyFile("t.ini", admin.keyFileText);

    // Standard input of the tool: what the administrator types. The word
    // ends at the first blank.
    const auto runTyping = [&](const std::string& typed, std::string& all)
    {
        std::filesystem::remove(folder.Path() + "/hestor.log");
        folder.Write("typed.txt", typed);
        // The close-on-exec flag stays with this descriptor; the copy that dup2 places on standard
        // input does not carry it, so the tool inherits that one.
        const int input = ::open((folder.Path() + "/typed.txt").c_str(), O_RDONLY | O_CLOEXEC);
        // Keeps the test program's own standard input so that it can be put back as soon as the
        // tool has been started.
        const int saved = ::dup(STDIN_FILENO);
        ::dup2(input, STDIN_FILENO);
        ServerProcess::Options options;
        options.args = {"-set-admin-right", key};
        options.env = Environment();
        // Must be constructed while standard input is replaced, because a child process takes over
        // its parent's descriptors as they are when it starts.
        ServerProcess process(folder, options);
        ::dup2(saved, STDIN_FILENO);
        ::close(saved);
        ::close(input);
        const int code = process.WaitExit();
        all = process.AllText();
        return std::make_pair(code, process.Console());
    };

    std::string all;
    auto [code, console] = runTyping("wrong-password\n", all);
    EXPECT_EQ(code, 0);
    // Compared as a whole and not searched: the console may show the prompt and its line break,
    // but nothing of what was typed.
    EXPECT_EQ(console, "Enter database password:\n");
    EXPECT_EQ(all.find(kCreated), std::string::npos) << all;
    EXPECT_EQ(Counts(), "0/0/0/0");

    std::tie(code, console) = runTyping(db->Info().password + " and more words\n", all);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(console, "Enter database password:\n");
    EXPECT_NE(all.find(kCreated), std::string::npos) << all;
    EXPECT_EQ(all.find(db->Info().password), std::string::npos) << "the typed password reached the log";
    EXPECT_EQ(Counts(), "1/1/1/1");
}

// ------------------------------------------------------------ helpers in-process

TEST(AdminToolHelpers, ArgumentsAreReadFromAnyPosition)
{
    // The leading character may be anything, as "xset-admin-right" shows, but it must be there:
    // "set-admin-right" is not recognised. Letters after the flag's name do no harm, as in
    // "/SET-ADMIN-RIGHTS". One character after an option's name is skipped whatever it is, so
    // "-UIDX9" gives 9, and a number too large for an int ends at 2147483647.
    const struct
    {
        std::vector<std::string> args;
        bool flag;
        std::string instance;
        int userId;
        std::string keyFile;
    } cases[] = {
        {{"-set-admin-right"}, true, "", 0, ""},
        {{"/SET-ADMIN-RIGHTS"}, true, "", 0, ""},
        {{"-UID=7", "xset-admin-right"}, true, "", 7, ""},
        {{"-instance=7001", "-uid:42", "/mivo-key-filename=k.ini"}, false, "7001", 42, "k.ini"},
        {{"-instance", "-instance=", "-UID", "-UID=", "-MIVO-key-filename="}, false, "", 0, ""},
        {{"-instance=a", "-instance=b", "-UID=3", "-UID=-4"}, false, "b", -4, ""},
        {{"-instance=a", "-instance="}, false, "a", 0, ""}, // an empty value replaces nothing
        {{"-UID=12abc"}, false, "", 12, ""},
        {{"-UID=99999999999"}, false, "", 2147483647, ""},
        {{"-UIDX9"}, false, "", 9, ""},
        {{"-MIVO-key-filename=/a b/c=d"}, false, "", 0, "/a b/c=d"},
        {{"", "-", "set-admin-right"}, false, "", 0, ""},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> storage{"/opt/hestor/hestor"};
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        // The pointers lead into storage, which therefore must not change once they are taken.
        // Unlike the argv of main, this one has no null pointer at its end, so ReadArguments has
        // to go by the count.
        std::vector<char*> argv;
        for (auto& arg : storage)
            argv.push_back(arg.data());
        const admintool::Arguments a = admintool::ReadArguments(static_cast<int>(argv.size()), argv.data());
        SCOPED_TRACE(storage[1]);
        EXPECT_EQ(a.setAdminRight, c.flag);
        EXPECT_EQ(a.instance, c.instance);
        EXPECT_EQ(a.userId, c.userId);
        EXPECT_EQ(a.keyFile, c.keyFile);
    }
}

TEST(AdminToolHelpers, DatesTrimAndModeLetters)
{
    // Fifty years are 500000 in a YYYYMMDD number: 20240305 becomes 20740305. A leap year is
    // divisible by four and the year fifty later never is, so 29 February always has to move to
    // the 28th, while the 28th stays where it is.
    EXPECT_EQ(admintool::FiftyYearsAfter(20240305), 20740305u);
    EXPECT_EQ(admintool::FiftyYearsAfter(20241231), 20741231u);
    // Fifty years after a leap day there is no leap day.
    EXPECT_EQ(admintool::FiftyYearsAfter(20240229), 20740228u);
    EXPECT_EQ(admintool::FiftyYearsAfter(20000229), 20500228u);
    EXPECT_EQ(admintool::FiftyYearsAfter(20240228), 20740228u);

    SQL_TIMESTAMP_STRUCT stamp{};
    admintool::DateToDBTimeStamp(20740228, stamp);
    EXPECT_EQ(stamp.year, 2074);
    EXPECT_EQ(stamp.month, 2);
    EXPECT_EQ(stamp.day, 28);
    // The three fields are unsigned, so their sum is zero only if each of them is.
    EXPECT_EQ(stamp.hour + stamp.minute + stamp.second, 0);

    // The side chooses the end: 0 trims both, 1 the end of the text and -1 its start. Blanks
    // inside the text stay, and a text of blanks becomes empty with 0 and with 1.
    const struct
    {
        const char* text;
        int side;
        const char* trimmed;
    } trims[] = {{"  ab  ", 0, "ab"}, {"  ab  ", 1, "  ab"}, {"  ab  ", -1, "ab  "}, {"    ", 0, ""},
                 {"    ", 1, ""},     {"", 0, ""},           {"a b", 0, "a b"}};
    for (const auto& t : trims)
    {
        std::string text = t.text;
        admintool::trim(text, ' ', t.side);
        EXPECT_EQ(text, t.trimmed) << "[" << t.text << "] " << t.side;
    }

    // The answer says whether the mode has to be written. "bqa" and "Zq" hold the letter already
    // and stay unsorted; "zA" becomes "Aqz" because the sort goes by character code, with capitals
    // before small letters.
    const struct
    {
        const char* mode;
        bool changed;
        const char* result;
    } modes[] = {{"za", true, "aqz"},   {"", true, "q"},     {"q", false, "q"},
                 {"bqa", false, "bqa"}, {"Zq", false, "Zq"}, {"zA", true, "Aqz"}};
    for (const auto& m : modes)
    {
        std::string mode = m.mode;
        EXPECT_EQ(admintool::AddAdministratorLetter(mode), m.changed) << m.mode;
        EXPECT_EQ(mode, m.result) << m.mode;
    }
}

TEST(AdminToolHelpers, KeyTextIsLaidOutInEightParts)
{
    crypto_test::TempDir dir("admintool-keyfile");
    // The lengths lie around the limits: 255 just fills the first part, 256 puts one character
    // into the second, 2040 fills all eight and 3000 is cut to that.
    const struct
    {
        std::size_t length;
        std::vector<std::size_t> parts; // lengths of the eight parts
    } cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {255, {255, 0, 0, 0, 0, 0, 0, 0}},
        {256, {255, 1, 0, 0, 0, 0, 0, 0}},
        {2040, {255, 255, 255, 255, 255, 255, 255, 255}},
        {3000, {255, 255, 255, 255, 255, 255, 255, 255}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.length);
        std::string key;
        // The alphabet repeats every 26 characters and a part has 255, so no two of the eight
        // parts start with the same letter and parts in the wrong order would show in joined.
        for (std::size_t i = 0; i < c.length; ++i)
            key.push_back(static_cast<char>('A' + i % 26));
        // For length 0 the KEY line is left out, but the section has to stay: without one
        // ReadKeyFile answers false.
        dir.Write("k.ini", c.length == 0 ? "[K]\nKEYID=1\n" : "[K]\nKEY=" + key + "\n");
        admintool::CRSA_INSAccessor record;
        ASSERT_TRUE(admintool::ReadKeyFile(dir.File("k.ini"), record));
        std::string joined;
        for (std::size_t part = 0; part < 8; ++part)
        {
            // The part is read up to its closing zero, so a full part of 255 characters must still
            // have one; otherwise the text would run on and the length would differ.
            EXPECT_EQ(std::string(record.RSA_KEY[part]).size(), c.parts[part]) << part;
            joined += record.RSA_KEY[part];
        }
        EXPECT_EQ(joined, key.substr(0, 2040));
        EXPECT_STREQ(record.KEY_DISABLED, "n");
        EXPECT_STREQ(record.KEY_SECRET, "n");
        // The file says nothing about this date, so ReadKeyFile has to set it by itself.
        EXPECT_NE(record.ASSIGN_DATE.year, 0);
    }

    // A hexadecimal key id is kept in upper case, as the handshake asks for it.
    dir.Write("k.ini", "[K]\nKEYID=00a1b2c3d4e5f607\nBITS=65535\nSECRET=1\n");
    admintool::CRSA_INSAccessor record;
    ASSERT_TRUE(admintool::ReadKeyFile(dir.File("k.ini"), record));
    EXPECT_STREQ(record.RSA_KEY_ID, "00A1B2C3D4E5F607");
    // The cast makes the check hold whether the field is signed or not: as a signed 16-bit number,
    // 65535 would read as -1.
    EXPECT_EQ(static_cast<unsigned short>(record.KEY_BITS), 65535);
    EXPECT_STREQ(record.KEY_SECRET, "y");

    // No section: nothing is taken.
    dir.Write("empty.ini", "KEYID=1\n");
    EXPECT_FALSE(admintool::ReadKeyFile(dir.File("empty.ini"), record));
    // A file that does not exist is answered like one without a section, in line with the tool's
    // message that a missing key file "is empty".
    EXPECT_FALSE(admintool::ReadKeyFile(dir.File("none.ini"), record));
}
