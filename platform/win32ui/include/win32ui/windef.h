// The basic types of the window model: handles, messages, rectangles and the
// records that travel with messages, laid out as the client code expects
// them. Built on the base library's Win32-style layer, which already holds
// BOOL, WORD, DWORD, BYTE, LONG, HANDLE, HMODULE, SYSTEMTIME and friends.
//
// Text inside the model is bytes in code page 1251. WCHAR is a UTF-16 unit
// (char16_t), so string-table blocks and the Unicode clipboard keep their
// home layout.
#pragma once

#include <cstdint>
#include <cstddef>

#include "Win32Linux.h"

#ifndef WINAPI
#define WINAPI
#endif
#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef APIENTRY
#define APIENTRY
#endif
#ifndef __stdcall
#define __stdcall
#endif

typedef int INT;
typedef unsigned int UINT;
typedef unsigned long ULONG;
typedef short SHORT;
typedef unsigned short USHORT;
typedef unsigned char UCHAR;
typedef long long LONGLONG;
typedef unsigned long long ULONGLONG;
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef std::uintptr_t DWORD_PTR;
typedef ULONG_PTR SIZE_T;
// As wide as a pointer, like LPARAM and LRESULT, so a message can carry a handle or the address of
// a record through a cast without losing bits.
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef WORD ATOM;
typedef DWORD COLORREF;
typedef DWORD LCID;
typedef WORD LANGID;
typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
// The T names are plain char with no UNICODE switch, so text typed through them is always narrow;
// UTF-16 text needs the WCHAR types.
typedef const char* LPCTSTR;
typedef char* LPTSTR;
typedef char TCHAR;
typedef BYTE* LPBYTE;
typedef int* LPINT;
typedef long* LPLONG;
typedef WORD* LPWORD;
typedef BOOL* LPBOOL;
typedef float FLOAT;
typedef DWORD_PTR* PDWORD_PTR;
typedef BYTE* PBYTE;
typedef DWORD* PDWORD;
typedef LONG_PTR* PLONG_PTR;

// Handles. Window handles are numbers the registry hands out and never
// reuses while the process runs; the pointer types only keep kinds apart.
#define WIN32UI_DECLARE_HANDLE(name) \
    struct name##__                  \
    {                                \
        int unused;                  \
    };                               \
    typedef struct name##__* name
// Each use makes its own struct type, so passing an HMENU where an HWND is wanted fails to
// compile. The pointer value is only a number, so it must never be dereferenced.
WIN32UI_DECLARE_HANDLE(HWND);
WIN32UI_DECLARE_HANDLE(HMENU);
WIN32UI_DECLARE_HANDLE(HDC);
WIN32UI_DECLARE_HANDLE(HFONT);
WIN32UI_DECLARE_HANDLE(HBRUSH);
WIN32UI_DECLARE_HANDLE(HPEN);
WIN32UI_DECLARE_HANDLE(HBITMAP);
WIN32UI_DECLARE_HANDLE(HRGN);
WIN32UI_DECLARE_HANDLE(HICON);
WIN32UI_DECLARE_HANDLE(HMONITOR);
WIN32UI_DECLARE_HANDLE(HHOOK);
WIN32UI_DECLARE_HANDLE(HKEY);
WIN32UI_DECLARE_HANDLE(HRSRC);
WIN32UI_DECLARE_HANDLE(HACCEL);
WIN32UI_DECLARE_HANDLE(HPALETTE);
WIN32UI_DECLARE_HANDLE(HDWP);
// The same type as HICON, so the compiler cannot tell cursors from icons and overloads on the two
// would collide.
typedef HICON HCURSOR;
// Typed GDI handles convert to void* implicitly, but C++ needs a cast on the way back, for example
// on the result of SelectObject.
typedef void* HGDIOBJ;
typedef void* HGLOBAL;
typedef void* HLOCAL;
typedef HMODULE HINSTANCE;
typedef HANDLE* LPHANDLE;

#define MAKEWORD(a, b) ((WORD)(((BYTE)(((DWORD_PTR)(a)) & 0xff)) | ((WORD)((BYTE)(((DWORD_PTR)(b)) & 0xff))) << 8))
// The high half becomes a DWORD before the shift, so its top bit does not land in the sign of an
// int. MAKELONG(0x5678, 0x1234) gives 0x12345678.
#define MAKELONG(a, b) ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
// The step through DWORD stops sign extension to 64 bits: a high word of 0x8000 gives 0x80000000,
// not 0xFFFFFFFF80000000.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
// The cast to short restores the sign of coordinates left of or above the origin: a low word of
// 0xFFFB reads as -5, where LOWORD alone would give 65531.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
// Red sits in the lowest byte, so RGB(0x11, 0x22, 0x33) is 0x332211. Each part is cut to a byte:
// 256 becomes 0.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))
// The sublanguage starts at bit 10, above the primary language: LANG_RUSSIAN with SUBLANG_DEFAULT
// gives 0x0419. PRIMARYLANGID and SUBLANGID split it at the same bit.
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))
#define PRIMARYLANGID(lgid) ((WORD)(lgid) & 0x3ff)
#define SUBLANGID(lgid) ((WORD)(lgid) >> 10)
#define MAKELCID(lgid, srtid) ((DWORD)((((DWORD)((WORD)(srtid))) << 16) | ((DWORD)((WORD)(lgid)))))
#define LANGIDFROMLCID(lcid) ((WORD)(lcid))

#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define LANG_RUSSIAN 0x19
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_SYS_DEFAULT 0x02
#define SORT_DEFAULT 0x0
// Equals MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), 1 << 10; the system default below is 2 << 10,
// from SUBLANG_SYS_DEFAULT.
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_SYSTEM_DEFAULT 0x0800

typedef struct tagPOINT
{
    LONG x;
    LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagPOINTS
{
    SHORT x;
    SHORT y;
} POINTS;

typedef struct tagSIZE
{
    LONG cx;
    LONG cy;
} SIZE, *PSIZE, *LPSIZE;

typedef struct tagRECT
{
    LONG left;
    LONG top;
    // Right and bottom lie just outside the rectangle, so the width is right - left with no plus
    // one.
    LONG right;
    LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagMSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *PMSG, *LPMSG;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND, LPARAM);
typedef LRESULT(CALLBACK* HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);
typedef int(CALLBACK* EDITWORDBREAKPROCA)(LPSTR, int, int, int);

typedef struct tagNMHDR
{
    // Larger notification records begin with this header, so a handler can read code first and
    // then cast the same lParam to the full record.
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
} NMHDR, *LPNMHDR;

typedef struct tagCREATESTRUCTA
{
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // Height comes before width and y before x, the reverse of the usual argument order, which
    // matters to positional initialisers.
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCTA, *LPCREATESTRUCTA, CREATESTRUCT, *LPCREATESTRUCT;

typedef struct tagWNDCLASSEXA
{
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    // May hold a system colour index plus one, cast to HBRUSH: COLOR_WINDOW (5) is stored as 6.
    // The plus one keeps index 0 distinct from a null brush.
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
} WNDCLASSEXA, *LPWNDCLASSEXA, WNDCLASSEX, *LPWNDCLASSEX;

typedef struct tagWNDCLASSA
{
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASSA, *LPWNDCLASSA, WNDCLASS, *LPWNDCLASS;

typedef struct tagWINDOWPOS
{
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
} WINDOWPOS, *LPWINDOWPOS, *PWINDOWPOS;

typedef struct tagWINDOWPLACEMENT
{
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
} WINDOWPLACEMENT, *PWINDOWPLACEMENT, *LPWINDOWPLACEMENT;

typedef struct tagMINMAXINFO
{
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
} MINMAXINFO, *PMINMAXINFO, *LPMINMAXINFO;

typedef struct tagPAINTSTRUCT
{
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT, *PPAINTSTRUCT, *LPPAINTSTRUCT;

typedef struct tagTRACKMOUSEEVENT
{
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
} TRACKMOUSEEVENT, *LPTRACKMOUSEEVENT;

typedef struct tagHELPINFO
{
    UINT cbSize;
    int iContextType;
    int iCtrlId;
    HANDLE hItemHandle;
    DWORD_PTR dwContextId;
    POINT MousePos;
} HELPINFO, *LPHELPINFO;

// Dialog templates in the home binary layout (WORD-aligned, UTF-16 texts):
// code that builds a template in memory hands it to the dialog manager as it
// stands, and the resource loader hands out the same layout.
#pragma pack(push, 2)
typedef struct
{
    // With 2-byte packing the record takes 18 bytes; default alignment would pad it to 20 and
    // shift the texts that follow it in memory.
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
} DLGTEMPLATE, *LPDLGTEMPLATEA, *LPDLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEA;
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;

typedef struct
{
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
} DLGITEMTEMPLATE, *PDLGITEMTEMPLATEA, *LPDLGITEMTEMPLATE;
#pragma pack(pop)

// Carries a 16-bit id in a string pointer with the upper bits zero. Test with IS_INTRESOURCE
// before reading such a pointer as text.
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE(i) MAKEINTRESOURCEA(i)
// True for null as well, since only the bits above the low 16 are tested.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#define MAKEINTATOM(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
