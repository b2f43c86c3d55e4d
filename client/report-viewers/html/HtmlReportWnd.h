// The viewer's window object, the browser's window wrapper and the site
// the browser is placed in.
#pragma once

#include <string>

#include "HtmlReport.h"
#include "afxwin.h"
#include "webbrowser/Browser.h"

inline constexpr UINT kReportWindowId = 1234;
// The framework's first pane id.
inline constexpr UINT kBrowserId = 0xE900;
inline constexpr const char* kReportWindowName = "Mivo Html Report Window";

// The browser control as a child window: made by class id, reached through
// its automation interface.
class CWebBrowser2 : public CWnd
{
public:
    CWebBrowser2() = default;
    ~CWebBrowser2() override;

    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, IUnknown* site,
                webbrowser::IBrowserEvents* events);
    IWebBrowser2* Browser() const { return browser_; }

    HRESULT Navigate(LPCSTR address);
    // The current document with a reference of the caller's, or null.
    IDispatch* GetDocument() const;
    HRESULT ExecWB(OLECMDID id, OLECMDEXECOPT option, VARIANT* in = nullptr, VARIANT* out = nullptr);

protected:
    void PostNcDestroy() override;

private:
    IWebBrowser2* browser_ = nullptr;
};

class CHtmlReportWnd : public CWnd
{
public:
    explicit CHtmlReportWnd(void* userData);
    ~CHtmlReportWnd() override;

    // Makes the window in parent at rect (id 1234); FALSE when it cannot
    // be made, the browser included.
    BOOL CreateReport(HWND parent, const RECT& rect);

    CWebBrowser2& Browser() { return browser_; }
    void* UserData() const { return userData_; }
    const std::string& ReportText() const { return reportText_; }
    void SetReportText(const std::string& text) { reportText_ = text; }

    MHTMLDocumentCompleteProc onDocumentComplete = nullptr;
    MHTMLPrintTemplateProc onPrintTemplateInstantiation = nullptr;
    MHTMLPrintTemplateProc onPrintTemplateTeardown = nullptr;

    // The browser's events, by dispatch id.
    void OnDocumentComplete(IDispatch* sender, VARIANT* url);
    void OnPrintTemplateInstantiation(IDispatch* sender, VARIANT* url);
    void OnPrintTemplateTeardown(IDispatch* sender, VARIANT* url);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint at);
    DECLARE_MESSAGE_MAP()

private:
    void* userData_;
    std::string reportText_;
    CWebBrowser2 browser_;
    IUnknown* site_ = nullptr;
    webbrowser::IBrowserEvents* events_ = nullptr;
};

// The viewer a handle names, or null (a handle of no live viewer).
CHtmlReportWnd* FindReport(HMHTMLREP handle);
void ForgetReport(CHtmlReportWnd* report);
void KeepReport(CHtmlReportWnd* report);
