// Automation text and values: BSTR allocation and the VARIANT record with
// the value kinds the document surface passes (empty, null, 16- and 32-bit
// integers, booleans, text, interface references).
#pragma once

#include "msxml/ComBase.h"

typedef short VARIANT_BOOL;
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

// A new BSTR holding the NUL-terminated text (null for a null text), or
// holding length units of text (text may then be null: the units are
// zero). The caller frees it with SysFreeString, which takes null too.
BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);
// The length in UTF-16 units / in bytes; 0 for null.
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);

typedef unsigned short VARTYPE;
enum VARENUM
{
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_BSTR = 8,
    VT_BOOL = 11,
    VT_UNKNOWN = 13,
    VT_INT = 22,
};

typedef struct tagVARIANT
{
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union
    {
        LONG lVal;
        SHORT iVal;
        INT intVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
        IUnknown* punkVal;
        LONGLONG llVal;
    };
} VARIANT, VARIANTARG, *LPVARIANT;

#define V_VT(v) ((v)->vt)
#define V_I2(v) ((v)->iVal)
#define V_I4(v) ((v)->lVal)
#define V_INT(v) ((v)->intVal)
#define V_BOOL(v) ((v)->boolVal)
#define V_BSTR(v) ((v)->bstrVal)
#define V_UNKNOWN(v) ((v)->punkVal)

// VariantInit makes the record VT_EMPTY without looking at it; VariantClear
// frees what it holds (the text, the reference) and leaves VT_EMPTY;
// VariantCopy clears the target and copies the source (a new text, another
// reference). An unknown kind answers DISP_E_BADVARTYPE.
void VariantInit(VARIANT* value);
HRESULT VariantClear(VARIANT* value);
HRESULT VariantCopy(VARIANT* target, const VARIANT* source);
// The source converted to the kind vt into target (which may be the
// source). Integers and booleans print in decimal (true is -1), text is read
// as a decimal integer ("true"/"false" for a boolean, either case, blanks
// around allowed), empty is 0, false or the empty text. Null converts only
// to null or empty; text that is no number and other impossible pairs answer
// DISP_E_TYPEMISMATCH, a number out of range DISP_E_OVERFLOW; the target
// is then left as it was.
HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, unsigned short flags, VARTYPE vt);

#ifndef DISP_E_BADVARTYPE
#define DISP_E_BADVARTYPE ((HRESULT)0x80020008L)
#endif
