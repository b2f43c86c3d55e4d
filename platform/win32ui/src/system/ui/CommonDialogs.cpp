// The file dialogs: the record of home in and out, the choice from
// win32ui::GetSystemDialogs().
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "commdlg.h"
#include "system/base/SystemBase.h"
#include "win32ui/Presenter.h"

namespace
{

// Kept per thread and reset at the start of each Run, so it describes this thread's latest dialog
// only.
thread_local DWORD t_error = 0;

// The pairs of NUL-ended texts up to the empty one, each kept with its NUL,
// and how many pairs there are.
std::string FilterPairs(LPCSTR filter, DWORD& pairs)
{
    // For "Text\0*.txt\0\0" the result is "Text\0*.txt\0" with pairs at 1; the final empty text is
    // not copied.
    std::string out;
    pairs = 0;
    if (!filter)
        return out;
    const char* p = filter;
    while (*p)
    {
        std::size_t description = std::strlen(p);
        const char* pattern = p + description + 1;
        std::size_t patternLength = std::strlen(pattern);
        out.append(p, description + 1);
        out.append(pattern, patternLength + 1);
        ++pairs;
        // An empty pattern may be the list's own end, so reading on could leave the caller's
        // buffer. The pair still counts.
        if (patternLength == 0)
            break;
        p = pattern + patternLength + 1;
    }
    return out;
}

// Accepts both separators: "C:\a\b.txt" gives 5, and a bare name gives 0.
std::size_t NameStart(const std::string& path)
{
    std::size_t sep = path.find_last_of("/\\");
    return sep == std::string::npos ? 0 : sep + 1;
}

// Checks the record, lets the dialog choose a path, then writes the results back. The record's
// output fields are changed only once the path is known to fit.
BOOL Run(LPOPENFILENAMEA ofn, bool save)
{
    t_error = 0;
    if (!ofn)
    {
        t_error = CDERR_INITIALIZATION;
        return FALSE;
    }
    if (ofn->lStructSize != sizeof(OPENFILENAMEA) && ofn->lStructSize != OPENFILENAME_SIZE_VERSION_400)
    {
        t_error = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (!ofn->lpstrFile || ofn->nMaxFile == 0)
    {
        t_error = CDERR_INITIALIZATION;
        return FALSE;
    }
    DWORD pairs = 0;
    std::string filter = FilterPairs(ofn->lpstrFilter, pairs);
    DWORD index = ofn->nFilterIndex;
    // The index counts from 1. With 3 pairs, both 0 and 5 become 1; without pairs the caller's
    // value passes through.
    if (pairs && (index == 0 || index > pairs))
        index = 1;
    // The initial name is the buffer's text; without one, the initial
    // folder, marked as a folder by its trailing '/'.
    std::string path(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
    if (path.empty() && ofn->lpstrInitialDir && *ofn->lpstrInitialDir)
    {
        path = ofn->lpstrInitialDir;
        if (path.back() != '/' && path.back() != '\\')
            path += '/';
    }
    std::string title = ofn->lpstrTitle ? ofn->lpstrTitle : "";

    win32ui::ISystemDialogs* dialogs = win32ui::GetSystemDialogs();
    // Returning here leaves t_error at 0, so CommDlgExtendedError reports no error when nothing
    // was chosen.
    if (!dialogs || !dialogs->ChooseFile(ofn->hwndOwner, save, title, filter, index, path, ofn->Flags))
        return FALSE;
    if (path.empty())
    {
        t_error = FNERR_INVALIDFILENAME;
        return FALSE;
    }

    std::size_t nameStart = NameStart(path);
    // The first search starts at the name, so a dot in a folder is not taken for an extension:
    // "/a.b/file" has none. Once the name is known to hold a dot, the last one in the path must be
    // in the name.
    std::size_t dot = path.find('.', nameStart) == std::string::npos ? std::string::npos : path.rfind('.');
    if (dot == std::string::npos && ofn->lpstrDefExt && *ofn->lpstrDefExt)
    {
        std::string ext = ofn->lpstrDefExt;
        // Leading dots are dropped, so ".txt" and "txt" both append ".txt".
        while (!ext.empty() && ext.front() == '.')
            ext.erase(0, 1);
        if (!ext.empty())
        {
            path += '.' + ext;
            // Points at the dot just added: "a" becomes "a.txt", and 5 - 3 - 1 is 1.
            dot = path.size() - ext.size() - 1;
        }
    }
    // Tested after the default extension is added, with one byte more for the NUL.
    if (path.size() + 1 > ofn->nMaxFile)
    {
        // As at home, the size needed goes into the buffer's first two
        // bytes when it has them.
        t_error = FNERR_BUFFERTOOSMALL;
        if (ofn->nMaxFile >= 2)
        {
            WORD needed = static_cast<WORD>(std::min<std::size_t>(path.size() + 1, 0xFFFF));
            std::memcpy(ofn->lpstrFile, &needed, sizeof(needed));
        }
        return FALSE;
    }
    std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
    ofn->nFilterIndex = pairs ? index : ofn->nFilterIndex;
    ofn->nFileOffset = static_cast<WORD>(std::min<std::size_t>(nameStart, 0xFFFF));
    // The extension's offset has three cases: the ending NUL when there is no dot, 0 when the path
    // ends in a dot, and otherwise the character after the dot. "/d/a.txt" gives a name offset of
    // 3 and an extension offset of 5.
    if (dot == std::string::npos)
        ofn->nFileExtension = static_cast<WORD>(std::min<std::size_t>(path.size(), 0xFFFF));
    else if (dot + 1 == path.size())
        ofn->nFileExtension = 0;
    else
        ofn->nFileExtension = static_cast<WORD>(std::min<std::size_t>(dot + 1, 0xFFFF));
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0)
    {
        win32ui::internal::CopyCut(path.substr(nameStart), ofn->lpstrFileTitle, ofn->nMaxFileTitle);
    }
    // The comparison ignores case. Without a default extension, or without a dot in the name, the
    // flag stays as the caller passed it.
    if (ofn->lpstrDefExt && dot != std::string::npos)
    {
        std::string ext = path.substr(dot + 1);
        std::string def = ofn->lpstrDefExt;
        bool same = ext.size() == def.size();
        for (std::size_t i = 0; same && i < ext.size(); ++i)
            same = std::tolower(static_cast<unsigned char>(ext[i])) == std::tolower(static_cast<unsigned char>(def[i]));
        if (same)
            ofn->Flags &= ~OFN_EXTENSIONDIFFERENT;
        else
            ofn->Flags |= OFN_EXTENSIONDIFFERENT;
    }
    return TRUE;
}

} // namespace

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn)
{
    return Run(ofn, false);
}

BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn)
{
    return Run(ofn, true);
}

// Reading the error does not clear it; the next dialog on this thread does.
DWORD CommDlgExtendedError()
{
    return t_error;
}
