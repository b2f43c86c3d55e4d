// The password store, loaded by path and driven through its two calls the
// way the settings' password lookup drives it.
#include "kevra/kevra.h"
#include "platform_test/PlatformTest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <barrier>
#include <cstring>
#include <functional>
#include <thread>

namespace
{

using platform_test::Contains;
using platform_test::ElfFacts;
using platform_test::Library;
using platform_test::OutputCapture;
using platform_test::ReadElfFacts;
using platform_test::ScopedEnv;
using platform_test::TempDir;

constexpr const char* kLibrary = KEVRA_LIBRARY_PATH;

struct Calls
{
    kevra_fn_4 lookUp;
    kevra_fn_1 lastError;
};

Calls Bind(const Library& library)
{
    return {library.Get<kevra_fn_4>("fn_4"), library.Get<kevra_fn_1>("fn_1")};
}

struct LastError
{
    unsigned int code = 0;
    unsigned int extended = 0;
    std::string text;
};

LastError ReadLastError(const Calls& calls)
{
    LastError error;
    char text[KEVRA_ERROR_TEXT_SIZE];
    std::memset(text, 'x', sizeof text);
    error.code = calls.lastError(&error.extended, text, sizeof text);
    error.text = text;
    return error;
}

// One fn_4 call with the caller's 1,024-byte buffer.
struct Answer
{
    int result = 0;
    std::string password;
};

Answer Ask(const Calls& calls, const char* application, const char* entry, const char* settingsFile,
           const char* section = "DB", const char* key = "Password")
{
    char buffer[KEVRA_PASSWORD_BUFFER_SIZE] = {};
    unsigned int size = sizeof buffer;
    Answer answer;
    answer.result = calls.lookUp(application, entry, settingsFile, section, key, buffer, &size);
    if (answer.result == KEVRA_ANSWER_FOR_FILE || answer.result == KEVRA_ANSWER_ANY_FILE)
    {
        answer.password.assign(buffer, std::min<std::size_t>(size, sizeof buffer));
    }
    return answer;
}

// The lookup of a settings entry's password as the programs make it: first
// under the program's own name and "<section>.<key>", then under the fixed
// application key "MivoAdministrator" / "Password"; the error only after
// both went unanswered.
struct ConsumerResult
{
    bool found = false;
    std::string password;
    int calls = 0;
    LastError error;
};

ConsumerResult ConsumerLookUp(const Calls& calls, const std::string& program, const std::string& settingsFile,
                              const std::string& section, const std::string& key)
{
    ConsumerResult out;
    const std::string entry = section + "." + key;
    const std::pair<std::string, std::string> attempts[] = {{program, entry}, {"MivoAdministrator", "Password"}};
    for (const auto& [application, name] : attempts)
    {
        ++out.calls;
        const Answer answer =
            Ask(calls, application.c_str(), name.c_str(), settingsFile.c_str(), section.c_str(), key.c_str());
        if (answer.result == KEVRA_ANSWER_FOR_FILE || answer.result == KEVRA_ANSWER_ANY_FILE)
        {
            out.found = true;
            out.password = answer.password;
            return out;
        }
        if (answer.result != KEVRA_NO_ANSWER)
        {
            return out;
        }
    }
    out.error = ReadLastError(calls);
    return out;
}

// A store with its entries file in a fresh folder, named by the variable.
class Store
{
public:
    explicit Store(const std::string& entries, mode_t mode = 0600)
        : folder_("kevra-test"), path_(folder_.Write("entries", Expand(entries), mode)), env_(KEVRA_ENTRIES_ENV, path_)
    {
    }

    std::string Expand(std::string text) const
    {
        for (std::size_t at; (at = text.find("@DIR@")) != std::string::npos;)
        {
            text.replace(at, 5, folder_.Path());
        }
        return text;
    }
    const TempDir& Folder() const { return folder_; }
    const std::string& Path() const { return path_; }

private:
    TempDir folder_;
    std::string path_;
    ScopedEnv env_;
};

TEST(KevraLibrary, IsTheFileTheSystemLoadsAndExportsOnlyItsCalls)
{
    const std::string path = kLibrary;
    EXPECT_EQ(path.substr(path.rfind('/') + 1), KEVRA_LIBRARY_FILE);
    const ElfFacts facts = ReadElfFacts(path);
    EXPECT_EQ(facts.soname, KEVRA_LIBRARY_FILE);
    EXPECT_EQ(facts.exports, (std::set<std::string>{"fn_1", "fn_4"}));
}

// --- the programs' lookup sequence ------------------------------------

TEST(KevraConsumer, EntryUnderTheProgramsNameAnswersTheFirstCall)
{
    Store store("hestor\tDB.Password\t@DIR@/inst.ini\tdb-secret-1\n"
                "MivoAdministrator\tPassword\t*\tfallback-secret\n");
    store.Folder().Write("inst.ini", "[DB]\n");
    Library library(kLibrary);
    const ConsumerResult result =
        ConsumerLookUp(Bind(library), "hestor", store.Folder().File("inst.ini"), "DB", "Password");
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.password, "db-secret-1");
    EXPECT_EQ(result.calls, 1);
}

TEST(KevraConsumer, EntryOnlyUnderTheFixedKeyAnswersTheSecondCall)
{
    Store store("MivoAdministrator\tPassword\t*\tfallback-secret\n");
    Library library(kLibrary);
    const ConsumerResult result =
        ConsumerLookUp(Bind(library), "hestor", store.Folder().File("inst.ini"), "DB", "Password");
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.password, "fallback-secret");
    EXPECT_EQ(result.calls, 2);
}

TEST(KevraConsumer, NeitherStoredEndsWithCodeEight)
{
    Store store("hestor\tmail.Password\t*\tmail-secret\n");
    Library library(kLibrary);
    const ConsumerResult result =
        ConsumerLookUp(Bind(library), "hestor", store.Folder().File("inst.ini"), "DB", "Password");
    EXPECT_FALSE(result.found);
    EXPECT_EQ(result.calls, 2);
    EXPECT_EQ(result.error.code, KEVRA_ERROR_NO_ENTRY);
    EXPECT_EQ(result.error.extended, 0u);
    EXPECT_FALSE(result.error.text.empty());
    EXPECT_FALSE(Contains(result.error.text, "mail-secret"));
}

// Two instances of one program share the entry name "DB.Password"; the
// settings file tells their passwords apart.
TEST(KevraConsumer, InstancesOfOneProgramGetTheirOwnPasswords)
{
    Store store("hestor\tDB.Password\t@DIR@/one.ini\tpw-one\n"
                "hestor\tDB.Password\t@DIR@/two.ini\tpw-two\n"
                "hestor\tDB.Password\t*\tpw-any\n");
    store.Folder().Write("one.ini", "");
    store.Folder().Write("two.ini", "");
    Library library(kLibrary);
    const Calls calls = Bind(library);
    EXPECT_EQ(ConsumerLookUp(calls, "hestor", store.Folder().File("one.ini"), "DB", "Password").password, "pw-one");
    EXPECT_EQ(ConsumerLookUp(calls, "hestor", store.Folder().File("two.ini"), "DB", "Password").password, "pw-two");
    EXPECT_EQ(ConsumerLookUp(calls, "hestor", store.Folder().File("three.ini"), "DB", "Password").password, "pw-any");
}

// --- matching rules ---------------------------------------------------

struct MatchCase
{
    const char* name;
    std::string entries; // @DIR@ stands for the store's folder
    const char* application;
    const char* entry;
    const char* settingsFile; // relative to the folder; nullptr for none
    int result;
    std::string password;
};

TEST(KevraLookUp, MatchesEntriesByTheRulesOfItsFile)
{
    const MatchCase cases[] = {
        {"any settings file", "hestor\tDB.Password\t*\tpw1\n", "hestor", "DB.Password", "a.ini", KEVRA_ANSWER_ANY_FILE,
         "pw1"},
        {"bound to the settings file", "hestor\tDB.Password\t@DIR@/a.ini\tpw-bound\n", "hestor", "DB.Password", "a.ini",
         KEVRA_ANSWER_FOR_FILE, "pw-bound"},
        {"bound entry wins over an earlier general one",
         "hestor\tDB.Password\t*\tpw-any\nhestor\tDB.Password\t@DIR@/a.ini\tpw-bound\n", "hestor", "DB.Password",
         "a.ini", KEVRA_ANSWER_FOR_FILE, "pw-bound"},
        {"entry of another settings file is not used",
         "hestor\tDB.Password\t@DIR@/b.ini\tpw-b\nhestor\tDB.Password\t*\tpw-any\n", "hestor", "DB.Password", "a.ini",
         KEVRA_ANSWER_ANY_FILE, "pw-any"},
        {"names compare without regard to case", "HESTOR\tdb.password\t*\tpw\n", "hestor", "DB.Password", "a.ini",
         KEVRA_ANSWER_ANY_FILE, "pw"},
        {"settings file compared as resolved path", "hestor\tDB.Password\t@DIR@//./a.ini\tpw-bound\n", "hestor",
         "DB.Password", "link.ini", KEVRA_ANSWER_FOR_FILE, "pw-bound"},
        {"password kept byte for byte", "hestor\tDB.Password\t*\t  p#w=\tx y  \n", "hestor", "DB.Password", "a.ini",
         KEVRA_ANSWER_ANY_FILE, "  p#w=\tx y  "},
        {"CR LF line ends", "# store\r\nhestor\tDB.Password\t*\tpw-crlf\r\n", "hestor", "DB.Password", "a.ini",
         KEVRA_ANSWER_ANY_FILE, "pw-crlf"},
        {"empty password", "hestor\tDB.Password\t*\t\n", "hestor", "DB.Password", "a.ini", KEVRA_ANSWER_ANY_FILE, ""},
        {"comments, blank lines, first of two wins",
         "# comment\n\n   \n  # indented comment\nhestor\tDB.Password\t*\tfirst\n"
         "hestor\tDB.Password\t*\tsecond\n",
         "hestor", "DB.Password", "a.ini", KEVRA_ANSWER_ANY_FILE, "first"},
        {"last line without line end", "hestor\tDB.Password\t*\tno-newline", "hestor", "DB.Password", "a.ini",
         KEVRA_ANSWER_ANY_FILE, "no-newline"},
        {"eight-bit bytes in the password", "hestor\tDB.Password\t*\t\xcf\xe0\xf0\xee\xeb\xfc\n", "hestor",
         "DB.Password", "a.ini", KEVRA_ANSWER_ANY_FILE, "\xcf\xe0\xf0\xee\xeb\xfc"},
        {"spaces around the first three fields", "  hestor \t DB.Password \t * \tpw\n", "hestor", "DB.Password",
         "a.ini", KEVRA_ANSWER_ANY_FILE, "pw"},
        {"no settings file matches only general entries", "hestor\tDB.Password\t@DIR@/a.ini\tpw-bound\n", "hestor",
         "DB.Password", nullptr, KEVRA_NO_ANSWER, ""},
        {"other application", "vanmoor\tDB.Password\t*\tpw\n", "hestor", "DB.Password", "a.ini", KEVRA_NO_ANSWER, ""},
    };
    Library library(kLibrary);
    const Calls calls = Bind(library);
    for (const MatchCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Store store(c.entries);
        store.Folder().Write("a.ini", "");
        ASSERT_EQ(symlink(store.Folder().File("a.ini").c_str(), store.Folder().File("link.ini").c_str()), 0);
        const std::string settings = c.settingsFile ? store.Folder().File(c.settingsFile) : "";
        const Answer answer = Ask(calls, c.application, c.entry, c.settingsFile ? settings.c_str() : nullptr);
        EXPECT_EQ(answer.result, c.result);
        EXPECT_EQ(answer.password, c.password);
        const LastError error = ReadLastError(calls);
        EXPECT_EQ(error.code, c.result == KEVRA_NO_ANSWER ? KEVRA_ERROR_NO_ENTRY : KEVRA_OK);
    }
}

// --- failures ---------------------------------------------------------

constexpr const char* kSecret = "hunter2-very-secret";

struct FailureCase
{
    const char* name;
    // Prepares the store; answers false to skip the case on this machine.
    std::function<bool(const TempDir&)> prepare;
    unsigned int code;
    std::optional<unsigned int> extended;
};

TEST(KevraLookUp, RefusesUnusableStoresWithACodeAndAText)
{
    const std::string good = std::string("hestor\tDB.Password\t*\t") + kSecret + "\n";
    const FailureCase cases[] = {
        {"variable not set",
         [](const TempDir&)
         {
             unsetenv(KEVRA_ENTRIES_ENV);
             return true;
         },
         KEVRA_ERROR_NOT_CONFIGURED, 0u},
        {"variable empty",
         [](const TempDir&)
         {
             setenv(KEVRA_ENTRIES_ENV, "", 1);
             return true;
         },
         KEVRA_ERROR_NOT_CONFIGURED, 0u},
        {"file missing",
         [](const TempDir& d)
         {
             setenv(KEVRA_ENTRIES_ENV, d.File("missing").c_str(), 1);
             return true;
         },
         KEVRA_ERROR_CANNOT_READ, static_cast<unsigned int>(ENOENT)},
        {"readable by others",
         [&](const TempDir& d)
         {
             setenv(KEVRA_ENTRIES_ENV, d.Write("e", good, 0644).c_str(), 1);
             return true;
         },
         KEVRA_ERROR_UNSAFE_FILE, 0644u},
        {"writable by the group",
         [&](const TempDir& d)
         {
             setenv(KEVRA_ENTRIES_ENV, d.Write("e", good, 0660).c_str(), 1);
             return true;
         },
         KEVRA_ERROR_UNSAFE_FILE, 0660u},
        {"a folder",
         [](const TempDir& d)
         {
             setenv(KEVRA_ENTRIES_ENV, d.Path().c_str(), 1);
             return true;
         },
         KEVRA_ERROR_UNSAFE_FILE, std::nullopt},
        {"a FIFO does not hang the caller",
         [](const TempDir& d)
         {
             const std::string fifo = d.File("fifo");
             mkfifo(fifo.c_str(), 0600);
             setenv(KEVRA_ENTRIES_ENV, fifo.c_str(), 1);
             return true;
         },
         KEVRA_ERROR_UNSAFE_FILE, std::nullopt},
        {"owned by another user",
         [&](const TempDir& d)
         {
             const std::string path = d.Write("e", good, 0600);
             if (geteuid() != 0 || chown(path.c_str(), 12345, 12345) != 0)
             {
                 return false;
             }
             setenv(KEVRA_ENTRIES_ENV, path.c_str(), 1);
             return true;
         },
         KEVRA_ERROR_UNSAFE_FILE, 0600u},
        {"malformed line told by number only",
         [&](const TempDir& d)
         {
             const std::string text =
                 std::string("# store\nhestor\tDB.Password\t*\tok\n") + "hestor\tDB.Password " + kSecret + "\n";
             setenv(KEVRA_ENTRIES_ENV, d.Write("e", text).c_str(), 1);
             return true;
         },
         KEVRA_ERROR_MALFORMED, 3u},
        {"empty entry field",
         [&](const TempDir& d)
         {
             setenv(KEVRA_ENTRIES_ENV, d.Write("e", std::string("hestor\t \t*\t") + kSecret).c_str(), 1);
             return true;
         },
         KEVRA_ERROR_MALFORMED, 1u},
        {"file over 1 MiB",
         [](const TempDir& d)
         {
             setenv(KEVRA_ENTRIES_ENV, d.Write("e", std::string((1 << 20) + 1, '#')).c_str(), 1);
             return true;
         },
         KEVRA_ERROR_MALFORMED, 0u},
    };
    Library library(kLibrary);
    const Calls calls = Bind(library);
    ScopedEnv restore(KEVRA_ENTRIES_ENV, std::nullopt);
    for (const FailureCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir folder("kevra-test");
        if (!c.prepare(folder))
        {
            continue;
        }
        char buffer[KEVRA_PASSWORD_BUFFER_SIZE];
        std::memset(buffer, '=', sizeof buffer);
        unsigned int size = sizeof buffer;
        EXPECT_EQ(calls.lookUp("hestor", "DB.Password", "a.ini", "DB", "Password", buffer, &size), KEVRA_NO_ANSWER);
        EXPECT_EQ(size, sizeof buffer);
        EXPECT_EQ(std::string(buffer, 8), "========");
        const LastError error = ReadLastError(calls);
        EXPECT_EQ(error.code, c.code);
        if (c.extended)
        {
            EXPECT_EQ(error.extended, *c.extended);
        }
        EXPECT_FALSE(error.text.empty());
        EXPECT_FALSE(Contains(error.text, kSecret)) << error.text;
    }
}

TEST(KevraLookUp, TheModeTheStoreExpectsIsAccepted)
{
    Library library(kLibrary);
    const Calls calls = Bind(library);
    for (const mode_t mode : {0600, 0640, 0400, 0440})
    {
        SCOPED_TRACE(mode);
        Store store("hestor\tDB.Password\t*\tpw\n", mode);
        EXPECT_EQ(Ask(calls, "hestor", "DB.Password", "a.ini").password, "pw");
    }
}

TEST(KevraLookUp, PasswordMustFitTheCallersBuffer)
{
    Store store("hestor\tDB.Password\t*\t0123456789\n");
    Library library(kLibrary);
    const Calls calls = Bind(library);

    char buffer[16];
    std::memset(buffer, '=', sizeof buffer);
    unsigned int size = 9;
    EXPECT_EQ(calls.lookUp("hestor", "DB.Password", "a.ini", "DB", "Password", buffer, &size), KEVRA_NO_ANSWER);
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '='));
    const LastError error = ReadLastError(calls);
    EXPECT_EQ(error.code, KEVRA_ERROR_BUFFER_TOO_SMALL);
    EXPECT_FALSE(Contains(error.text, "0123456789"));

    // Exactly the password's length: no room for, and no write of, a zero.
    size = 10;
    EXPECT_EQ(calls.lookUp("hestor", "DB.Password", "a.ini", "DB", "Password", buffer, &size), KEVRA_ANSWER_ANY_FILE);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(std::string(buffer, sizeof buffer), "0123456789======");

    size = sizeof buffer;
    EXPECT_EQ(calls.lookUp("hestor", "DB.Password", "a.ini", "DB", "Password", buffer, &size), KEVRA_ANSWER_ANY_FILE);
    EXPECT_EQ(size, 10u);
    EXPECT_STREQ(buffer, "0123456789");
}

TEST(KevraLookUp, RefusesMissingArguments)
{
    Store store("hestor\tDB.Password\t*\tpw\n");
    Library library(kLibrary);
    const Calls calls = Bind(library);
    char buffer[32];
    unsigned int size = sizeof buffer;
    struct Case
    {
        const char* name;
        std::function<int()> call;
    } cases[] = {
        {"no application", [&] { return calls.lookUp(nullptr, "DB.Password", "a", "DB", "Password", buffer, &size); }},
        {"empty application", [&] { return calls.lookUp("", "DB.Password", "a", "DB", "Password", buffer, &size); }},
        {"no entry", [&] { return calls.lookUp("hestor", nullptr, "a", "DB", "Password", buffer, &size); }},
        {"empty entry", [&] { return calls.lookUp("hestor", "", "a", "DB", "Password", buffer, &size); }},
        {"no buffer", [&] { return calls.lookUp("hestor", "DB.Password", "a", "DB", "Password", nullptr, &size); }},
        {"no size", [&] { return calls.lookUp("hestor", "DB.Password", "a", "DB", "Password", buffer, nullptr); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), KEVRA_NO_ANSWER);
        EXPECT_EQ(ReadLastError(calls).code, KEVRA_ERROR_BAD_ARGUMENT);
    }
    // Section and key are not needed to find the entry.
    size = sizeof buffer;
    EXPECT_EQ(calls.lookUp("hestor", "DB.Password", nullptr, nullptr, nullptr, buffer, &size), KEVRA_ANSWER_ANY_FILE);
}

// --- the last error ---------------------------------------------------

TEST(KevraLastError, TextIsCutToTheBufferAndPointersMayBeNull)
{
    ScopedEnv env(KEVRA_ENTRIES_ENV, std::nullopt);
    Library library(kLibrary);
    const Calls calls = Bind(library);
    EXPECT_EQ(Ask(calls, "hestor", "DB.Password", "a.ini").result, KEVRA_NO_ANSWER);

    const std::string full = ReadLastError(calls).text;
    ASSERT_GT(full.size(), 10u);
    char small[11];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(calls.lastError(nullptr, small, sizeof small), KEVRA_ERROR_NOT_CONFIGURED);
    EXPECT_EQ(std::string(small), full.substr(0, 10));
    EXPECT_EQ(calls.lastError(nullptr, nullptr, 0), KEVRA_ERROR_NOT_CONFIGURED);
    char untouched = 'u';
    EXPECT_EQ(calls.lastError(nullptr, &untouched, 0), KEVRA_ERROR_NOT_CONFIGURED);
    EXPECT_EQ(untouched, 'u');
}

TEST(KevraLastError, EachThreadKeepsItsOwn)
{
    Store store("hestor\tDB.Password\t*\tpw\n");
    Library library(kLibrary);
    const Calls calls = Bind(library);
    std::barrier bothAsked(2);
    LastError seenByMissing;
    LastError seenByRefused;
    LastError seenByFound;
    std::thread missing(
        [&]
        {
            Ask(calls, "hestor", "mail.Password", "a.ini");
            bothAsked.arrive_and_wait();
            seenByMissing = ReadLastError(calls);
        });
    std::thread refused(
        [&]
        {
            Ask(calls, "", "DB.Password", "a.ini");
            bothAsked.arrive_and_wait();
            seenByRefused = ReadLastError(calls);
        });
    missing.join();
    refused.join();
    std::thread found(
        [&]
        {
            Ask(calls, "hestor", "DB.Password", "a.ini");
            seenByFound = ReadLastError(calls);
        });
    found.join();
    EXPECT_EQ(seenByMissing.code, KEVRA_ERROR_NO_ENTRY);
    EXPECT_EQ(seenByRefused.code, KEVRA_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(seenByFound.code, KEVRA_OK);
    EXPECT_EQ(seenByFound.text, "");
}

// --- secrets ----------------------------------------------------------

TEST(KevraSecrets, NeverReachOutputOrErrorTexts)
{
    Store store(std::string("hestor\tDB.Password\t*\t") + kSecret + "\n");
    Library library(kLibrary);
    const Calls calls = Bind(library);
    std::vector<std::string> texts;
    OutputCapture capture;
    EXPECT_EQ(Ask(calls, "hestor", "DB.Password", "a.ini").password, kSecret);
    texts.push_back(ReadLastError(calls).text);
    Ask(calls, "hestor", "Other.Password", "a.ini");
    texts.push_back(ReadLastError(calls).text);
    char tiny[4];
    unsigned int size = sizeof tiny;
    calls.lookUp("hestor", "DB.Password", "a.ini", "DB", "Password", tiny, &size);
    texts.push_back(ReadLastError(calls).text);
    store.Folder().Write("entries", std::string("hestor\tDB.Password\t") + kSecret + "\n");
    Ask(calls, "hestor", "DB.Password", "a.ini");
    texts.push_back(ReadLastError(calls).text);
    chmod(store.Path().c_str(), 0604);
    Ask(calls, "hestor", "DB.Password", "a.ini");
    texts.push_back(ReadLastError(calls).text);
    const std::string output = capture.Text();
    EXPECT_EQ(output, "");
    for (const std::string& text : texts)
    {
        EXPECT_FALSE(Contains(text, kSecret)) << text;
        EXPECT_FALSE(Contains(text, "hunter2")) << text;
    }
}

} // namespace
