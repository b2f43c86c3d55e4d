// The raise family and the OS error records (the exception classes are in
// the base layer, kerbo/Errors.h).

#include "kerbo/Errors.h"

#include "LogFamilies.h"
#include "LogRecord.h"

#include "kerbo/Assert.h"
#include "kerbo/ProcessUtils.h"
#include "kerbo/TextUtils.h"

#include <ravek/errors.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{

// The system's message text for an error number.
const char* Describe(int number, char* buffer, std::size_t size)
{
    return ::strerror_r(number, buffer, size);
}

enum class RaiseKind
{
    Plain,
    Os,
    Socket
};

// The place a raise or record names: the given one, or the thread's.
struct Place
{
    const char* file;
    int line;
};

Place ThreadPlace()
{
    const ravek::ThreadLogState& st = ravek::ThreadState();
    return {kerbo::GetShortName(st.placeFile), st.placeLine};
}

Place GivenPlace(const char* file, int line)
{
    return {kerbo::GetShortName(file ? file : ""), line};
}

constexpr std::size_t kFormattedSize = CEmptyError::kTextSize - 1; // at most 4094 characters

// errno is the one the caller left: the description names the failure that
// made the caller raise, not whatever formatting did to errno.
[[noreturn]] void Raise(RaiseKind kind, Place where, int code, const char* formatted, int number)
{
    if (kind == RaiseKind::Plain)
        throw CError(code, formatted, where.file, where.line);

    char description[256];
    const char* text = Describe(number, description, sizeof description);
    char message[kFormattedSize];
    if (kind == RaiseKind::Os)
    {
        std::snprintf(message, sizeof message, "(%s at %d): %s OS error description is '%s'.", where.file, where.line,
                      formatted, text);
        throw COSError(code, message, where.file, where.line);
    }
    std::snprintf(message, sizeof message, "(%s at %d): %s %s.", where.file, where.line, formatted, text);
    throw CSocError(code, message, where.file, where.line);
}

void WriteOsRecord(bool socket, Place where, const char* format, va_list args)
{
    // Before anything else can change it.
    const int number = socket ? kerbo::lastOsError() : errno;
    ravek::BeginRecord(socket ? "S" : "O");
    ravek::AppendProgramPrefix();
    ravek::aprintf("(%s at %d) ", where.file, where.line);
    ravek::vaprintf(format, args);
    char description[256];
    const char* text = Describe(number, description, sizeof description);
    if (socket)
        ravek::aprintf("OS error description: %s.", text);
    else
        ravek::aprintf(" OS error description: [%d] [%s].", number, text);
    ravek::EndRecord();
    ravek::FlushErrorsFamily();
}

} // namespace

extern "C"
{

    const char* place(const char* file, int line)
    {
        const int savedErrno = errno;
        ravek::ThreadLogState& st = ravek::ThreadState();
        if (!file)
        {
            mivo::AssertFailImpl("file != nullptr", "place", __FILE__, __LINE__);
            file = "";
        }
        const std::size_t length = std::strlen(file);
        if (length > ravek::kPlaceFileLength)
            KERBO_ASSERT_GE(ravek::kPlaceFileLength, length);
        const std::size_t kept = length < ravek::kPlaceFileLength ? length : ravek::kPlaceFileLength;
        std::memcpy(st.placeFile, file, kept);
        st.placeFile[kept] = '\0';
        st.placeLine = line;
        errno = savedErrno;
        return st.placeFile;
    }

#define RAVEK_RAISE(kind, where, code, format)                                                                         \
    const int number = kind == RaiseKind::Socket ? kerbo::lastOsError() : errno;                                       \
    const Place placeUsed = where;                                                                                     \
    char formatted[kFormattedSize] = {};                                                                               \
    if (format)                                                                                                        \
    {                                                                                                                  \
        va_list args;                                                                                                  \
        va_start(args, format);                                                                                        \
        std::vsnprintf(formatted, sizeof formatted, format, args);                                                     \
        va_end(args);                                                                                                  \
    }                                                                                                                  \
    Raise(kind, placeUsed, code, formatted, number)

    void rvraise(const char* format, ...)
    {
        RAVEK_RAISE(RaiseKind::Plain, ThreadPlace(), 0, format);
    }

    void rvraise_ex(const char* file, int line, const char* format, ...)
    {
        RAVEK_RAISE(RaiseKind::Plain, GivenPlace(file, line), 0, format);
    }

    void rvraisec(int code, const char* format, ...)
    {
        RAVEK_RAISE(RaiseKind::Plain, ThreadPlace(), code, format);
    }

    void rvraisec_ex(const char* file, int line, int code, const char* format, ...)
    {
        RAVEK_RAISE(RaiseKind::Plain, GivenPlace(file, line), code, format);
    }

    void rvraiseos(const char* format, ...)
    {
        RAVEK_RAISE(RaiseKind::Os, ThreadPlace(), 0, format);
    }

    void rvraiseos_ex(const char* file, int line, const char* format, ...)
    {
        RAVEK_RAISE(RaiseKind::Os, GivenPlace(file, line), 0, format);
    }

    void rvraisesoc(const char* format, ...)
    {
        RAVEK_RAISE(RaiseKind::Socket, ThreadPlace(), 0, format);
    }

    void rvraisesoc_ex(const char* file, int line, const char* format, ...)
    {
        RAVEK_RAISE(RaiseKind::Socket, GivenPlace(file, line), 0, format);
    }

#undef RAVEK_RAISE

    void oserrori(const char* format, ...)
    {
        const int number = errno;
        const Place where = ThreadPlace();
        errno = number;
        va_list args;
        va_start(args, format);
        WriteOsRecord(false, where, format, args);
        va_end(args);
    }

    void oserrori_ex(const char* file, int line, const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        WriteOsRecord(false, GivenPlace(file, line), format, args);
        va_end(args);
    }

    void socerrori(const char* format, ...)
    {
        const int number = errno;
        const Place where = ThreadPlace();
        errno = number;
        va_list args;
        va_start(args, format);
        WriteOsRecord(true, where, format, args);
        va_end(args);
    }

    void socerrori_ex(const char* file, int line, const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        WriteOsRecord(true, GivenPlace(file, line), format, args);
        va_end(args);
    }

} // extern "C"
