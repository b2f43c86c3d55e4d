// The control library, loaded by path with SendInfo resolved by name as the
// events library does; the records it received are read back from its
// recording file byte for byte.
#include "platform_test/PlatformTest.h"
#include "zuvodadozid/zuvodadozid.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <thread>

namespace
{

using platform_test::Contains;
using platform_test::Exists;
using platform_test::Library;
using platform_test::OutputCapture;
using platform_test::ReadElfFacts;
using platform_test::ReadFile;
using platform_test::ScopedEnv;
using platform_test::TempDir;

constexpr const char* kLibrary = ZUVODADOZID_LIBRARY_PATH;

using Bytes = std::string;

void PutLe16(Bytes& record, std::size_t at, uint16_t value)
{
    record[at] = static_cast<char>(value & 0xFF);
    record[at + 1] = static_cast<char>(value >> 8);
}

void PutLe32(Bytes& record, std::size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
    {
        record[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

uint32_t GetLe32(const Bytes& bytes, std::size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
    {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// The 920-byte extended error notice as the events library's error sender
// lays it out.
Bytes ErrorNotice(uint32_t second, uint16_t third, uint32_t fourth, uint32_t fifth, bool sixth, const char* text)
{
    Bytes record(ZUVODADOZID_ERROR_NOTICE_SIZE, '\0');
    PutLe16(record, 0, third);
    PutLe32(record, 4, second);
    PutLe32(record, 8, fourth);
    PutLe32(record, 12, fifth);
    PutLe16(record, 16, sixth ? 0 : 4);
    if (text != nullptr)
    {
        std::memcpy(&record[18], text, std::min<std::size_t>(std::strlen(text), 900));
    }
    return record;
}

// The 904-byte message record of the events library's notifier.
Bytes Message(uint16_t level, const std::string& text, unsigned char flag)
{
    Bytes record(ZUVODADOZID_MESSAGE_SIZE, '\0');
    PutLe16(record, 0, level);
    std::memcpy(&record[2], text.data(), std::min<std::size_t>(text.size(), 900));
    record[903] = static_cast<char>(flag);
    return record;
}

// Every byte value, so nothing is treated as text on the way.
Bytes Pattern(std::size_t size, unsigned seed)
{
    Bytes record(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
    {
        record[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    }
    return record;
}

struct Entry
{
    int32_t source = 0;
    int32_t type = 0;
    Bytes record;
};

// Reads the recording file; fails the test on any byte that is not part of
// a well-formed entry.
std::vector<Entry> ReadEntries(const std::string& path)
{
    const Bytes file = ReadFile(path);
    std::vector<Entry> entries;
    std::size_t at = 0;
    while (at < file.size())
    {
        EXPECT_GE(file.size() - at, ZUVODADOZID_ENTRY_HEADER_SIZE);
        if (file.size() - at < ZUVODADOZID_ENTRY_HEADER_SIZE)
        {
            break;
        }
        EXPECT_EQ(file.substr(at, 4), ZUVODADOZID_ENTRY_MAGIC) << "at offset " << at;
        if (file.compare(at, 4, ZUVODADOZID_ENTRY_MAGIC) != 0)
        {
            break;
        }
        Entry entry;
        entry.source = static_cast<int32_t>(GetLe32(file, at + 4));
        entry.type = static_cast<int32_t>(GetLe32(file, at + 8));
        const uint32_t size = GetLe32(file, at + 12);
        at += ZUVODADOZID_ENTRY_HEADER_SIZE;
        EXPECT_LE(size, file.size() - at);
        if (size > file.size() - at)
        {
            break;
        }
        entry.record = file.substr(at, size);
        at += size;
        entries.push_back(std::move(entry));
    }
    return entries;
}

class SendInfoTest : public ::testing::Test
{
protected:
    SendInfoTest()
        : folder_("zuvodadozid-test"), recordFile_(folder_.File("notices.bin")),
          env_(ZUVODADOZID_RECORD_ENV, recordFile_), library_(kLibrary),
          sendInfo_(library_.Get<zuvodadozid_SendInfo>("SendInfo"))
    {
    }

    TempDir folder_;
    std::string recordFile_;
    ScopedEnv env_;
    Library library_;
    zuvodadozid_SendInfo sendInfo_;
};

TEST(ZuvodadozidLibrary, IsTheFileTheSystemLoadsAndExportsOnlySendInfo)
{
    const std::string path = kLibrary;
    EXPECT_EQ(path.substr(path.rfind('/') + 1), ZUVODADOZID_LIBRARY_FILE);
    EXPECT_EQ(ReadElfFacts(path).exports, std::set<std::string>{"SendInfo"});
}

TEST_F(SendInfoTest, RecordsBothKindsOfRecordByteForByte)
{
    struct Case
    {
        const char* name;
        int32_t source;
        int32_t type;
        Bytes record;
    };
    const std::string longText(1000, 'L');
    const Case cases[] = {
        {"crash notice: integer divide by zero", 20, ZUVODADOZID_TYPE_ERROR_NOTICE,
         ErrorNotice(0x20000u | 60012u, 5, 0, 0, true, nullptr)},
        {"error notice with a short text", 7, ZUVODADOZID_TYPE_ERROR_NOTICE, ErrorNotice(1, 2, 3, 4, false, "t")},
        {"error notice whose text fills the field", -3, ZUVODADOZID_TYPE_ERROR_NOTICE,
         ErrorNotice(0xFFFFFFFFu, 0xFFFF, 9, 10, false, longText.c_str())},
        {"message level 2", 0, ZUVODADOZID_TYPE_MESSAGE, Message(2, "abc", 0)},
        {"message level 4 with a full text and flag", 0, ZUVODADOZID_TYPE_MESSAGE, Message(4, longText, 0xA5)},
        {"notice of every byte value", 1, ZUVODADOZID_TYPE_ERROR_NOTICE, Pattern(ZUVODADOZID_ERROR_NOTICE_SIZE, 3)},
        {"message of every byte value", 0, ZUVODADOZID_TYPE_MESSAGE, Pattern(ZUVODADOZID_MESSAGE_SIZE, 11)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sendInfo_(c.source, c.type, c.record.data()), ZUVODADOZID_RECORDED);
    }
    const std::vector<Entry> entries = ReadEntries(recordFile_);
    ASSERT_EQ(entries.size(), std::size(cases));
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(entries[i].source, cases[i].source);
        EXPECT_EQ(entries[i].type, cases[i].type);
        EXPECT_EQ(entries[i].record, cases[i].record);
    }
    // Spot checks of the layouts as a reader of the file sees them.
    EXPECT_EQ(GetLe32(entries[0].record, 4), 0x0002EA6Cu);
    EXPECT_EQ(entries[1].record.substr(16, 4), Bytes("\x04\x00t\x00", 4));
    EXPECT_EQ(entries[3].record.substr(0, 6), Bytes("\x02\x00"
                                                    "abc\x00",
                                                    6));
}

TEST_F(SendInfoTest, RefusesUnknownTypesAndMissingRecords)
{
    const Bytes record = Pattern(ZUVODADOZID_ERROR_NOTICE_SIZE, 0);
    for (const int32_t type : {0, 16, 18, 33, 35, -34})
    {
        SCOPED_TRACE(type);
        EXPECT_EQ(sendInfo_(0, type, record.data()), ZUVODADOZID_REFUSED);
    }
    EXPECT_EQ(sendInfo_(0, ZUVODADOZID_TYPE_MESSAGE, nullptr), ZUVODADOZID_REFUSED);
    EXPECT_EQ(sendInfo_(0, ZUVODADOZID_TYPE_ERROR_NOTICE, nullptr), ZUVODADOZID_REFUSED);
    EXPECT_FALSE(Exists(recordFile_));
}

TEST_F(SendInfoTest, WithoutARecordingFileAcceptsAndDrops)
{
    const Bytes record = Message(1, "dropped", 0);
    {
        ScopedEnv unset(ZUVODADOZID_RECORD_ENV, std::nullopt);
        EXPECT_EQ(sendInfo_(0, ZUVODADOZID_TYPE_MESSAGE, record.data()), ZUVODADOZID_NOT_RECORDING);
    }
    {
        ScopedEnv empty(ZUVODADOZID_RECORD_ENV, std::string());
        EXPECT_EQ(sendInfo_(0, ZUVODADOZID_TYPE_MESSAGE, record.data()), ZUVODADOZID_NOT_RECORDING);
    }
    EXPECT_TRUE(platform_test::ListFiles(folder_.Path()).empty());
}

TEST_F(SendInfoTest, ReportsAnUnwritableRecordingFile)
{
    const Bytes record = Message(1, "lost", 0);
    ScopedEnv missingFolder(ZUVODADOZID_RECORD_ENV, folder_.File("no/such/folder/file"));
    EXPECT_EQ(sendInfo_(0, ZUVODADOZID_TYPE_MESSAGE, record.data()), ZUVODADOZID_WRITE_FAILED);
    ScopedEnv aFolder(ZUVODADOZID_RECORD_ENV, folder_.Path());
    EXPECT_EQ(sendInfo_(0, ZUVODADOZID_TYPE_MESSAGE, record.data()), ZUVODADOZID_WRITE_FAILED);
}

TEST_F(SendInfoTest, LeavesTheCallersErrnoAlone)
{
    const Bytes record = Message(1, "x", 0);
    struct Case
    {
        const char* name;
        std::optional<std::string> file;
        int32_t type;
    } cases[] = {
        {"recorded", recordFile_, ZUVODADOZID_TYPE_MESSAGE},
        {"write failed", folder_.File("missing/file"), ZUVODADOZID_TYPE_MESSAGE},
        {"refused", recordFile_, 99},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedEnv env(ZUVODADOZID_RECORD_ENV, c.file);
        errno = 4321;
        sendInfo_(0, c.type, record.data());
        EXPECT_EQ(errno, 4321);
    }
}

TEST_F(SendInfoTest, CreatesTheRecordingFileWithMode0640)
{
    const mode_t old = umask(0);
    const Bytes record = Message(1, "mode", 0);
    EXPECT_EQ(sendInfo_(0, ZUVODADOZID_TYPE_MESSAGE, record.data()), ZUVODADOZID_RECORDED);
    umask(old);
    EXPECT_EQ(platform_test::ModeOf(recordFile_), 0640u);
}

// Notices may arrive from many threads and processes at once: every entry
// stays whole, and each sender's entries keep their order.
TEST_F(SendInfoTest, ConcurrentSendersNeverInterleave)
{
    constexpr int kProcesses = 3;
    constexpr int kThreads = 4;
    constexpr int kPerSender = 300;
    auto send = [this](int sender)
    {
        for (int i = 0; i < kPerSender; ++i)
        {
            const std::string text = std::to_string(sender) + ":" + std::to_string(i);
            if (i % 2 == 0)
            {
                const Bytes record = Message(2, text, static_cast<unsigned char>(sender));
                sendInfo_(sender, ZUVODADOZID_TYPE_MESSAGE, record.data());
            }
            else
            {
                const Bytes record = ErrorNotice(1, 2, 3, 4, false, text.c_str());
                sendInfo_(sender, ZUVODADOZID_TYPE_ERROR_NOTICE, record.data());
            }
        }
    };
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            send(100 + p);
            _exit(0);
        }
        children.push_back(child);
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(send, t);
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    for (const pid_t child : children)
    {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const std::vector<Entry> entries = ReadEntries(recordFile_);
    ASSERT_EQ(entries.size(), static_cast<std::size_t>((kProcesses + kThreads) * kPerSender));
    std::map<int, int> next;
    for (const Entry& entry : entries)
    {
        const int sender = entry.source;
        const int i = next[sender]++;
        const std::string text = std::to_string(sender) + ":" + std::to_string(i);
        const Bytes expected = i % 2 == 0 ? Message(2, text, static_cast<unsigned char>(sender))
                                          : ErrorNotice(1, 2, 3, 4, false, text.c_str());
        ASSERT_EQ(entry.record, expected) << "sender " << sender << " record " << i;
    }
    EXPECT_EQ(next.size(), static_cast<std::size_t>(kProcesses + kThreads));
}

zuvodadozid_SendInfo g_handlerSendInfo = nullptr;
std::atomic<int> g_handlerResult{99};

void NoticeFromHandler(int)
{
    // What a crash handler does: a record on its own stack, one call.
    unsigned char record[ZUVODADOZID_ERROR_NOTICE_SIZE] = {};
    record[0] = 5;
    record[4] = 0x6C;
    record[5] = 0xEA;
    record[6] = 0x02;
    g_handlerResult = g_handlerSendInfo(20, ZUVODADOZID_TYPE_ERROR_NOTICE, record);
}

TEST_F(SendInfoTest, CanBeCalledFromASignalHandler)
{
    g_handlerSendInfo = sendInfo_;
    struct sigaction action
    {
    };
    struct sigaction previous
    {
    };
    action.sa_handler = NoticeFromHandler;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
    raise(SIGUSR1);
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(g_handlerResult.load(), ZUVODADOZID_RECORDED);
    const std::vector<Entry> entries = ReadEntries(recordFile_);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].source, 20);
    EXPECT_EQ(GetLe32(entries[0].record, 4), 0x0002EA6Cu);
}

// The library's only output is its recording file; message texts may carry
// anything, so nothing is echoed anywhere else.
TEST_F(SendInfoTest, WritesNothingButTheRecordingFile)
{
    const std::string secret = "PWD=do-not-echo-1";
    OutputCapture capture;
    const Bytes record = Message(4, secret, 0);
    sendInfo_(0, ZUVODADOZID_TYPE_MESSAGE, record.data());
    sendInfo_(0, 77, record.data());
    {
        ScopedEnv bad(ZUVODADOZID_RECORD_ENV, folder_.File("missing/file"));
        sendInfo_(0, ZUVODADOZID_TYPE_MESSAGE, record.data());
    }
    EXPECT_EQ(capture.Text(), "");
    EXPECT_EQ(platform_test::ListFiles(folder_.Path()), std::vector<std::string>{"notices.bin"});
    EXPECT_TRUE(Contains(ReadFile(recordFile_), secret));
}

} // namespace
