// The rights-import file reader and the batches cut from what it read, on
// real files, with the catalogs' answers from a small table: the entries
// kept, every refusal's message, the batch size and the requests' layout.
#include "rights/RightsImport.h"
#include "tests/KorrinTestSupport.h"
#include "tests/RefCatTestSupport.h"
#include "tests/RightsImportTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace korrin::rightsimport;
using rightsimport_test::ManyCodes;
using rightsimport_test::TableLookups;

namespace
{
// Each test gets a folder of its own kind on disk, made before it and removed with its content
// after it. The default name import.txt is shared by the readings of one test, so a later reading
// overwrites the earlier file. m_lookups lives for the whole test: its switches and its list of
// loaded users carry over from one reading to the next.
class RightsImportFile : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_folder);
        KorrinModelTest::TearDown();
    }

    std::string Write(const std::string& text, const std::string& name = "import.txt")
    {
        const std::string path = (m_folder / name).string();
        // Binary mode keeps the bytes as the test gives them, so CR LF, NUL and byte order marks
        // reach the reader unchanged. The stream is a temporary that closes at the end of this
        // statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Reads the text; answers the error text, "" when the reading passed.
    std::string Read(const std::string& text, ImportKind kind = ImportKind::ClientCodes)
    {
        // Emptied first, so the lists and totalCount that a test checks come from this reading
        // alone. The lookups are not reset here.
        m_data.Clear();
        ImportError error;
        const bool read = ReadImportFile(kind, Write(text), m_lookups, m_data, error);
        // The two ways of reporting a result must agree: a reading that passes leaves the error
        // text empty, and one that fails has to give a text. Because of this check the callers
        // need to compare only the text.
        EXPECT_EQ(read, error.text.empty()) << error.text;
        return error.text;
    }

    // A file's text and the message its reading ends with ("" when it
    // passes), <path> standing for the file's path.
    struct MessageCase
    {
        const char* name;
        std::string text;
        std::string message;
    };
    // Taking the array by reference lets the compiler deduce its length, so a case can be added
    // without touching a count. A case without the placeholder is compared as it stands; otherwise
    // its first occurrence, six characters long, gives way to the real path.
    template <std::size_t N>
    void ExpectMessages(const MessageCase (&cases)[N])
    {
        // Must be the same name as the default of Write, since Read uses that default and the
        // messages quote the path they were given.
        const std::string path = (m_folder / "import.txt").string();
        for (const MessageCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            std::string expected = c.message;
            const std::size_t at = expected.find("<path>");
            if (at != std::string::npos)
                expected.replace(at, 6, path);
            EXPECT_EQ(Read(c.text), expected);
        }
    }

    std::filesystem::path m_folder = korrin_test::TestFolder("rights-import");
    TableLookups m_lookups;
    ImportData m_data;
};

// Copies the codes in the order the entry holds them, which is sorted and not the order of the
// file. "NA2,NA1" is therefore expected as NA1, NA2.
std::vector<std::string> Codes(const ImportEntry& entry)
{
    return {entry.codes.begin(), entry.codes.end()};
}

} // namespace

TEST_F(RightsImportFile, ARecordKeepsItsCodesOnceWithoutEmptyOnes)
{
    // The list splits into A1, A2, an empty piece and A1 again. The empty piece is dropped and the
    // second A1 falls together with the first, so totalCount is 2: it counts the codes kept, not
    // the pieces read.
    ASSERT_EQ(Read("[add]\n12345_CLS1=A1, A2,,A1\n"), "");
    ASSERT_EQ(m_data.addList.size(), 1u);
    const ImportEntry& entry = *m_data.addList.begin();
    EXPECT_EQ(entry.userId, 12345);
    EXPECT_EQ(entry.classId, 7);
    EXPECT_EQ(Codes(entry), (std::vector<std::string>{"A1", "A2"}));
    EXPECT_EQ(m_data.totalCount, 2);
    EXPECT_EQ(m_data.batchLimit, 1000);
    // The class code was turned into the identifier 7 by the table, and the user was asked for
    // once.
    EXPECT_EQ(m_lookups.loaded, (std::vector<int>{12345}));
}

TEST_F(RightsImportFile, SectionsRecordsAndKeysAsTheFileGivesThem)
{
    // Sections in any case, CR LF line ends, comments, lines without "=",
    // a second record of the same user and class (only the first counts),
    // a repeated header that reads its first section again, a header with
    // blanks inside the brackets and an unknown section (both skipped), a
    // last line without a line end.
    const std::string text = "; a comment\r\n"
                             "[Remove]\r\n"
                             "  5 = \tR1 ,R2\r\n"
                             "not a record\r\n"
                             "; 6=X\r\n"
                             "[ add ]\r\n"
                             "7_CLS1=IGNORED\r\n"
                             "[UPDATE]\r\n"
                             "8_K2=U1\r\n"
                             "8_K2=U2,U3\r\n"
                             "8_CLS1=U4\r\n"
                             "[other]\r\n"
                             "9_CLS1=O1\r\n"
                             "[remove]\r\n"
                             "10=LATE\r\n"
                             "[GENERAL]\r\n"
                             "AUTOADDVIEWNEWS=1\r\n"
                             "[ADD]\r\n"
                             "11_CLS1=\x01"
                             "A1\x7f";
    ASSERT_EQ(Read(text), "");

    ASSERT_EQ(m_data.removeList.size(), 1u) << "the repeated header reads the first section again";
    EXPECT_EQ(m_data.removeList.begin()->userId, 5);
    // A classId of -1 means that the record named no class.
    EXPECT_EQ(m_data.removeList.begin()->classId, -1);
    EXPECT_EQ(Codes(*m_data.removeList.begin()), (std::vector<std::string>{"R1", "R2"}));

    ASSERT_EQ(m_data.updateList.size(), 2u);
    // Entries are ordered by user and then by class, not by their place in the file: 8_K2 stands
    // first in the text, but its class 8 comes after class 7 of 8_CLS1.
    auto update = m_data.updateList.begin();
    EXPECT_EQ(update->classId, 7);
    EXPECT_EQ(Codes(*update), (std::vector<std::string>{"U4"}));
    ++update;
    EXPECT_EQ(update->classId, 8);
    EXPECT_EQ(Codes(*update), (std::vector<std::string>{"U1"})) << "the first record of a pair only";

    // Only user 11 arrives, because "[ ADD ]" in any case is not taken for the ADD header and its
    // record for user 7 is passed over. The control characters around A1 are stripped, so the
    // stored code has two characters.
    ASSERT_EQ(m_data.addList.size(), 1u);
    EXPECT_EQ(m_data.addList.begin()->userId, 11);
    EXPECT_EQ(Codes(*m_data.addList.begin()), (std::vector<std::string>{"A1"}));
    EXPECT_TRUE(m_data.generalOptions.empty()) << "the client codes do not read GENERAL";
    // R1, R2, U4, U1, A1: the second remove section and the skipped
    // record count nothing.
    EXPECT_EQ(m_data.totalCount, 5);
}

TEST_F(RightsImportFile, EachFaultStopsTheReadingWithItsMessage)
{
    // The record key is read as user, underscore, class, and each part has its own message:
    // "_CLS1" lacks the user, "1" lacks the class that ADD demands. Sections without a usable
    // record end with the same message as a file that has no action section at all. In the last
    // case two good records do not keep the third from failing the whole reading.
    const MessageCase cases[] = {
        {"code of 13 characters", "[ADD]\n1_CLS1=ABCDEFGHIJKLM\n",
         "Value \"ABCDEFGHIJKLM\" of parameter \"Client code\" is incorrect."},
        {"code with a space", "[ADD]\n1_CLS1=OK,A B\n", "Value \"A B\" of parameter \"Client code\" is incorrect."},
        {"class code of 13 characters", "[UPDATE]\n1_ABCDEFGHIJKLM=A\n",
         "Value \"ABCDEFGHIJKLM\" of parameter \"Class code\" is incorrect."},
        {"no class in ADD", "[ADD]\n1=A\n", "Value \"\" of parameter \"Class code\" is incorrect."},
        {"unknown class", "[ADD]\n1_NOPE=A\n", "Security class with code \"NOPE\" not found."},
        {"unknown user", "[REMOVE]\n99=A\n", "User with UID 99 not found."},
        {"no user id", "[REMOVE]\n_CLS1=A\n", "Value \"\" of parameter \"User identifier\" is incorrect."},
        {"no action section", "[GENERAL]\nX=1\n[other]\n1_CLS1=A\n", "File \"<path>\" not contain import sections"},
        {"empty action sections", "[ADD]\n[REMOVE]\n; nothing\n", "File \"<path>\" not contain import sections"},
        {"a fault after good records", "[ADD]\n1_CLS1=A\n2_CLS1=B\n3_CLS1=C D\n",
         "Value \"C D\" of parameter \"Client code\" is incorrect."},
    };
    ExpectMessages(cases);
}

// Files a person may hand the import by mistake or damaged: each refused
// with its message, or read whole; never a part of one.
TEST_F(RightsImportFile, BadFilesAreRefusedWholeOrReadWhole)
{
    // 1 << 20 is 1048576 characters. The expected message quotes the value in full, so this also
    // shows that neither the line nor the message is cut.
    const std::string megabyte(1 << 20, 'A');
    const MessageCase cases[] = {
        {"empty", "", "File \"<path>\" not contain import sections"},
        {"cut inside the first header", "[AD", "File \"<path>\" not contain import sections"},
        {"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0[ADD]\n1_CLS1=A\n", 20),
         "File \"<path>\" holds a NUL character in line 1. Nothing of it was used."},
        {"a NUL inside a code", std::string("[ADD]\n12345_CLS1=B52\0A1, B52A2\n", 31),
         "File \"<path>\" holds a NUL character in line 2. Nothing of it was used."},
        {"a line of 1 MB", "[ADD]\n12345_CLS1=" + megabyte + "\n",
         "Value \"" + megabyte + "\" of parameter \"Client code\" is incorrect."},
        {"UTF-16", std::string("\xFF\xFE[\0A\0D\0D\0]\0", 12),
         "File \"<path>\" is saved in UTF-16 or UTF-32; save it as ANSI or UTF-8. Nothing of it was used."},
        {"UTF-8 with a character code page 1251 lacks", "\xEF\xBB\xBF[ADD]\n12345_CLS1=A1\n1_CLS1=\xE4\xB8\xAD\n",
         "File \"<path>\" is marked as UTF-8, but line 3 is not UTF-8 or holds a character code page 1251 lacks. "
         "Nothing of it was used."},
        {"a mark and bytes that are not UTF-8", "\xEF\xBB\xBF[ADD]\n12345_CLS1=\xC6\n",
         "File \"<path>\" is marked as UTF-8, but line 2 is not UTF-8 or holds a character code page 1251 lacks. "
         "Nothing of it was used."},
    };
    ExpectMessages(cases);

    // A UTF-8 file with its byte order mark: every section is read, and
    // its letters come in the client's code page.
    ASSERT_EQ(Read("\xEF\xBB\xBF[ADD]\n12345_CLS1=\xD0\x96" "1, A2\n[REMOVE]\n12345=R1\n"), "");
    ASSERT_EQ(m_data.addList.size(), 1u);
    // The UTF-8 pair D0 96 becomes the single byte C6 of code page 1251. Strings compare their
    // bytes as unsigned, so C6 sorts after the letter A and A2 comes first. The literal is split
    // before the 1, as the digit would otherwise be read as part of the hex escape.
    EXPECT_EQ(Codes(*m_data.addList.begin()), (std::vector<std::string>{"A2", "\xC6" "1"}));
    EXPECT_EQ(m_data.removeList.size(), 1u);
    EXPECT_EQ(m_data.totalCount, 3);
    // The same in the code page itself, without a mark.
    ASSERT_EQ(Read("[ADD]\n12345_CLS1=\xC6" "1\n"), "");
    EXPECT_EQ(Codes(*m_data.addList.begin()), (std::vector<std::string>{"\xC6" "1"}));
}

TEST_F(RightsImportFile, AUserIdWithoutClassPassesInRemoveOnly)
{
    EXPECT_EQ(Read("[REMOVE]\n12345=A1\n"), "");
    ASSERT_EQ(m_data.removeList.size(), 1u);
    EXPECT_EQ(m_data.removeList.begin()->classId, -1);
    EXPECT_EQ(Read("[ADD]\n12345=A1\n"), "Value \"\" of parameter \"Class code\" is incorrect.");
    // A removal that names its class removes from that class only.
    EXPECT_EQ(Read("[REMOVE]\n12345_CLS1=A1\n12345=A2\n"), "");
    // The same user with and without a class makes two separate entries. The one without a class
    // comes first although the file gives it last, since -1 sorts before 7.
    ASSERT_EQ(m_data.removeList.size(), 2u);
    EXPECT_EQ(m_data.removeList.begin()->classId, -1);
    EXPECT_EQ(std::next(m_data.removeList.begin())->classId, 7);
    EXPECT_EQ(Read("[REMOVE]\n12345_NOPE=A1\n"), "Security class with code \"NOPE\" not found.");
}

TEST_F(RightsImportFile, MissingFileCatalogAndUserQueryAreRefused)
{
    ImportError error;
    const std::string missing = (m_folder / "none.txt").string();
    // Called directly and not through Read, which would first write the file it reads.
    EXPECT_FALSE(ReadImportFile(ImportKind::ClientCodes, missing, m_lookups, m_data, error));
    EXPECT_EQ(error.text, "Can't open file \"" + missing + "\"");

    m_lookups.hasClasses = false;
    EXPECT_EQ(Read("[ADD]\n1_CLS1=A\n"), "Failed to get access to catalogue Security classes.");
    // Switched back on so that the next reading gets past the catalog and is stopped by the user
    // query alone.
    m_lookups.hasClasses = true;
    m_lookups.loadSucceeds = false;
    EXPECT_EQ(Read("[ADD]\n1_CLS1=A\n"), "Error fetch user info");
}

TEST_F(RightsImportFile, TheBatchGrowsBeyondTenThousandCodes)
{
    ASSERT_EQ(Read(ManyCodes(100, 100)), "");
    EXPECT_EQ(m_data.totalCount, 10000);
    EXPECT_EQ(m_data.batchLimit, 1000);
    // The threshold lies above 10000 and not at it: 100 records of 100 codes still go in batches
    // of 1000, and the one code appended here makes 10001 and raises the limit to 10000. The
    // appended line relies on the generated text ending inside its ADD section.
    ASSERT_EQ(Read(ManyCodes(100, 100) + "101_CLS1=X\n"), "");
    EXPECT_EQ(m_data.totalCount, 10001);
    EXPECT_EQ(m_data.batchLimit, 10000);
}

TEST_F(RightsImportFile, TheNewsReadTheirOptionsAndSkipOtherSections)
{
    ASSERT_EQ(Read("[add]\n600=NA1\n[general]\nAUTOADDVIEWNEWS=1\nautoaddviewnews=0\n[update]\n601=NA2\n",
                   ImportKind::NewsAgencies),
              "");
    ASSERT_EQ(m_data.addList.size(), 1u);
    EXPECT_EQ(m_data.addList.begin()->classId, -1);
    EXPECT_TRUE(m_data.updateList.empty()) << "an UPDATE of the news would never be sent";
    EXPECT_EQ(m_data.totalCount, 1);
    // Option names are matched without regard to case and the first line wins, so the later
    // "autoaddviewnews=0" neither replaces the value nor adds a second key.
    EXPECT_EQ(m_data.generalOptions, (std::map<std::string, std::string>{{"AUTOADDVIEWNEWS", "1"}}));

    EXPECT_EQ(Read("[ADD]\n600=NA1,NA9\n", ImportKind::NewsAgencies),
              "Value \"NA9\" of parameter \"Agency code\" is incorrect.");
    // With UPDATE passed over, nothing is left to import, and the file is refused. Only the first
    // six characters are compared, which leaves out the path.
    EXPECT_EQ(Read("[UPDATE]\n600=NA1\n", ImportKind::NewsAgencies).substr(0, 6), "File \"");
}

TEST(RightsImportText, CodesUserIdsAndPatterns)
{
    // Commas separate, blanks around a code and control characters go, and pieces that end up
    // empty are dropped. The order of the text is kept.
    EXPECT_EQ(SplitCodes(" A1,\tA2 ,, ,A\x01\x7f"), (std::vector<std::string>{"A1", "A2", "A"}));
    EXPECT_EQ(SplitCodes(""), std::vector<std::string>{});
    EXPECT_EQ(TrimLine(" \tkey = v \t\r\n"), "key = v");

    // Leading blanks and a sign are accepted, reading stops at the first character that is no
    // digit, and a text without digits gives 0. Values beyond the range of int stop at its ends.
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    const std::pair<const char*, int> ids[] = {{"12345", 12345},
                                               {"  -7x", -7},
                                               {"+3", 3},
                                               {"abc", 0},
                                               {"", 0},
                                               {"99999999999", 2147483647},
                                               {"-99999999999", -2147483647 - 1}};
    for (const auto& [text, id] : ids)
        EXPECT_EQ(ReadUserId(text), id) << text;

    // Placeholders take the values in turn, whichever letter they carry, and a doubled percent
    // sign gives one.
    EXPECT_EQ(FillPattern("%d of %s, 100%%", {"2", "A"}), "2 of A, 100%");
    // A long value is never cut.
    const std::string many(10000, 'x');
    EXPECT_EQ(FillPattern("[%s]", {many}).size(), many.size() + 2);
}

TEST_F(RightsImportFile, BatchesTakeEntriesUntilTheLimitIsReached)
{
    // Entries of 400 codes under the limit 1000: three entries (1200 codes)
    // go, the fourth waits; the count runs on across the lists.
    ASSERT_EQ(Read("[REMOVE]\n1=" + std::string("R") + "\n" + ManyCodes(4, 400)), "");
    ASSERT_EQ(m_data.totalCount, 1601);
    CAlert first;
    // Removals go first, so the running count is 1, 401, 801 and 1201; it passes 1000 only with
    // the third ADD entry. A batch may exceed the limit because an entry is never split. What was
    // written leaves m_data, which is how the next call knows where to go on.
    EXPECT_EQ(WriteBatch(ImportKind::ClientCodes, m_data, 0, true, first), 1201);
    EXPECT_EQ(m_data.addList.size(), 1u);
    EXPECT_TRUE(m_data.removeList.empty());
    CAlert second;
    EXPECT_EQ(WriteBatch(ImportKind::ClientCodes, m_data, 0, false, second), 400);
    EXPECT_TRUE(m_data.Empty());

    // The layout: REMOVE, UPDATE, ADD, then first.
    CAlert copy(second.get_data(), second.get_size());
    const std::string described = refcat_test::Describe(copy);
    // The two empty lists still take their places ahead of ADD. An entry is written as user,
    // class, number of codes and the codes; searching backwards from position 0 makes this a test
    // of the beginning only.
    EXPECT_EQ(described.rfind("{},{},{{1004,7,400,\"C0\"", 0), 0u) << described.substr(0, 80);
    EXPECT_EQ(described.substr(described.size() - 3), ",0s");
}

TEST_F(RightsImportFile, NewsBatchesCarryTheOptionAfterTheirLists)
{
    ASSERT_EQ(Read("[ADD]\n600=NA2,NA1\n[REMOVE]\n601=NA1\n", ImportKind::NewsAgencies), "");
    CAlert data;
    EXPECT_EQ(WriteBatch(ImportKind::NewsAgencies, m_data, 1, true, data), 3);
    CAlert copy(data.get_data(), data.get_size());
    // News entries carry no class, and there is no list for UPDATE. Removals stand first although
    // the file names ADD first, the option value 1 follows the lists, and the flag for the first
    // batch closes the data.
    EXPECT_EQ(refcat_test::Describe(copy), "{{601,1,\"NA1\"}},{{600,2,\"NA1\",\"NA2\"}},{1},1s");
}

TEST(RightsImportRequest, ParametersAndReplies)
{
    CAlert data;
    data << 5;
    CAlert params = MakeImportParams("CLIENT_CODES", data, true, false);
    CAlert written(params.get_data(), params.get_size());
    EXPECT_EQ(refcat_test::Describe(written), "{TABLENAME:\"IMPORT\"},{COMMAND:\"CLIENT_CODES\"},{DATA:{5}},"
                                              "{SESSIONOPTIONS:{{KEEPALIVE:0s},{ABORT:0s},{ISUNIQUE:1s}}}");
    // Both flags are turned round against the call above, and KEEPALIVE and ABORT change from 0 to
    // 1 with them.
    CAlert more = MakeImportParams("NEWS_AGENCIES", data, false, true);
    CAlert moreWritten(more.get_data(), more.get_size());
    EXPECT_NE(refcat_test::Describe(moreWritten).find("{KEEPALIVE:1s},{ABORT:1s}"), std::string::npos);

    CAlert result;
    // The unsigned 2 announces how many failed codes follow, and the closing flag sets reply.done.
    // The codes are kept in the order received, B before A.
    result << std::string("OK") << 3 << 1 << 2u << std::string("B") << std::string("A") << true;
    CAlert read(result.get_data(), result.get_size());
    ImportReply reply;
    ASSERT_TRUE(ReadImportReply(read, reply));
    EXPECT_FALSE(reply.busy);
    EXPECT_EQ(reply.succeeded, 3);
    EXPECT_EQ(reply.failedCodes, (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(reply.done);

    CAlert busyWritten;
    // A busy reply ends after its text. It still counts as readable, so the caller has to look at
    // busy before using the numbers.
    busyWritten << std::string("Database is busy");
    CAlert busy(busyWritten.get_data(), busyWritten.get_size());
    ImportReply busyReply;
    ASSERT_TRUE(ReadImportReply(busy, busyReply));
    EXPECT_TRUE(busyReply.busy);

    CAlert brokenWritten;
    // A text where the number of successes belongs makes the reply unreadable, just as an alert
    // without any content does below.
    brokenWritten << std::string("OK") << std::string("not a number");
    CAlert broken(brokenWritten.get_data(), brokenWritten.get_size());
    ImportReply none;
    EXPECT_FALSE(ReadImportReply(broken, none));
    CAlert empty;
    EXPECT_FALSE(ReadImportReply(empty, none));
}
