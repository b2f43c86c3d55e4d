// The class library's foundation, without windows: CObject with run-time
// class information, the exceptions (thrown as pointers, caught as
// `CArchiveException* e` and ended with e->Delete()), files in memory and on
// disk, the archive with its byte format, and CString (afxstr.h).
//
// Threads: objects here are not shared between threads unless the caller
// locks; the free functions are safe from any thread.
#pragma once

#include <cstddef>
#include <string>

#include <windows.h>

// ------------------------------------------------------------ basics
#define AFXAPI
#define AFX_CDECL
#define AFX_INLINE inline
#define AFX_STATIC static
#define AFX_STATIC_DATA static
#define AFX_MSG_CALL
#define PASCAL
#define afx_msg

// Debug checks of the class library are off, as in its release build: a
// failed ASSERT is no error, VERIFY still evaluates its expression.
#define ASSERT(f) ((void)0)
#define ASSERT_VALID(p) ((void)0)
#define ASSERT_KINDOF(c, p) ((void)0)
#define VERIFY(f) ((void)(f))
#define DEBUG_ONLY(f) ((void)0)
#define TRACE(...) ((void)0)
#define TRACE0(s) ((void)0)
#define TRACE1(s, a) ((void)0)
#define TRACE2(s, a, b) ((void)0)
#define AFXASSUME(f) ((void)0)
// ENSURE is no debug check: a false condition throws, as at home.
#define ENSURE(f)                                                                                                      \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(f))                                                                                                      \
        {                                                                                                              \
            AfxThrowInvalidArgException();                                                                             \
        }                                                                                                              \
    } while (0)
#define ENSURE_ARG(f) ENSURE(f)
#define UNUSED_ALWAYS(x) ((void)(x))

#ifndef _countof
#define _countof(a) (sizeof(a) / sizeof((a)[0]))
#endif

class CObject;
class CArchive;
class CException;
class CString;

[[noreturn]] void AFXAPI AfxThrowInvalidArgException();

#include "afxstr.h"

// --------------------------------------------------------- module state
// The resources of "the current module": each library that runs with its
// own module state (AFX_MANAGE_STATE, afxwin.h) finds its own dialogs and
// strings; without one the program's state is current. AfxSetResourceHandle
// changes the current state's handle until it is set back.
HINSTANCE AFXAPI AfxGetResourceHandle();
void AFXAPI AfxSetResourceHandle(HINSTANCE resources);
HINSTANCE AFXAPI AfxGetInstanceHandle();
// The module that holds the resource: the current resource handle when it
// has one of that name and type, else the current state's own module, else
// the current resource handle.
HINSTANCE AFXAPI AfxFindResourceHandle(LPCSTR name, LPCSTR type);

// ----------------------------------------------- run-time class information
struct CRuntimeClass
{
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                  // 0xFFFF: not serialisable
    CObject* (*m_pfnCreateObject)(); // null: not creatable
    CRuntimeClass* m_pBaseClass;
    CRuntimeClass* m_pNextClass; // unused; kept for the layout

    // A new object of the class (DECLARE_DYNCREATE), or null when the class
    // is not creatable or memory ran out.
    CObject* CreateObject();
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                                    \
public:                                                                                                                \
    static CRuntimeClass class##class_name;                                                                            \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                                  \
    DECLARE_DYNAMIC(class_name)                                                                                        \
    static CObject* PASCAL CreateObject();

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                                           \
    CRuntimeClass class_name::class##class_name = {                                                                    \
        #class_name, static_cast<int>(sizeof(class class_name)), wSchema, pfnNew, RUNTIME_CLASS(base_class_name),      \
        nullptr};                                                                                                      \
    CRuntimeClass* class_name::GetRuntimeClass() const                                                                 \
    {                                                                                                                  \
        return RUNTIME_CLASS(class_name);                                                                              \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                                 \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                               \
    CObject* PASCAL class_name::CreateObject()                                                                         \
    {                                                                                                                  \
        return new class_name;                                                                                         \
    }                                                                                                                  \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

// The object is of the class, or of a class derived from it (by the
// classes' run-time information).
#define DYNAMIC_DOWNCAST(class_name, object)                                                                           \
    (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), object)))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))

class CObject
{
public:
    static CRuntimeClass classCObject;
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    BOOL IsKindOf(const CRuntimeClass* cls) const;
    BOOL IsSerializable() const;
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const {}

protected:
    CObject() = default;

private:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* cls, CObject* object);

// ------------------------------------------------------------ exceptions
// Every exception is thrown as a pointer to a heap object; the catcher ends
// it with Delete(). Static objects (m_bAutoDelete FALSE) survive Delete().
class CException : public CObject
{
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}
    void Delete();
    // The English text of the error, cut to fit maxError (with its zero).
    virtual BOOL GetErrorMessage(LPSTR error, UINT maxError, UINT* helpContext = nullptr) const;
    // A message box with the error text (or the string messageId when the
    // exception has none), owned as AfxMessageBox owns its boxes.
    virtual int ReportError(UINT type = MB_OK, UINT messageId = 0);

    BOOL m_bAutoDelete;
};

class CSimpleException : public CException
{
    DECLARE_DYNAMIC(CSimpleException)
public:
    explicit CSimpleException(BOOL autoDelete = TRUE) : CException(autoDelete) {}
    BOOL GetErrorMessage(LPSTR error, UINT maxError, UINT* helpContext = nullptr) const override;

protected:
    virtual LPCSTR Text() const = 0;
};

class CMemoryException : public CSimpleException
{
    DECLARE_DYNAMIC(CMemoryException)
public:
    using CSimpleException::CSimpleException;

protected:
    LPCSTR Text() const override;
};

class CNotSupportedException : public CSimpleException
{
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    using CSimpleException::CSimpleException;

protected:
    LPCSTR Text() const override;
};

class CInvalidArgException : public CSimpleException
{
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    using CSimpleException::CSimpleException;

protected:
    LPCSTR Text() const override;
};

// "The user has been told": validation that failed after its message box.
class CUserException : public CSimpleException
{
    DECLARE_DYNAMIC(CUserException)
public:
    using CSimpleException::CSimpleException;

protected:
    LPCSTR Text() const override;
};

class CFileException : public CException
{
    DECLARE_DYNAMIC(CFileException)
public:
    enum
    {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };
    explicit CFileException(int cause = none, LONG osError = -1, LPCSTR fileName = nullptr);
    BOOL GetErrorMessage(LPSTR error, UINT maxError, UINT* helpContext = nullptr) const override;
    // The cause for an errno value.
    static int PASCAL ErrnoToException(int error);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class CArchiveException : public CException
{
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum
    {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema
    };
    explicit CArchiveException(int cause = none, LPCSTR fileName = nullptr);
    BOOL GetErrorMessage(LPSTR error, UINT maxError, UINT* helpContext = nullptr) const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AFXAPI AfxThrowMemoryException();
[[noreturn]] void AFXAPI AfxThrowNotSupportedException();
[[noreturn]] void AFXAPI AfxThrowUserException();
[[noreturn]] void AFXAPI AfxThrowFileException(int cause, LONG osError = -1, LPCSTR fileName = nullptr);
[[noreturn]] void AFXAPI AfxThrowArchiveException(int cause, LPCSTR fileName = nullptr);

// ----------------------------------------------------------------- files
// A file on disk over a POSIX descriptor. The constructor that opens
// throws CFileException; Open answers FALSE and fills the exception given.
// Read answers the bytes read (0 at the end); Write writes all or throws.
class CFile : public CObject
{
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000,
    };
    enum SeekPosition
    {
        begin = 0x0,
        current = 0x1,
        end = 0x2
    };
    static const HANDLE hFileNull;

    CFile();
    explicit CFile(HANDLE file);
    CFile(LPCSTR fileName, UINT openFlags);
    ~CFile() override;

    virtual BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr);
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual void SetLength(ULONGLONG newLength);
    virtual ULONGLONG GetLength() const;
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual void Flush();
    virtual void Close();
    virtual void Abort();
    virtual CString GetFileName() const;
    virtual CString GetFilePath() const { return m_strFileName; }
    operator HANDLE() const { return m_hFile; }

    HANDLE m_hFile;

protected:
    BOOL m_bCloseOnDelete;
    CString m_strFileName;

private:
    int Descriptor() const;
};

// A file in memory. Without a buffer of the caller's it grows in steps of
// growBytes. With one (constructor or Attach):
//   growBytes 0: the caller's bytes are the file's contents (its length is
//     their size); it never grows, a write past its end throws
//     CMemoryException, and the buffer stays the caller's;
//   growBytes > 0: the buffer (from malloc) is empty room the file may
//     realloc and grow; the file owns it from then on.
// Detach hands the block (malloc'd, the caller frees it with free) and its
// length over and leaves the file empty.
class CMemFile : public CFile
{
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT growBytes = 1024);
    CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes = 0);
    ~CMemFile() override;

    void Attach(BYTE* buffer, UINT bufferSize, UINT growBytes = 0);
    BYTE* Detach();

    BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    void SetLength(ULONGLONG newLength) override;
    ULONGLONG GetLength() const override { return m_nFileSize; }
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }
    CString GetFileName() const override { return CString(); }

protected:
    virtual BYTE* Alloc(SIZE_T bytes);
    virtual BYTE* Realloc(BYTE* block, SIZE_T bytes);
    virtual void Free(BYTE* block);
    virtual void GrowFile(SIZE_T newLength);

    UINT m_nGrowBytes;
    SIZE_T m_nPosition;
    SIZE_T m_nBufferSize;
    SIZE_T m_nFileSize;
    BYTE* m_lpBuffer;
    BOOL m_bAutoDelete;
};

// ---------------------------------------------------------------- archive
// A buffered stream of values over a CFile, in the class library's byte
// format (little-endian):
//   bool, char, BYTE: 1 byte (bool as 0 or 1); short, WORD: 2; int, LONG,
//   UINT, DWORD, float: 4; LONGLONG, ULONGLONG, double: 8;
//   CString: its length, then its bytes without a terminator; the length
//   is one byte when below 0xFF, else 0xFF and a WORD when below 0xFFFE,
//   else 0xFF 0xFFFF and a DWORD (when below 0xFFFFFFFF), else also
//   0xFFFFFFFF and a ULONGLONG. A length preceded by 0xFF 0xFFFE announces
//   UTF-16 characters; reading one into a CString converts it to 1251.
// `long` has no operator: its size differs from the home one (4 bytes), so
// the caller says which width it means.
//
// Reading a value past the end of the data throws CArchiveException
// (endOfFile); Read of raw bytes answers how many it got. Storing into a
// loading archive throws readOnly, loading from a storing one writeOnly.
// Close flushes what is stored (a loading archive gives back what it read
// ahead, so the file's position is after the last value read) and lets go
// of the file; destroying an archive that is not closed closes it (without
// flushing under bNoFlushOnDelete), swallowing errors.
class CArchive
{
public:
    enum Mode
    {
        store = 0,
        load = 1,
        bNoFlushOnDelete = 2,
        bNoByteSwap = 4
    };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    BOOL IsBufferEmpty() const { return m_lpBufCur == m_lpBufMax; }
    CFile* GetFile() const { return m_pFile; }
    UINT GetObjectSchema() { return m_nObjectSchema; }
    void SetObjectSchema(UINT schema) { m_nObjectSchema = schema; }

    UINT Read(void* buffer, UINT count);
    // Reads exactly count bytes or throws endOfFile.
    void EnsureRead(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    void Flush();
    void Close();
    void Abort();

    CArchive& operator<<(bool value);
    CArchive& operator<<(char value);
    CArchive& operator<<(BYTE value);
    CArchive& operator<<(short value);
    CArchive& operator<<(WORD value);
    CArchive& operator<<(int value);
    CArchive& operator<<(UINT value);
    CArchive& operator<<(LONGLONG value);
    CArchive& operator<<(ULONGLONG value);
    CArchive& operator<<(float value);
    CArchive& operator<<(double value);
    CArchive& operator<<(const CString& value);
    CArchive& operator<<(LPCSTR value);
    CArchive& operator<<(char* value) { return *this << static_cast<LPCSTR>(value); }
    // Objects are not archived through pointers here; without this a
    // pointer would turn into a bool.
    template <class T>
    CArchive& operator<<(T* value) = delete;

    CArchive& operator>>(bool& value);
    CArchive& operator>>(char& value);
    CArchive& operator>>(BYTE& value);
    CArchive& operator>>(short& value);
    CArchive& operator>>(WORD& value);
    CArchive& operator>>(int& value);
    CArchive& operator>>(UINT& value);
    CArchive& operator>>(LONGLONG& value);
    CArchive& operator>>(ULONGLONG& value);
    CArchive& operator>>(float& value);
    CArchive& operator>>(double& value);
    CArchive& operator>>(CString& value);

    CString m_strFileName;

private:
    template <class T>
    CArchive& Put(T value);
    template <class T>
    CArchive& Get(T& value);
    void CheckStoring() const;
    void CheckLoading() const;
    // Makes at least needed bytes available in the buffer or throws
    // endOfFile.
    void FillBuffer(UINT needed);
    void WriteStringLength(ULONGLONG length, bool wide);
    ULONGLONG ReadStringLength(bool& wide);

    CFile* m_pFile;
    UINT m_nMode;
    UINT m_nObjectSchema;
    BOOL m_bUserBuf;
    int m_nBufSize;
    BYTE* m_lpBufStart;
    BYTE* m_lpBufCur;
    BYTE* m_lpBufMax;
};
