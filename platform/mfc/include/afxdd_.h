// Dialog data exchange: each DDX_ call moves one value between a control
// and a member, towards the member when pDX->m_bSaveAndValidate is TRUE.
// A value the user typed that does not parse (or a DDV_ check that fails)
// shows a message box and fails the exchange (CDataExchange::Fail), which
// focuses the control and makes UpdateData answer FALSE.
//
// Numbers: blanks around the number are allowed, nothing else; a number
// outside the member's range counts as not parsed. Numbers are written back
// with printf's %d / %u / %.15g.
//
// Included by afxwin.h; not on its own.
#pragma once

void AFXAPI DDX_Text(CDataExchange* dx, int idc, CString& value);
void AFXAPI DDX_Text(CDataExchange* dx, int idc, int& value);
void AFXAPI DDX_Text(CDataExchange* dx, int idc, UINT& value);
void AFXAPI DDX_Text(CDataExchange* dx, int idc, long& value);
void AFXAPI DDX_Text(CDataExchange* dx, int idc, unsigned long& value);
void AFXAPI DDX_Text(CDataExchange* dx, int idc, short& value);
void AFXAPI DDX_Text(CDataExchange* dx, int idc, BYTE& value);
void AFXAPI DDX_Text(CDataExchange* dx, int idc, LONGLONG& value);
void AFXAPI DDX_Text(CDataExchange* dx, int idc, ULONGLONG& value);
void AFXAPI DDX_Text(CDataExchange* dx, int idc, float& value);
void AFXAPI DDX_Text(CDataExchange* dx, int idc, double& value);
// A character array of maxLength bytes with its ending zero.
void AFXAPI DDX_Text(CDataExchange* dx, int idc, LPSTR value, int maxLength);

// A check box: BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE (another
// value is set as unchecked).
void AFXAPI DDX_Check(CDataExchange* dx, int idc, int& value);
// The group of radio buttons starting at idc (a WS_GROUP button, up to the
// next WS_GROUP control): the 0-based index of the checked one, -1 for none.
void AFXAPI DDX_Radio(CDataExchange* dx, int idc, int& value);
// Combo and list boxes: the selected index (-1: none), the selected or
// typed text, or the text selected by prefix (String) / exactly (StringExact).
void AFXAPI DDX_CBIndex(CDataExchange* dx, int idc, int& index);
void AFXAPI DDX_CBString(CDataExchange* dx, int idc, CString& value);
void AFXAPI DDX_CBStringExact(CDataExchange* dx, int idc, CString& value);
void AFXAPI DDX_LBIndex(CDataExchange* dx, int idc, int& index);
void AFXAPI DDX_LBString(CDataExchange* dx, int idc, CString& value);
void AFXAPI DDX_LBStringExact(CDataExchange* dx, int idc, CString& value);
// Subclasses the control with the object the first time (the object's
// message map then sees the control's messages).
void AFXAPI DDX_Control(CDataExchange* dx, int idc, CWnd& control);

// Checks after the DDX_ call of the same control. DDV_MaxChars also limits
// the control's text when the dialog starts.
void AFXAPI DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
void AFXAPI DDV_MinMaxInt(CDataExchange* dx, int value, int minVal, int maxVal);
void AFXAPI DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minVal, UINT maxVal);
void AFXAPI DDV_MinMaxLong(CDataExchange* dx, long value, long minVal, long maxVal);
void AFXAPI DDV_MinMaxShort(CDataExchange* dx, short value, short minVal, short maxVal);
void AFXAPI DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE minVal, BYTE maxVal);
void AFXAPI DDV_MinMaxLongLong(CDataExchange* dx, LONGLONG value, LONGLONG minVal, LONGLONG maxVal);
void AFXAPI DDV_MinMaxFloat(CDataExchange* dx, float value, float minVal, float maxVal);
void AFXAPI DDV_MinMaxDouble(CDataExchange* dx, double value, double minVal, double maxVal);
