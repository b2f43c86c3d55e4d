// The dealer-library module over TCP: a real hestor with the main database
// module and this module on a seeded database of its own, and client
// processes that connect through the client connection library on
// 127.0.0.1 and send requests to the target "TESSARY". Every wait is
// bounded.
#include "TessaryServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <thread>

using namespace tessarytest;

namespace
{
// This text is the fourth field of the module's refusal, after the target, the request name and
// code 2. The comparison is exact, so a changed word in the module's message fails the rights
// test.
constexpr char kNoRight[] = "Sufficient permission to perform this operation";
const std::string kLibrary = "[Zeta]\nB=2\nA=1\n[alpha]\nK=v\n";
// What the module makes of kLibrary when it stores it. Keys are put in order, so B=2, A=1 becomes
// A=1, B=2. Line ends become CRLF and an empty line closes each section. [Zeta] stays before
// [alpha] because upper case sorts first in byte order.
const std::string kNormalised = "[Zeta]\r\nA=1\r\nB=2\r\n\r\n[alpha]\r\nK=v\r\n\r\n";
const std::string kOther = "[alpha]\nK=w\n";
const std::string kOtherNormalised = "[alpha]\r\nK=w\r\n\r\n";

// GoogleTest builds a new fixture object for each test, so each one starts from the files and
// users written here. A test may therefore store over F1 or leave a hold behind without affecting
// the next.
class DealerLibraryServer : public TessaryServer
{
protected:
    // The database rows and the files are written before StartServer, which comes last because its
    // options name the sub-broker file and mivo.ini.
    DealerLibraryServer() : TessaryServer("tessary")
    {
        // 501 an administrator and 502 a user, both editing libraries; 503
        // reads them; 504 of a sub-broker; 505 without the library right.
        const struct
        {
            int id;
            const char* mode;
            const char* login;
            // 0 stands for no role: the loop below then inserts no USER_ROLES row, so user 504
            // gets no permission through a role and is known only by the sub-broker file.
            int role;
        } users[] = {{501, "q", "editor", 3001},
                     {502, "", "second", 3001},
                     {503, "", "reader", 3002},
                     {504, "", "broker", 0},
                     {505, "", "plain", 3003}};
        database.Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (3001, 'editors', 0), "
                      "(3002, 'readers', 0), (3003, 'others', 0)");
        // Permission 137 decides what the tests see: value 3 lets the editors take a hold and
        // store, value 1 lets the readers only read, and role 3003 has no such row, so "plain" is
        // refused outright.
        database.Exec("INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3001, 2, 1), (3001, 137, 3), "
                      "(3002, 2, 1), (3002, 137, 1), (3003, 2, 1), (3003, 101, 1)");
        for (const auto& user : users)
        {
            AddUser(user.id, user.mode);
            AddLogin(user.id, user.login, "pw");
            if (user.role != 0)
                database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (" + std::to_string(user.role) +
                              ", " + std::to_string(user.id) + ")");
        }
        const std::string brokers = folder.Write("subbrokers.ini", "[SubBroker_1]\nBrokerUsers=504\n");
        std::filesystem::create_directories(program.File("libs"));
        program.Write("libs/f1.ini", kLibrary);
        // F1 is named with a backslash and the extension .lib, while the text lies in libs/f1.ini,
        // so a fetch of F1 also covers the mapping of the path. BIG has no file until its own test
        // writes one, and X never gets one. The entries are out of alphabetical order on purpose
        // for the list checks.
        program.Write("mivo.ini", "[dealer-library]\nF1=libs\\f1.lib\nBIG=libs/big.lib\nX=libs/none.lib\n");
        ServerSettings options;
        options.modules = {"libtessary.so"};
        options.instance = "[SubBrokers]\nSubBrokerFile=" + brokers + "\n[DealerLibraryOptions]\nMivoIni=mivo.ini\n";
        StartServer(options);
    }
};
} // namespace

// Follows one hold through its whole life. In the pair Fetch returns, 0 means the caller now holds
// the library for writing, 1 means a read-only copy, and the text is the same in both cases. Each
// step relies on who holds F1 after the step before, so the order of the calls matters.
TEST_F(DealerLibraryServer, FetchHoldCancelAndStore)
{
    auto editor = LoggedOn("editor");
    auto second = LoggedOn("second");
    ASSERT_TRUE(editor && second);

    // The odd case shows that request names are matched without regard to case. The command names
    // inside an API request are not: "DLOPENFILE" is refused as unknown in CommandsOverTheWire.
    const WireReply list = Call(*editor, "gEtDlLiSt", CAlert());
    EXPECT_EQ(list.errorFlag, 0);
    // The names come back sorted, not in the order of mivo.ini, which has F1 before BIG. X is
    // listed although its file does not exist.
    EXPECT_EQ(list.Text(), "1: text \"BIG\"\n2: text \"F1\"\n3: text \"X\"\n");

    EXPECT_EQ(Fetch(*editor, "F1"), std::make_pair(0, kLibrary)) << "the first writer holds it";
    EXPECT_EQ(Fetch(*second, "F1"), std::make_pair(1, kLibrary));
    EXPECT_EQ(Fetch(*editor, "F1"), std::make_pair(1, kLibrary)) << "the holder again: read-only";
    // Three fetches have been answered by now, but only the one that gained the hold leaves an
    // open record.
    EXPECT_EQ(AuditCount("SRV_USER_BO_DEALLIB_OPEN", "F1"), 1);

    EXPECT_EQ(Save(*second, "F1", "[Other]\nX=1\n"), 1) << "not the holder";
    // The final argument 1 asks for a cancel, and the empty text is not stored. The answer is 1
    // here as well as for the refused save above, so the flag alone does not tell them apart. The
    // next fetch does: it gets the hold and the unchanged text.
    EXPECT_EQ(Save(*editor, "F1", "", 1), 1) << "cancelled";
    EXPECT_EQ(Fetch(*second, "F1"), std::make_pair(0, kLibrary)) << "the cancel freed it";

    EXPECT_EQ(Save(*second, "F1", kLibrary), 0);
    EXPECT_EQ(program.Read("libs/f1.ini"), kNormalised);
    // f1.ini is the single entry expected in the folder. A leftover from writing the new text
    // beside the old one would make the count 2.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(program.File("libs")), std::filesystem::directory_iterator()),
        1)
        << "no temporary file stays";
    // The record must carry the id of the user who stored, 502, and the text as written to disk,
    // not the text he sent.
    EXPECT_TRUE(WaitQuery("SELECT count(*) FROM audit.AUDIT_LOG WHERE action = 'SRV_USER_BO_DEALLIB_CHANGE' AND "
                          "action_parameter2 = 'F1' AND action_parameter1 = '502' AND convert_from(blob, 'UTF8') = '" +
                              kNormalised + "'",
                          "1"));
    EXPECT_EQ(Fetch(*editor, "F1"), std::make_pair(0, kNormalised)) << "the store freed it";
}

TEST_F(DealerLibraryServer, RefusalsByRights)
{
    auto reader = LoggedOn("reader");
    auto broker = LoggedOn("broker");
    auto plain = LoggedOn("plain");
    ASSERT_TRUE(reader && broker && plain);

    // Fetch gives -1 for an error reply and then returns the reply's fields in place of a library
    // text, so the whole refusal can be compared at once.
    const std::string refusal =
        "1: text \"TESSARY\"\n2: text \"GetDLFile\"\n3: int 2\n4: text \"" + std::string(kNoRight) + "\"\n";
    EXPECT_EQ(Fetch(*broker, "F1"), std::make_pair(-1, refusal));
    EXPECT_EQ(Fetch(*plain, "F1"), std::make_pair(-1, refusal));
    // Nobody holds F1 at this point, yet the reader gets 1 and not 0: without the edit right a
    // fetch never takes the hold.
    EXPECT_EQ(Fetch(*reader, "F1"), std::make_pair(1, kLibrary)) << "reading only";
    // A missing right gives -1, an error reply, whereas a user with the right who is not the
    // holder gets 1. The file is read afterwards to show that nothing was written.
    EXPECT_EQ(Save(*reader, "F1", kLibrary), -1);
    EXPECT_EQ(program.Read("libs/f1.ini"), kLibrary);
    // X passes the rights check and is known in mivo.ini, so the failure comes from opening its
    // file. It has its own code, 255, and leaves the field for the text empty.
    EXPECT_EQ(Fetch(*reader, "X"),
              std::make_pair(-1, ErrorReply("GetDLFile", "", 255, "Can not open file dealer library for firm X")));
    // The list is no secret.
    EXPECT_EQ(Call(*broker, "GetDLList", CAlert()).errorFlag, 0);

    // The last argument of Open is 0 for writing and 1 for reading. The reader fails with the
    // first and succeeds with the second, while the sub-broker's user fails even for reading.
    EXPECT_EQ(Open(*reader, "F1", 0).result, 11) << "no edit right";
    EXPECT_EQ(Open(*broker, "F1", 1).result, 11);
    const ApiReply opened = Open(*reader, "F1", 1);
    EXPECT_EQ(opened.name, "DLOpenFile");
    EXPECT_EQ(opened.result, 0);
    TDL_DLUpdateFile update;
    update.firmCode = "F1";
    // Having the library open for reading is not enough to store it, and the code differs from the
    // 11 of a refused open.
    EXPECT_EQ(Api(*reader, "DLUpdateFile", update).result, 13);
}

TEST_F(DealerLibraryServer, CommandsOverTheWire)
{
    auto editor = LoggedOn("editor");
    auto second = LoggedOn("second");
    ASSERT_TRUE(editor && second);
    TDL_DLCloseFile close;
    close.firmCode = "F1";
    // Nothing is open yet in this session. The close answers 1002, a setter answers 12, and a name
    // that is no command answers 1, so the three cases can be told apart by the caller.
    EXPECT_EQ(Api(*editor, "DLCloseFile", close).result, 1002);
    EXPECT_EQ(Api(*editor, "SetUsePGOToGlobal", close).result, 12);
    EXPECT_EQ(Api(*editor, "SetFoo", close).result, 1);
    EXPECT_EQ(Api(*editor, "DLOPENFILE", close).result, 1);

    ASSERT_EQ(Open(*editor, "F1", 0).result, 0);
    // The second user has the edit right, so this 11 comes from the editor's hold. The same code
    // answered the missing right in RefusalsByRights.
    EXPECT_EQ(Open(*second, "F1", 0).result, 11);
    EXPECT_EQ(Fetch(*second, "F1").first, 1) << "the command layer's hold counts for whole files too";
    TDL_DLUpdateFile update;
    update.firmCode = "F1";
    // No setter has run, but the store still rewrites the file in the module's order and line
    // ends.
    const ApiReply stored = Api(*editor, "DLUpdateFile", update);
    EXPECT_EQ(stored.result, 0);
    EXPECT_EQ(program.Read("libs/f1.ini"), kNormalised);
    // The packet record gives the number of change lines and the lines themselves, here 0 and
    // nothing. In SQL a NULL operand makes the whole concatenation NULL, so coalesce is needed in
    // case the blob is NULL.
    EXPECT_TRUE(WaitQuery("SELECT action_parameter4 || '|' || coalesce(length(blob), 0) FROM audit.AUDIT_LOG WHERE "
                          "action = 'SRV_USER_BO_DEALLIB_PACKET_CHANGE' AND action_parameter2 = 'F1'",
                          "0|0"));
    // A command store leaves two records: the packet one with its change lines, and this one, the
    // same action that a whole-file save writes.
    EXPECT_EQ(AuditCount("SRV_USER_BO_DEALLIB_CHANGE", "F1"), 1);

    TDL_DLGetFirmList firms;
    ApiReply listed = Api(*second, "DLGetFirmList", firms);
    ASSERT_EQ(listed.result, 0);
    CDealerAPIPayload::LoadDataForMDeallibAPI(firms, listed.payload);
    EXPECT_EQ(firms.lsFirmList, (std::vector<std::string>{"BIG", "F1", "X"}));

    // The close finds something to close, so DLUpdateFile left the library open. SaveDLFile
    // differs: it gives up the hold as part of the store.
    EXPECT_EQ(Api(*editor, "DLCloseFile", close).result, 0);
    EXPECT_EQ(Fetch(*second, "F1").first, 0) << "closed by its holder";
}

TEST_F(DealerLibraryServer, AnOversizedLibraryIsAuditedBySize)
{
    // 10485761 is 10 * 1024 * 1024 + 1, one byte over 10 MiB. The file is written while the server
    // is already running, so it must be read when it is asked for.
    program.Write("libs/big.ini", std::string(10485761, 'x'));
    auto editor = LoggedOn("editor");
    ASSERT_TRUE(editor);
    const WireReply reply = Call(*editor, "GetDLFile", Named("BIG"), folder.File("big.reply"));
    ASSERT_TRUE(reply.arrived);
    // Fields is read from front to back, so the three calls must stay in this order: the hold
    // flag, the firm, the text. Comparing only the size keeps a failure from printing ten
    // megabytes.
    Fields fields(reply.data);
    EXPECT_EQ(fields.Int(), 0);
    EXPECT_EQ(fields.Text(), "BIG");
    EXPECT_EQ(fields.Text().size(), 10485761u);
    // The client still gets the full text. Only the audit record is cut down, to one line with the
    // size.
    EXPECT_TRUE(WaitQuery("SELECT convert_from(blob, 'UTF8') FROM audit.AUDIT_LOG WHERE action = "
                          "'SRV_USER_BO_DEALLIB_OPEN' AND action_parameter2 = 'BIG'",
                          "DealLib size is: 10485761"));
}

TEST_F(DealerLibraryServer, ReadersSeeWholeTextsWhileItIsStored)
{
    auto editor = LoggedOn("editor");
    auto reader = LoggedOn("reader");
    ASSERT_TRUE(editor && reader);
    ASSERT_EQ(Fetch(*editor, "F1").first, 0);
    std::vector<std::string> seen;
    // The thread alone uses the reader's connection and alone appends to seen, while the main
    // thread keeps to the editor's. The vector needs no lock because it is read only after join.
    std::thread fetching(
        [&]
        {
            for (int i = 0; i < 20; ++i)
                seen.push_back(Fetch(*reader, "F1", 1).second);
        });
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(Save(*editor, "F1", i % 2 == 0 ? kOther : kLibrary), 0);
        // Each save gives up the hold, so it has to be taken again before the next one. Without
        // this fetch the second save would be refused as not coming from the holder.
        ASSERT_EQ(Fetch(*editor, "F1").first, 0);
    }
    fetching.join();
    // The hand-written kLibrary can be seen only before the first store; later texts are one of
    // the two normalised ones. A mixture or a shortened text matches none of the three. kOther as
    // sent is not accepted, since it should never reach a reader.
    for (const std::string& one : seen)
        EXPECT_TRUE(one == kLibrary || one == kNormalised || one == kOtherNormalised) << one;
}

TEST_F(DealerLibraryServer, AMalformedRequestKeepsTheHolds)
{
    auto editor = LoggedOn("editor");
    auto second = LoggedOn("second");
    ASSERT_TRUE(editor && second);
    ASSERT_EQ(Fetch(*editor, "F1").first, 0);
    // A field that is not a named field: the server answers with its own
    // error text.
    CAlert bad;
    // A bare integer stands where the server expects a named field, so the request fails while its
    // fields are being read.
    bad << 5;
    const WireReply reply = Call(*editor, "SaveDLFile", bad);
    ASSERT_TRUE(reply.arrived);
    EXPECT_EQ(reply.errorFlag, 1);
    EXPECT_NE(reply.Text().find("invalid field type"), std::string::npos) << reply.Text();
    EXPECT_EQ(Fetch(*second, "F1").first, 1) << "the hold stays";
    // The fetch above shows that someone still holds F1, and this save shows that it is still the
    // editor. A text refused for its content behaves otherwise and releases the hold.
    EXPECT_EQ(Save(*editor, "F1", kLibrary), 0);
}

// "DLGetClassList" reads the classes through the main module's table read
// of the request. The main module answers a read it cannot make with its
// error reply, whose layout is not that of rows: the command fails with the
// server's error reply before the port's list is touched, and the module
// goes on serving.
TEST_F(DealerLibraryServer, TheClassListIsReadThroughTheMainModule)
{
    auto editor = LoggedOn("editor");
    ASSERT_TRUE(editor);
    database.Exec("INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, DISABLED, BEHAVIOR) "
                  "VALUES (71, 'TQBR', 'n', 0), (72, 'SPBFUT', 'n', 0)");
    // Builds the request from the inside out: a name and value pair, an alert holding that pair as
    // the table read, and the bytes of that alert as the payload beside the command name. Only the
    // table name varies between the calls.
    const auto classList = [&](const std::string& table)
    {
        CAlert name;
        name << std::string("TABLENAME") << table;
        CAlert read;
        read << name;
        CAlert request;
        request << std::string("DLGetClassList")
                << std::vector<unsigned char>(read.get_data(), read.get_data() + read.get_size());
        return Call(*editor, "MDealerAPI", request);
    };
    WireReply reply = classList("SECCLASSES");
    EXPECT_EQ(reply.errorFlag, 0) << reply.Text();
    // The first 34 characters are exactly the command name and the result 0. The payload after
    // them is not compared here.
    EXPECT_EQ(reply.Text().substr(0, 34), "1: text \"DLGetClassList\"\n2: int 0\n") << reply.Text();

    reply = classList("NO_SUCH_TABLE");
    ASSERT_TRUE(reply.arrived);
    EXPECT_EQ(reply.errorFlag, 1);
    EXPECT_NE(reply.Text().find("invalid field type"), std::string::npos) << reply.Text();

    EXPECT_EQ(classList("SECCLASSES").errorFlag, 0) << "the module still serves";
}

TEST_F(DealerLibraryServer, AStoredLibraryIsItsOrderedTextAndStoringItAgainChangesNoByte)
{
    auto editor = LoggedOn("editor");
    ASSERT_TRUE(editor);
    ASSERT_EQ(Fetch(*editor, "F1").first, 0);
    // Traced to the stored text: ThresMarginCoeff=5 becomes 10, LimitsInLots=1 is the default and
    // disappears, Zeta is no setting and stays, and BaseDiscCoeff=0.5 is written as "0.5,,". The
    // sections arrive as u5, clC1_Margin, General, clC1 and are stored as General, clC1,
    // clC1_Margin, u5.
    const std::string fixture = "[u5]\nCOMMISSION=1\n[clC1_Margin]\nBaseDiscCoeff=0.5\n[General]\nThresMarginCoeff=5\n"
                                "Zeta=1\nLimitsInLots=1\n[clC1]\nRestrictOpenSecurity=SBER\n";
    ASSERT_EQ(Save(*editor, "F1", fixture), 0);
    const std::string stored = program.Read("libs/f1.ini");
    // The module's rendering of what it read: a value out of its range as
    // the module took it, a default left out, a key of no setting kept, in
    // the stored order of sections and keys.
    EXPECT_EQ(stored, "[General]\r\nThresMarginCoeff=10\r\nZeta=1\r\n\r\n[clC1]\r\nRestrictOpenSecurity=SBER\r\n\r\n"
                      "[clC1_Margin]\r\nBaseDiscCoeff=0.5,,\r\n\r\n[u5]\r\nCOMMISSION=1\r\n\r\n");
    ASSERT_EQ(Fetch(*editor, "F1"), std::make_pair(0, stored)) << "the store freed it";
    // The rendering must be stable: storing its own output gives the same bytes, so repeated saves
    // do not make the file drift.
    ASSERT_EQ(Save(*editor, "F1", stored), 0);
    EXPECT_EQ(program.Read("libs/f1.ini"), stored);

    // A text that cannot be put in order is refused and the file stays.
    ASSERT_EQ(Fetch(*editor, "F1").first, 0);
    // 99999999999 is larger than any 32-bit integer can hold. The second section, [u5], gives the
    // first one something to be ordered against.
    EXPECT_EQ(Save(*editor, "F1", "[u99999999999]\nA=1\n[u5]\nB=2\n"), 1);
    EXPECT_EQ(program.Read("libs/f1.ini"), stored);
    // The 0 also shows that the refusal released the hold, and this fetch takes it again for the
    // save that follows.
    ASSERT_EQ(Fetch(*editor, "F1"), std::make_pair(0, stored)) << "the server goes on";
    EXPECT_EQ(Save(*editor, "F1", kLibrary), 0);
    EXPECT_EQ(program.Read("libs/f1.ini"), kNormalised);
}

// One library, one text: the store of a hand-written library keeps the
// module's rendering of it (a default left out), the full settings a
// holder asks for are the stored bytes, and a table store of the library
// unchanged writes them again.
TEST_F(DealerLibraryServer, TheStoredTextIsTheFullSettingsAndTheTableStoreOfTheLibrary)
{
    auto editor = LoggedOn("editor");
    ASSERT_TRUE(editor);
    ASSERT_EQ(Fetch(*editor, "F1").first, 0);
    // Alpha is no known setting and is kept, CalcNegDeal=0 is a default and is dropped, and
    // WriteDebugInfo=1 differs from its default and stays.
    ASSERT_EQ(Save(*editor, "F1", "[General]\nAlpha=first\nCalcNegDeal=0\nWriteDebugInfo=1\n"), 0);
    const std::string stored = program.Read("libs/f1.ini");
    EXPECT_EQ(stored, "[General]\r\nAlpha=first\r\nWriteDebugInfo=1\r\n\r\n");

    // The save has given up the hold, so the library must be opened again before the commands
    // below can work on it.
    ASSERT_EQ(Open(*editor, "F1", 0).result, 0);
    TDL_TwoStrings full;
    full.firmCode = "F1";
    const ApiReply got = Api(*editor, "GetFullDealerLibrarySettings", full);
    ASSERT_EQ(got.result, 0);
    TDL_TwoStrings reply;
    ASSERT_TRUE(DLRecords::ReadPayload(reply, got.payload));
    EXPECT_EQ(reply.strParam, stored);

    TDL_DLUpdateFile update;
    update.firmCode = "F1";
    ASSERT_EQ(Api(*editor, "DLUpdateFile", update).result, 0);
    EXPECT_EQ(program.Read("libs/f1.ini"), stored);
}

// A text the settings reader cannot take whole, a NUL byte inside it or
// bytes that yield no section, is refused with the module's message: the
// file and the library fetched next are the stored one byte for byte, no
// temporary file stays, no change is audited and the hold is released.
TEST_F(DealerLibraryServer, ATextTheReaderCannotTakeWholeIsRefusedAndTheLibraryStays)
{
    auto editor = LoggedOn("editor");
    auto second = LoggedOn("second");
    ASSERT_TRUE(editor && second);
    ASSERT_EQ(Fetch(*editor, "F1").first, 0);
    ASSERT_EQ(Save(*editor, "F1", kLibrary), 0);
    ASSERT_EQ(program.Read("libs/f1.ini"), kNormalised);

    // The seed is fixed and the sequence of mt19937 is laid down by the C++ standard, so each run
    // sends the same bytes and a failure can be repeated.
    std::mt19937 random(69);
    std::string noise(64 * 1024, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random());
    // Guards the test data: without a zero byte the noise would not reach the refusal with code 3
    // that its case expects.
    ASSERT_NE(noise.find('\0'), std::string::npos);
    // The same noise with the zero bytes replaced, so that it gets past the NUL check, and with
    // each '[' replaced, so that no section can begin. Only then does it reach code 4.
    std::string garbage = noise;
    for (char& byte : garbage)
        if (byte == '\0' || byte == '[')
            byte = '?';
    std::string cut = kLibrary;
    // Puts the line "X=", NUL before A=1, inside a text that is otherwise valid. The zero byte is
    // built as a one-character std::string because a plain literal would end at it and the byte
    // would be lost.
    cut.insert(cut.find("A=1"), std::string("X=") + std::string(1, '\0') + "\n");
    const struct
    {
        const char* name;
        std::string text;
        int code;
        const char* message;
    } cases[] = {
        {"a NUL byte in the middle", cut, 3, "The dealer library text holds a NUL byte and cannot be read whole"},
        {"64 KiB of random bytes", noise, 3, "The dealer library text holds a NUL byte and cannot be read whole"},
        {"bytes without a section", garbage, 4, "The dealer library text holds no section"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each round must begin with F1 free. The editor takes the hold, the refusal releases it,
        // the second user takes it to prove that, and his cancel at the end frees it for the next
        // case.
        ASSERT_EQ(Fetch(*editor, "F1"), std::make_pair(0, kNormalised));
        // Sent through Call and not Save, since the code and the message of the error reply are
        // compared too.
        const WireReply reply = Call(*editor, "SaveDLFile", Named("F1", "CANCEL", 0, &c.text));
        ASSERT_TRUE(reply.arrived);
        EXPECT_EQ(reply.errorFlag, 1);
        EXPECT_EQ(reply.Text(), "1: text \"TESSARY\"\n2: text \"SaveDLFile\"\n3: int " + std::to_string(c.code) +
                                    "\n4: text \"" + c.message + "\"\n");
        EXPECT_EQ(program.Read("libs/f1.ini"), kNormalised);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(program.File("libs")),
                                std::filesystem::directory_iterator()),
                  1)
            << "no temporary file stays";
        EXPECT_EQ(Fetch(*second, "F1"), std::make_pair(0, kNormalised)) << "the refusal released the hold";
        EXPECT_EQ(Save(*second, "F1", "", 1), 1);
    }
    EXPECT_TRUE(WaitLog("Refused the text of DL-library"));
    EXPECT_TRUE(WaitQuery("SELECT count(*) FROM audit.AUDIT_LOG WHERE action = 'SRV_USER_BO_DEALLIB_CHANGE'", "1"));
    // The one record belongs to the store of kLibrary before the loop, so the three refusals added
    // none.
    EXPECT_EQ(AuditCount("SRV_USER_BO_DEALLIB_CHANGE", "F1"), 1) << "only the first store";
}

TEST_F(DealerLibraryServer, ATableCommandChangesTheLibraryAndLogsItsLine)
{
    auto editor = LoggedOn("editor");
    auto reader = LoggedOn("reader");
    ASSERT_TRUE(editor && reader);
    ASSERT_EQ(Open(*editor, "F1", 0).result, 0);

    TDL_StringAndBool flag;
    flag.firmCode = "F1";
    flag.boolParam1 = true;
    const ApiReply set = Api(*editor, "SetCalcNegDealToGlobal", flag);
    EXPECT_EQ(set.name, "SetCalcNegDealToGlobal");
    EXPECT_EQ(set.result, 0);
    TDL_StringAndBool ask;
    ask.firmCode = "F1";
    const ApiReply got = Api(*editor, "GetCalcNegDealFromGlobal", ask);
    ASSERT_EQ(got.result, 0);
    TDL_StringAndBool reply;
    ASSERT_TRUE(DLRecords::ReadPayload(reply, got.payload));
    EXPECT_EQ(reply, flag) << "the request echoed with the value";

    // Refusals log nothing and change nothing.
    TDL_StringAndBool other = flag;
    other.firmCode = "F2";
    // The request is serialised by hand so that its bytes can be compared with the refusal's
    // payload, which must return them unchanged.
    std::vector<unsigned char> otherBytes;
    DLRecords::WritePayload(other, otherBytes);
    const ApiReply refused = ApiBytes(*editor, "SetCalcNegDealToGlobal", otherBytes);
    EXPECT_EQ(refused.result, 11);
    EXPECT_EQ(refused.payload, otherBytes);
    EXPECT_EQ(ApiBytes(*editor, "SetCalcNegDealToGlobal", {0x07, 0x01, 0xff}).result, 1003) << "garbage";
    EXPECT_EQ(Api(*reader, "AddClientToClientTemplate", flag).result, 12);
    TDL_ThreeStrings rename;
    rename.firmCode = "F1";
    rename.strParam1 = "A";
    rename.strParam2 = "NEW";
    EXPECT_EQ(Api(*reader, "RenameClientTemplate", rename).result, 11) << "its row compares the library held";
    EXPECT_EQ(Api(*reader, "GetCalcNegDealFromGlobal", ask).result, 1002) << "not opened by the reader";
    // Opening for reading is enough for a getter: the same call that has just answered 1002 now
    // succeeds, while the editor still holds the library for writing.
    ASSERT_EQ(Open(*reader, "F1", 1).result, 0);
    EXPECT_EQ(Api(*reader, "GetCalcNegDealFromGlobal", ask).result, 0);
    EXPECT_EQ(Api(*editor, "Foo", flag).result, 1);

    TDL_DLUpdateFile update;
    update.firmCode = "F1";
    ASSERT_EQ(Api(*editor, "DLUpdateFile", update).result, 0);
    EXPECT_NE(program.Read("libs/f1.ini").find("CalcNegDeal=1"), std::string::npos) << program.Read("libs/f1.ini");
    // Of all the calls above only the one successful setter counts, so the record begins with 1
    // and holds a single line.
    EXPECT_TRUE(WaitQuery("SELECT action_parameter4 || '|' || convert_from(blob, 'UTF8') FROM audit.AUDIT_LOG WHERE "
                          "action = 'SRV_USER_BO_DEALLIB_PACKET_CHANGE' AND action_parameter2 = 'F1'",
                          "1|SetCalcNegDealToGlobal,main,,,\"true\"\r\n"));
}

// A restriction sent without its side character keeps the zero byte in its
// change line, and the audit record of the store holds that line and the
// next one whole.
TEST_F(DealerLibraryServer, AMissingSideStaysWholeInTheAuditRecord)
{
    auto editor = LoggedOn("editor");
    ASSERT_TRUE(editor);
    ASSERT_EQ(Open(*editor, "F1", 0).result, 0);

    TDL_SetItemToGlobalSecurityRestricted restriction;
    restriction.firmCode = "F1";
    restriction.secCode = "SBER";
    restriction.lsClassCodes = {"TQBR"};
    ASSERT_EQ(Api(*editor, "SetItemToGlobalSecurityRestricted", restriction).result, 0);
    // The second setter is what makes the check strong: if the record were handled as a C string
    // it would end at the zero byte, and this line would be missing.
    TDL_StringAndArray partners;
    partners.firmCode = "F1";
    partners.lsStrings = {"P1"};
    ASSERT_EQ(Api(*editor, "SetAllowedPartnersToGlobal", partners).result, 0);

    TDL_DLUpdateFile update;
    update.firmCode = "F1";
    ASSERT_EQ(Api(*editor, "DLUpdateFile", update).result, 0);
    // The text holds a zero byte, which no database text can: it is read
    // back in the escape form, where that byte is "\000".
    EXPECT_TRUE(WaitQuery("SELECT action_parameter4 || '|' || encode(blob, 'escape') FROM audit.AUDIT_LOG WHERE "
                          "action = 'SRV_USER_BO_DEALLIB_PACKET_CHANGE' AND action_parameter2 = 'F1'",
                          "2|SetItemToGlobalSecurityRestricted,\"main\",(\"SBER\",\"\\000\"),1,(\"TQBR\"),\r\n"
                          "SetAllowedPartnersToGlobal,main,,1[P1]\r\n"));
}

// Setters of several families, the tariff plan over the port's class list
// read through the main module, then one store: the audit record holds the
// count and every line in call order, and a reader of the stored library
// gets the values back.
TEST_F(DealerLibraryServer, OneStoreAuditsEveryLineInCallOrderAndReadersSeeTheValues)
{
    auto editor = LoggedOn("editor");
    auto reader = LoggedOn("reader");
    ASSERT_TRUE(editor && reader);
    database.Exec("INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, DISABLED, BEHAVIOR) "
                  "VALUES (81, 'CL1', 'n', 0), (82, 'CL2', 'n', 0), (83, 'CL3', 'n', 0)");
    ASSERT_EQ(Open(*editor, "F1", 0).result, 0);

    // Makes a class group whose scale has a single step, starting at volume 0. The step is later
    // found in the stored text as volume=rate, for example 0=0.2 for CL3.
    const auto group = [](std::vector<std::string> classes, double rate)
    {
        TDL_ClassGroupWithScale g;
        g.lsClassCodes = std::move(classes);
        TDL_ScaleRate step;
        step.volume = 0;
        step.rate = rate;
        g.scale = {step};
        return g;
    };
    TDL_GetTPSettings before;
    before.firmCode = "F1";
    before.tPName = "TP1";

    CAlert table;
    table << std::string("TABLENAME") << std::string("SECCLASSES");
    CAlert read;
    read << table;
    CAlert classList;
    classList << std::string("DLGetClassList")
              << std::vector<unsigned char>(read.get_data(), read.get_data() + read.get_size());
    // The class list is requested before the plans are set, because the plan for CL1, CL2 and CL3
    // is made over that list.
    ASSERT_EQ(Call(*editor, "MDealerAPI", classList).errorFlag, 0);

    TDL_SetTPSettings plan;
    plan.firmCode = "F1";
    plan.tPName = "TP1";
    plan.lsClassGroups = {group({"CL1", "CL2"}, 0.1), group({"CL3"}, 0.2)};
    ASSERT_EQ(Api(*editor, "SetTPSettings", plan).result, 0);
    // A plan without groups is still a change: it gets its own line, with empty brackets, and is
    // counted among the four.
    TDL_SetTPSettings emptyPlan;
    emptyPlan.firmCode = "F1";
    emptyPlan.tPName = "TP2";
    ASSERT_EQ(Api(*editor, "SetTPSettings", emptyPlan).result, 0);

    TDL_AddMinOrderQtyToGlobal minimum;
    minimum.firmCode = "F1";
    minimum.restriction.lsClasses = {"C1", "C2"};
    minimum.restriction.qty = 100;
    ASSERT_EQ(Api(*editor, "AddMinOrderQtyToGlobal", minimum).result, 0);

    TDL_StringAndBool flag;
    flag.firmCode = "F1";
    flag.boolParam1 = true;
    ASSERT_EQ(Api(*editor, "SetCalcNegDealToGlobal", flag).result, 0);

    TDL_DLUpdateFile update;
    update.firmCode = "F1";
    ASSERT_EQ(Api(*editor, "DLUpdateFile", update).result, 0);
    EXPECT_TRUE(WaitQuery("SELECT action_parameter4 || '|' || convert_from(blob, 'UTF8') FROM audit.AUDIT_LOG WHERE "
                          "action = 'SRV_USER_BO_DEALLIB_PACKET_CHANGE' AND action_parameter2 = 'F1'",
                          "4|SetTPSettings,\"main\",,(\"F1\",\"TP1\",[CL1,CL2:,CL3:]),\r\n"
                          "SetTPSettings,\"main\",,(\"F1\",\"TP2\",[]),\r\n"
                          "AddMinOrderQtyToGlobal,\"main\",\"100\";(\"C1\",\"C2\");(),\r\n"
                          "SetCalcNegDealToGlobal,main,,,\"true\"\r\n"));

    // A second user reads the stored values back: the stored text, and a
    // getter over the library opened for reading.
    const std::string stored = program.Read("libs/f1.ini");
    EXPECT_NE(stored.find("[CommissionScaleBoards_TP1]\r\nCL1, CL2=\r\nCL3=\r\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("[tpTP1_bdCL3_CommissionScale]\r\n0=0.2\r\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("[MinOrderQuantity]\r\nC1,C2=100\r\n"), std::string::npos) << stored;
    // The editor has stored but not closed, so the reader gets 1 with the new text.
    EXPECT_EQ(Fetch(*reader, "F1", 1), std::make_pair(1, stored));
    ASSERT_EQ(Open(*reader, "F1", 1).result, 0);
    TDL_StringAndBool ask2;
    ask2.firmCode = "F1";
    const ApiReply calc = Api(*reader, "GetCalcNegDealFromGlobal", ask2);
    ASSERT_EQ(calc.result, 0);
    TDL_StringAndBool calcReply;
    ASSERT_TRUE(DLRecords::ReadPayload(calcReply, calc.payload));
    EXPECT_TRUE(calcReply.boolParam1);

    // The plan through its getter, which compares the library held for
    // writing with the stored one.
    const ApiReply got = Api(*editor, "GetTPSettings", before);
    ASSERT_EQ(got.result, 0);
    TDL_GetTPSettings plans;
    ASSERT_TRUE(DLRecords::ReadPayload(plans, got.payload));
    // Must be an ASSERT, as the lines below index both groups and would read past the end of a
    // shorter vector.
    ASSERT_EQ(plans.lsClassGroups.size(), 2u);
    EXPECT_EQ(plans.lsClassGroups[0].lsClassCodes, (std::vector<std::string>{"CL1", "CL2"}));
    EXPECT_EQ(plans.lsClassGroups[1].lsClassCodes, (std::vector<std::string>{"CL3"}));
}

// A holder who disconnects with changes not stored leaves them in the loaded
// library with their change-log lines: the next holder's open keeps both,
// and his store writes the changes and audits their lines.
TEST_F(DealerLibraryServer, UnsavedChangesAndTheirLinesPassToTheNextHolder)
{
    auto editor = LoggedOn("editor");
    auto second = LoggedOn("second");
    ASSERT_TRUE(editor && second);
    ASSERT_EQ(Open(*editor, "F1", 0).result, 0);
    TDL_StringAndBool flag;
    flag.firmCode = "F1";
    flag.boolParam1 = true;
    ASSERT_EQ(Api(*editor, "SetCalcNegDealToGlobal", flag).result, 0);
    // Destroying the client drops its connection without a close or a store, which leaves the
    // changed flag in the server's memory only.
    editor.reset();

    // The hold is free once the server has seen the disconnect.
    int opened = -1;
    const auto deadline = Clock::now() + kWait;
    // 11 means that the hold is still taken, so the open is tried again every 50 ms until the
    // deadline. Any other result ends the loop at once, and the assertion after it tells success
    // from failure.
    while ((opened = Open(*second, "F1", 0).result) == 11 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(opened, 0);
    TDL_StringAndBool ask;
    ask.firmCode = "F1";
    const ApiReply got = Api(*second, "GetCalcNegDealFromGlobal", ask);
    ASSERT_EQ(got.result, 0);
    TDL_StringAndBool value;
    ASSERT_TRUE(DLRecords::ReadPayload(value, got.payload));
    EXPECT_TRUE(value.boolParam1) << "the open kept the change";

    TDL_DLUpdateFile update;
    update.firmCode = "F1";
    ASSERT_EQ(Api(*second, "DLUpdateFile", update).result, 0);
    EXPECT_NE(program.Read("libs/f1.ini").find("CalcNegDeal=1"), std::string::npos) << program.Read("libs/f1.ini");
    // The change was made by 501, but the record is looked up under 502, the user who stored it.
    EXPECT_TRUE(WaitQuery("SELECT action_parameter4 || '|' || convert_from(blob, 'UTF8') FROM audit.AUDIT_LOG WHERE "
                          "action = 'SRV_USER_BO_DEALLIB_PACKET_CHANGE' AND action_parameter2 = 'F1' AND "
                          "action_parameter1 = '502'",
                          "1|SetCalcNegDealToGlobal,main,,,\"true\"\r\n"));
}
