// The crash signal handler and the extended error notices.

#include "CrashHandler.h"

#include "LogFamilies.h"
#include "LogFiles.h"
#include "LogRecord.h"

#include "kerbo/ControlLibrary.h"
#include "kerbo/File.h"

#include <ravek/crash.h>
#include <ravek/events.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <execinfo.h>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <unistd.h>
#include <vector>

namespace ravek
{

namespace
{

// Turns a fatal signal into a text report, an error notice and an abort. Ordinary code runs first:
// PrepareCrashReport publishes a block with the names, zone offset and program path, and
// SetCrashReportFile stores the descriptor. The handler reads both through atomics. seh_translator
// composes each line in a SafeRecord and writes it out before starting the next, so lines already
// written survive a later fault. One signal table yields both the description and the code for the
// notice, whose record SendVornikError builds the same way outside a crash.
std::atomic<int> g_reportFile{-1};

// Prepared outside the handler; read inside it without a lock. A block,
// once published, is never written again: a handler may be reading it on
// another thread while a new one is prepared. A fresh reading that differs
// (another locale or time zone) goes into a block of its own, published by
// one pointer switch; the old blocks stay, since a handler may still hold
// one, and there is one per change, not per call.
struct Prepared
{
    char months[12][32];
    char weekdays[7][32];
    long zoneOffset; // seconds east of Greenwich
    char program[kProgramPathLength + 1];

    // Compares padding and the bytes after each terminator too, so blocks with equal texts match
    // only if both were cleared before they were filled.
    bool operator==(const Prepared& other) const { return std::memcmp(this, &other, sizeof *this) == 0; }
};

// Stands in until the first block is published, so a crash that early still gets a dated header:
// English names, no zone offset and an empty program path.
const Prepared kUnprepared = {
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
    0,
    "",
};

std::atomic<const Prepared*> g_prepared{&kUnprepared};

const Prepared& CurrentPrepared()
{
    return *g_prepared.load(std::memory_order_acquire);
}

std::mutex& PrepareLock()
{
    // Constructed by the first call, so it is ready for a caller that runs while other static
    // objects are still being set up.
    static std::mutex lock;
    return lock;
}

// Every block ever published; kept reachable for the process's life.
std::vector<std::unique_ptr<Prepared>>& PublishedBlocks()
{
    // Allocated and never deleted: a vector with a destructor would free the blocks at exit, while
    // a handler on another thread may still read one.
    static auto* blocks = new std::vector<std::unique_ptr<Prepared>>;
    return *blocks;
}

struct PrepareAtLoad
{
    PrepareAtLoad() { PrepareCrashReport(); }
} g_prepareAtLoad;

// One row of the signal table. A row with code -1 serves the codes of its signal that have no row
// of their own.
struct SignalText
{
    int signal;
    int code; // -1: any other code
    const char* text;
    std::int32_t crashCode; // -1: signal * 100 + code
};

const SignalText kSignalTexts[] = {
    {SIGSEGV, -1, "access violation", 60000},
    {SIGBUS, 1, "invalid address alignment.", 60001},
    {SIGBUS, 2, "non - existant physical address", 60000},
    {SIGBUS, 3, "object specific hardware error", 60000},
    {SIGBUS, 4, "hardware memory error: action required", 60000},
    {SIGBUS, 5, "hardware memory error: action optional", 60000},
    {SIGBUS, -1, "bus error", 60000},
    {SIGFPE, 1, "integer divide by zero", 60012},
    {SIGFPE, 2, "integer overflow", 60013},
    {SIGFPE, 3, "floating point divide by zero", 60006},
    {SIGFPE, 4, "floating point overflow", 60009},
    {SIGFPE, 5, "floating point underflow", 60008},
    {SIGFPE, 6, "floating point inexact result", 60008},
    {SIGFPE, 7, "floating point invalid operation", 60008},
    {SIGFPE, 8, "subscript out of range", 60017},
    {SIGFPE, -1, "fatal arithmetic error", 60017},
    {SIGILL, 1, "illegal opcode", 60016},
    {SIGILL, 2, "illegal operand", 60016},
    {SIGILL, 3, "illegal addressing mode", 60016},
    {SIGILL, 4, "illegal trap", 60016},
    {SIGILL, 5, "privileged opcode", 60016},
    {SIGILL, 6, "privileged register", 60016},
    {SIGILL, 7, "coprocessor error", 60016},
    {SIGILL, 8, "internal stack error", 60016},
    {SIGILL, -1, "illegal instruction", 60016},
};

// An exact code wins over the signal's -1 row, wherever the two stand in the table. SIGFPE with
// code 1 gives "integer divide by zero"; SIGBUS with code 9 falls back to "bus error"; a signal
// with no row gives null, and the callers then form a text or number themselves.
const SignalText* FindSignal(int signal, int code)
{
    const SignalText* fallback = nullptr;
    for (const SignalText& entry : kSignalTexts)
    {
        if (entry.signal != signal)
            continue;
        if (entry.code == code)
            return &entry;
        if (entry.code == -1)
            fallback = &entry;
    }
    return fallback;
}

// One record composed on the stack, cut like every record at 2000 bytes.
class SafeRecord
{
public:
    void Add(const char* text)
    {
        if (!text)
            return;
        // Text stops one byte short of the area and the rest is dropped. That last byte is kept
        // for the newline of EndLine or the zero of c_str, so a record is finished by one of the
        // two, not both.
        while (*text && length_ < kRecordArea - 1)
            bytes_[length_++] = *text++;
    }
    void AddChar(char c)
    {
        if (length_ < kRecordArea - 1)
            bytes_[length_++] = c;
    }
    void AddRepeated(char c, int count)
    {
        for (int i = 0; i < count; ++i)
            AddChar(c);
    }
    // Digits come out lowest first and are then added in reverse. Width is a minimum: 5 with width
    // 2 gives "05", or " 5" with a space as pad, while 123 keeps its three digits. The largest
    // 64-bit value has 20 digits, which fit the buffer.
    void AddDecimal(unsigned long long value, int width = 0, char pad = '0')
    {
        char digits[24];
        int count = 0;
        do
        {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        for (int i = count; i < width; ++i)
            AddChar(pad);
        while (count > 0)
            AddChar(digits[--count]);
    }
    // Two digits for each byte of the value are enough for its full range. Zero still gives one
    // digit, "0x0", because the loop tests after the first digit.
    void AddHex(std::uintptr_t value)
    {
        char digits[2 * sizeof value];
        int count = 0;
        do
        {
            digits[count++] = "0123456789abcdef"[value & 0xF];
            value >>= 4;
        } while (value != 0);
        Add("0x");
        while (count > 0)
            AddChar(digits[--count]);
    }
    // Needs no check of the length, since the adding methods leave the last byte free; call it
    // once, as the last step.
    void EndLine() { bytes_[length_++] = '\n'; }
    // The text so far, terminated (there is always room for the zero).
    const char* c_str()
    {
        bytes_[length_] = '\0';
        return bytes_;
    }
    const char* data() const { return bytes_; }
    std::size_t size() const { return length_; }

private:
    char bytes_[kRecordArea];
    std::size_t length_ = 0;
};

// Days since 1970-01-01 to a civil date.
void CivilFromDays(long long days, long long& year, unsigned& month, unsigned& day)
{
    // Moves day 0 to 1 March of year 0, so that a leap day falls at the end of a counted year. For
    // 1970-01-01, days becomes 719468, era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306 and mp
    // 10. That gives day 1, month 1 and year 369 + 1600 + 1 = 1970.
    days += 719468;
    // Division truncates towards zero, so a negative count is first moved down to make it round
    // towards the earlier era: -1 gives era -1, not 0.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    // mp counts months from March as 0. January and February are 10 and 11, and belong to the next
    // calendar year, hence the 1 added to the year below.
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<long long>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

// "K: 16 Dec 24 (Mon) 14:41:05.123 (pid:tid:ECTCH): banner" in the layout
// of every other record.
void AddHeader(SafeRecord& record, const char* kind)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const Prepared& prepared = CurrentPrepared();
    // The prepared offset turns UTC into local time by plain addition, since localtime_r may take
    // locks and read zone files, which a signal handler must not do.
    const long long local = static_cast<long long>(now.tv_sec) + prepared.zoneOffset;
    long long days = local / 86400;
    long long secondOfDay = local % 86400;
    // Before 1970 the remainder is negative: local -1 gives day 0 and second -1, corrected here to
    // second 86399 of day -1.
    if (secondOfDay < 0)
    {
        secondOfDay += 86400;
        --days;
    }
    long long year = 0;
    unsigned month = 1;
    unsigned day = 1;
    CivilFromDays(days, year, month, day);
    // The remainder lies between -6 and 6, and adding 11 makes it positive and sets day 0 to index
    // 4, "Thu". Day -1 gives 10 % 7 = 3, "Wed".
    const long long weekday = ((days % 7) + 11) % 7; // 1970-01-01 was a Thursday

    record.Add(kind);
    record.Add(": ");
    record.AddDecimal(day, 2, ' ');
    record.AddChar(' ');
    record.Add(prepared.months[month - 1]);
    record.AddChar(' ');
    record.AddDecimal(static_cast<unsigned long long>(((year % 100) + 100) % 100), 2);
    record.Add(" (");
    record.Add(prepared.weekdays[weekday]);
    record.Add(") ");
    record.AddDecimal(static_cast<unsigned long long>(secondOfDay / 3600), 2);
    record.AddChar(':');
    record.AddDecimal(static_cast<unsigned long long>(secondOfDay / 60 % 60), 2);
    record.AddChar(':');
    record.AddDecimal(static_cast<unsigned long long>(secondOfDay % 60), 2);
    record.AddChar('.');
    record.AddDecimal(static_cast<unsigned long long>(now.tv_nsec / 1000000), 3);
    record.Add(" (");
    record.AddDecimal(static_cast<unsigned long long>(::getpid()));
    record.AddChar(':');
    record.AddDecimal(static_cast<unsigned long long>(::pthread_self()));
    record.Add(":ECTCH): ");
    // A thread without a logging state gets an empty banner; the rest of the header does not
    // depend on it.
    if (const ThreadLogState* st = ExistingThreadState())
        record.Add(st->bannerPtr ? st->bannerPtr : st->banner);
}

// A record's lines in CR LF, as the errors file and the console get them.
void WriteCrLf(int descriptor, const SafeRecord& record)
{
    // Twice the record's area, for the extreme case where each byte is a newline and becomes two.
    char converted[2 * kRecordArea];
    std::size_t produced = 0;
    for (std::size_t i = 0; i < record.size(); ++i)
    {
        if (record.data()[i] == '\n')
            converted[produced++] = '\r';
        converted[produced++] = record.data()[i];
    }
    kerbo::WriteAll(descriptor, converted, produced);
}

// With no events file set, the report goes to standard error instead of being lost.
int EventsFile()
{
    const int descriptor = g_reportFile.load();
    return descriptor != -1 ? descriptor : STDERR_FILENO;
}

// An "F" record: the events file only, as the writer would have had it.
void WriteReportLine(const char* text)
{
    SafeRecord record;
    AddHeader(record, "F");
    record.Add(text);
    record.EndLine();
    kerbo::WriteAll(EventsFile(), record.data(), record.size());
}

// An "E" record: the events file, the crashing thread's errors file and,
// with console forwarding, standard error.
void WriteErrorLine(const char* text)
{
    SafeRecord record;
    AddHeader(record, "E");
    record.Add("Running ");
    record.Add(CurrentPrepared().program);
    record.Add(": Error: ");
    record.Add(text);
    record.EndLine();
    const int events = EventsFile();
    kerbo::WriteAll(events, record.data(), record.size());
    if (const ThreadLogState* st = ExistingThreadState())
    {
        if (const EVENTS* log = st->bindings[static_cast<int>(LogFamily::Errors)].get())
        {
            // The descriptor is taken from the provider so that the line can be written directly,
            // past the logging calls. Other kinds of provider have none to offer and are passed
            // over.
            if (const auto* file = dynamic_cast<const FileStreamProvider*>(log->provider.get()))
            {
                const int descriptor = file->Descriptor();
                // Moves to the end so that the line follows what the file already holds. A
                // descriptor that cannot seek, such as a pipe, is skipped.
                if (descriptor != -1 && ::lseek(descriptor, 0, SEEK_END) != -1)
                    WriteCrLf(descriptor, record);
            }
        }
    }
    // When events is already standard error, the line has gone there, and a second copy would
    // double it.
    if (IsForwardLogToConsole() && events != STDERR_FILENO)
        WriteCrLf(STDERR_FILENO, record);
}

// "module(function+0xoffset) [0xaddress]", the form the system's backtrace
// symbols take.
void WriteFrameLine(void* address)
{
    SafeRecord line;
    Dl_info info{};
    // The line is put together by hand because backtrace_symbols allocates its result. If no
    // module holds the address, only the bracketed address is written.
    if (::dladdr(address, &info) != 0)
    {
        line.Add(info.dli_fname && *info.dli_fname ? info.dli_fname : CurrentPrepared().program);
        line.AddChar('(');
        std::uintptr_t base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
        // With a symbol, the offset counts from the symbol's start, otherwise from the module's
        // load address. A symbol at 0x1000 and an address of 0x1010 give "+0x10".
        if (info.dli_sname)
        {
            line.Add(info.dli_sname);
            base = reinterpret_cast<std::uintptr_t>(info.dli_saddr);
        }
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(address);
        if (at >= base)
        {
            line.AddChar('+');
            line.AddHex(at - base);
        }
        else
        {
            line.AddChar('-');
            line.AddHex(base - at);
        }
        line.Add(") ");
    }
    line.AddChar('[');
    line.AddHex(reinterpret_cast<std::uintptr_t>(address));
    line.AddChar(']');
    WriteReportLine(line.c_str());
}

// Puts SIGABRT back to its default action first, so that a handler the program installed for it
// does not run and the system's own handling, a core dump where enabled, takes place.
[[noreturn]] void AbortProcess()
{
    struct sigaction action
    {
    };
    action.sa_handler = SIG_DFL;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGABRT, &action, nullptr);
    std::abort();
}

} // namespace

void SetCrashReportFile(int descriptor)
{
    g_reportFile.store(descriptor);
}

void ForgetCrashReportFile(int descriptor)
{
    // If the writer of descriptor 5 closes after another has set 7, the exchange finds 7 and
    // leaves it. A plain store of -1 would cut the report off from the new file.
    g_reportFile.compare_exchange_strong(descriptor, -1);
}

void PrepareCrashReport()
{
    // Zeroed whole, so that two readings of the same texts compare equal
    // byte for byte.
    auto fresh = std::make_unique<Prepared>();
    std::memset(fresh.get(), 0, sizeof *fresh);
    std::tm fields{};
    for (int month = 0; month < 12; ++month)
    {
        fields.tm_mon = month;
        // Zero means that the name was empty or did not fit, and the buffer is then unspecified; a
        // number replaces it, from 1 for months and from 0, Sunday, for weekdays.
        if (std::strftime(fresh->months[month], sizeof fresh->months[month], "%b", &fields) == 0)
            std::snprintf(fresh->months[month], sizeof fresh->months[month], "%d", month + 1);
    }
    for (int weekday = 0; weekday < 7; ++weekday)
    {
        fields.tm_wday = weekday;
        if (std::strftime(fresh->weekdays[weekday], sizeof fresh->weekdays[weekday], "%a", &fields) == 0)
            std::snprintf(fresh->weekdays[weekday], sizeof fresh->weekdays[weekday], "%d", weekday);
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local))
        fresh->zoneOffset = local.tm_gmtoff;
    // readlink writes no terminator, so one byte is held back for it. A failure returns -1 and
    // leaves an empty path.
    const ssize_t length = ::readlink("/proc/self/exe", fresh->program, sizeof fresh->program - 1);
    fresh->program[length > 0 ? length : 0] = '\0';
    // The first backtrace loads the unwinder, which allocates: not in the handler.
    void* frames[2];
    ::backtrace(frames, 2);

    // Under the lock: another thread may be publishing its own.
    std::lock_guard<std::mutex> guard(PrepareLock());
    // An unchanged reading is freed on return. It was never published, so no handler can hold it,
    // and repeated calls do not add blocks.
    if (*fresh == CurrentPrepared())
        return;
    // Pairs with the acquire load in CurrentPrepared: whoever sees the new pointer sees the block
    // filled. Handing over ownership afterwards does not move the block itself.
    g_prepared.store(fresh.get(), std::memory_order_release);
    PublishedBlocks().push_back(std::move(fresh));
}

// The result is either a constant text from the table or the caller's buffer, so the buffer must
// live as long as the result is used.
const char* DescribeSignal(int signal, int code, char* buffer, std::size_t size)
{
    if (const SignalText* entry = FindSignal(signal, code))
        return entry->text;
    std::snprintf(buffer, size, "error type:%d", signal);
    return buffer;
}

std::int32_t CrashErrorCode(int signal, int code)
{
    if (const SignalText* entry = FindSignal(signal, code))
        return entry->crashCode;
    // Signal 6 with code 0 gives 600.
    return signal * 100 + code;
}

void BuildNotice(unsigned char (&record)[kNoticeSize], std::int32_t second, std::int16_t third, std::int32_t fourth,
                 std::int32_t fifth, bool sixth, const char* text)
{
    // Clearing the record also ends the text: at most 900 bytes are copied from offset 18, up to
    // offset 917, and the last two of the 920 bytes stay zero.
    std::memset(record, 0, sizeof record);
    auto put16 = [&](std::size_t at, std::uint16_t value)
    {
        record[at] = static_cast<unsigned char>(value & 0xFF);
        record[at + 1] = static_cast<unsigned char>(value >> 8);
    };
    // Lowest byte first by shifting, so the layout does not depend on the machine: 0x2EA60 is
    // stored as 60 EA 02 00.
    auto put32 = [&](std::size_t at, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            record[at + i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
    };
    put16(0, static_cast<std::uint16_t>(third));
    put32(4, static_cast<std::uint32_t>(second));
    put32(8, static_cast<std::uint32_t>(fourth));
    put32(12, static_cast<std::uint32_t>(fifth));
    put16(16, sixth ? 0 : 4);
    if (text)
    {
        std::size_t length = 0;
        while (length < 900 && text[length] != '\0')
            ++length;
        std::memcpy(record + 18, text, length);
    }
}

} // namespace ravek

using namespace ravek;

extern "C"
{

    void util_set_se_translator(ravek_signal_handler handler)
    {
        // Comes before the handlers are installed, so that a signal arriving right after finds
        // current names and a loaded unwinder.
        PrepareCrashReport();
        struct sigaction action
        {
        };
        action.sa_sigaction = handler;
        ::sigemptyset(&action.sa_mask);
        // SA_SIGINFO passes the siginfo_t that the code is read from. SA_ONSTACK uses the thread's
        // alternate stack if it has set one up. As the mask is empty, a different one of these
        // signals raised inside the handler is still delivered, and can reach the check for a
        // nested fault.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        // The four signals are installed independently: a failure is logged as a warning, and the
        // others are still tried.
        if (::sigaction(SIGSEGV, &action, nullptr) != 0)
            warning("set sigaction(SIGSEGV) failed.");
        if (::sigaction(SIGBUS, &action, nullptr) != 0)
            warning("set sigaction(SIGBUS) failed.");
        if (::sigaction(SIGFPE, &action, nullptr) != 0)
            warning("set sigaction(SIGFPE) failed.");
        if (::sigaction(SIGILL, &action, nullptr) != 0)
            warning("set sigaction(SIGILL) failed.");
    }

    void seh_translator(int signal, siginfo_t* info, void*)
    {
        // One report per process. A thread that faults while another reports
        // waits for the abort; a fault inside the report aborts at once.
        static std::atomic<bool> reporting{false};
        static std::atomic<pthread_t> reporter{};
        if (reporting.exchange(true))
        {
            // The same thread here means that the report itself faulted. Waiting would hang the
            // process, since this is the thread that is to abort it.
            if (pthread_equal(reporter.load(), ::pthread_self()))
                AbortProcess();
            for (;;)
                ::pause();
        }
        reporter.store(::pthread_self());

        // Without signal information the code is 0, which no table row has, so the signal's -1 row
        // applies.
        const int code = info ? info->si_code : 0;
        char buffer[32];
        const char* description = DescribeSignal(signal, code, buffer, sizeof buffer);

        SafeRecord title;
        title.Add("************** Exception ");
        title.Add(description);
        title.Add(" occurred. Exception report:");
        title.AddRepeated('*', 60);
        WriteReportLine(title.c_str());

        void* frames[100];
        const int count = ::backtrace(frames, 100);
        for (int i = 0; i < count; ++i)
            WriteFrameLine(frames[i]);

        char stars[123];
        std::memset(stars, '*', 122);
        stars[122] = '\0';
        WriteReportLine(stars);

        // Keeps the low 16 bits and sets bit 17: 60000 (0xEA60) becomes 0x2EA60, or 191072.
        const std::int32_t crashCode = (CrashErrorCode(signal, code) & 0xFFFF) | 0x20000;
        if (kerbo::SendInfoFunction sendInfo = kerbo::BoundSendInfo())
        {
            unsigned char record[kNoticeSize];
            BuildNotice(record, crashCode, 5, 0, 0, true, nullptr);
            sendInfo(20, kNoticeType, record);
        }
        else
        {
            WriteErrorLine("Can't send extended error notification: VORNIK SendInfo function is missing");
        }

        WriteReportLine("!!! Abort process. Check created dump if automatic dumping is configured.");
        AbortProcess();
    }

    std::int32_t SendVornikError(std::int32_t first, std::int32_t second, std::int16_t third, std::int32_t fourth,
                                 std::int32_t fifth, bool sixth, const char* text)
    {
        unsigned char record[kNoticeSize];
        BuildNotice(record, second, third, fourth, fifth, sixth, text);
        if (kerbo::SendInfoFunction sendInfo = kerbo::BoundSendInfo())
            return sendInfo(first, kNoticeType, record);
        // Uses the ordinary logging call, since this function is for normal code; the handler
        // writes the same text with WriteErrorLine.
        error("Can't send extended error notification: VORNIK SendInfo function is missing");
        return -1;
    }

} // extern "C"
