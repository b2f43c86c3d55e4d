// The exceptions: all thrown as pointers to heap objects, as the class
// library's callers expect.
#include "afxwin.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

// Gives each exception a readable message and supplies the AfxThrow functions that raise them. The
// simple classes return a fixed Text, while file and archive exceptions turn a cause code into a
// pattern and put the file name into it; both routes end in CopyText. ReportError shows the result
// through the virtual GetErrorMessage. Whoever catches one of these pointers ends its life with
// Delete, which also copes with the shared out-of-memory object.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace
{

// The help context is cleared even when there is no buffer to fill and the answer is FALSE.
BOOL CopyText(LPCSTR text, LPSTR error, UINT maxError, UINT* helpContext)
{
    if (helpContext != nullptr)
    {
        *helpContext = 0;
    }
    if (error == nullptr || maxError == 0)
    {
        return FALSE;
    }
    // The limit counts the terminating null: with maxError 4, "Out of memory." becomes "Out". A
    // cut text still returns TRUE.
    lstrcpynA(error, text, static_cast<int>(maxError));
    return TRUE;
}

// Puts the quoted name, or the unnamed placeholder, in place of "%s". With the name a.txt,
// "accessing %s." becomes "accessing 'a.txt'."; without one it becomes "accessing the file.". This
// is plain replacement, not formatting, so a percent sign in the name has no effect.
CString WithName(LPCSTR pattern, const CString& name, LPCSTR unnamed)
{
    CString quoted = name.IsEmpty() ? CString(unnamed) : "'" + name + "'";
    CString out(pattern);
    out.Replace("%s", quoted);
    // A sentence starting with the unnamed placeholder starts upper-case.
    if (name.IsEmpty() && !out.IsEmpty() && out[0] >= 'a' && out[0] <= 'z')
    {
        out.SetAt(0, static_cast<char>(out[0] - 'a' + 'A'));
    }
    return out;
}

LPCSTR FileCauseText(int cause)
{
    switch (cause)
    {
// Each entry of the included list becomes a case that returns its literal, so the texts need no
// storage of their own and the pointer stays valid.
#define AFX_FILE_CAUSE(c, text)                                                                                        \
    case CFileException::c:                                                                                            \
        return text;
#include "ExceptionTexts.def"
    default:
        return "An unknown error occurred while accessing %s.";
    }
}

LPCSTR ArchiveCauseText(int cause)
{
    switch (cause)
    {
#define AFX_ARCHIVE_CAUSE(c, text)                                                                                     \
    case CArchiveException::c:                                                                                         \
        return text;
#include "ExceptionTexts.def"
    default:
        return "An unknown error occurred while reading or writing %s.";
    }
}

} // namespace

void CException::Delete()
{
    // An object made without auto-delete survives this call. Any other is gone afterwards and must
    // not be touched, not even to rethrow it.
    if (m_bAutoDelete > 0)
    {
        delete this;
    }
}

BOOL CException::GetErrorMessage(LPSTR error, UINT maxError, UINT* helpContext) const
{
    // The base class has no text, but the buffer is still made an empty string so that a caller
    // ignoring FALSE reads something defined.
    if (error != nullptr && maxError > 0)
    {
        *error = '\0';
    }
    if (helpContext != nullptr)
    {
        *helpContext = 0;
    }
    return FALSE;
}

int CException::ReportError(UINT type, UINT messageId)
{
    char text[512];
    // The exception's own text comes first, then the caller's messageId, then a general sentence.
    // Texts longer than 511 characters are cut.
    if (GetErrorMessage(text, sizeof text))
    {
        return AfxMessageBox(text, type);
    }
    if (messageId == 0)
    {
        return AfxMessageBox("An unexpected error occurred.", type);
    }
    return AfxMessageBox(messageId, type);
}

BOOL CSimpleException::GetErrorMessage(LPSTR error, UINT maxError, UINT* helpContext) const
{
    return CopyText(Text(), error, maxError, helpContext);
}

LPCSTR CMemoryException::Text() const
{
    return "Out of memory.";
}

LPCSTR CNotSupportedException::Text() const
{
    return "The operation is not supported.";
}

LPCSTR CInvalidArgException::Text() const
{
    return "An argument is not valid.";
}

LPCSTR CUserException::Text() const
{
    return "The entry was refused.";
}

CFileException::CFileException(int cause, LONG osError, LPCSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
{
}

BOOL CFileException::GetErrorMessage(LPSTR error, UINT maxError, UINT* helpContext) const
{
    // The temporary string from WithName lives until CopyText has returned, so its characters are
    // copied in time.
    return CopyText(WithName(FileCauseText(m_cause), m_strFileName, "the file"), error, maxError, helpContext);
}

// Folds errno values into the coarser causes. The raw number is not kept by this mapping, so
// callers that need it must store it separately, as m_lOsError does.
int PASCAL CFileException::ErrnoToException(int error)
{
    switch (error)
    {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    // A directory counts as refused access, the same cause CFile::Open sets when it finds one
    // itself.
    case EISDIR:
    case EEXIST:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EBUSY:
    case ETXTBSY:
        return sharingViolation;
    // lseek reports EINVAL for a position before the start of the file.
    case EINVAL:
        return badSeek;
    case EIO:
        return hardIO;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return diskFull;
    default:
        return genericException;
    }
}

CArchiveException::CArchiveException(int cause, LPCSTR fileName) : m_cause(cause), m_strFileName(fileName)
{
}

BOOL CArchiveException::GetErrorMessage(LPSTR error, UINT maxError, UINT* helpContext) const
{
    return CopyText(WithName(ArchiveCauseText(m_cause), m_strFileName, "the archive"), error, maxError, helpContext);
}

void AFXAPI AfxThrowMemoryException()
{
    // Out of memory there may be no room for a new exception: one static
    // object serves every throw, and its Delete keeps it.
    static CMemoryException s_outOfMemory(FALSE);
    // Thrown by pointer like the others, so one catch of CException* covers both the static and
    // the heap objects.
    throw &s_outOfMemory;
}

void AFXAPI AfxThrowNotSupportedException()
{
    // The catcher owns the object and must call Delete on it; the same holds for the throw
    // functions below.
    throw new CNotSupportedException();
}

void AFXAPI AfxThrowInvalidArgException()
{
    throw new CInvalidArgException();
}

void AFXAPI AfxThrowUserException()
{
    throw new CUserException();
}

void AFXAPI AfxThrowFileException(int cause, LONG osError, LPCSTR fileName)
{
    throw new CFileException(cause, osError, fileName);
}

void AFXAPI AfxThrowArchiveException(int cause, LPCSTR fileName)
{
    throw new CArchiveException(cause, fileName);
}
