// One allowed network address or range.
#include "references/DlgAddressIP.h"

#include "common/TypedText.h"
#include "common/Vocabulary.h"

#include "velcore/helpers/Helpers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr int kPartLength = 3;
constexpr std::size_t kInitialLength = 99;
constexpr int kAttentionCaption = 50125;

std::string Trimmed(const std::string& text)
{
    return korrin::TrimmedOf(text, " \t");
}

// Writes the parts of one address into its four fields: a part only when
// the dots around it exist (the fourth takes the rest of the text).
void FillAddress(HWND dialog, const std::string& address, const int* fields)
{
    std::size_t dots[3];
    int found = 0;
    for (std::size_t at = 0; found < 3; ++found)
    {
        const std::size_t dot = address.find('.', at);
        if (dot == std::string::npos)
            break;
        dots[found] = dot;
        at = dot + 1;
    }
    std::size_t start = 0;
    for (int part = 0; part < found; ++part)
    {
        std::string text = address.substr(start, dots[part] - start);
        SetDlgItemTextA(dialog, fields[part], text.substr(0, kPartLength).c_str());
        start = dots[part] + 1;
    }
    if (found == 3)
        SetDlgItemTextA(dialog, fields[3], address.substr(start).c_str());
}
} // namespace

CDlgAddressIP::CDlgAddressIP(CGlobalInfo* globalInfo, const char* address)
    : CDlg(IDD, globalInfo), m_address(address != nullptr ? address : "")
{
}

bool CDlgAddressIP::IsPartComplete(const std::string& part)
{
    if (part == "*" || part.size() >= 3)
        return true;
    return part.size() == 2 && std::atoi(part.c_str()) > 25;
}

int CDlgAddressIP::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    CDlg::OnInitDialog(wparam, lparam);
    for (int field : PART_FIELDS)
        SendDlgItemMessageA(field, EM_LIMITTEXT, kPartLength, 0);
    const std::string copy = m_address.substr(0, kInitialLength);
    const std::size_t hyphen = copy.find('-');
    const std::string first = Trimmed(hyphen == std::string::npos ? copy : copy.substr(0, hyphen));
    FillAddress(m_hWnd, first, PART_FIELDS.data());
    if (hyphen != std::string::npos)
        FillAddress(m_hWnd, Trimmed(copy.substr(hyphen + 1)), PART_FIELDS.data() + 4);
    EnableControls();
    return 1;
}

int CDlgAddressIP::OnCommand(unsigned id, HWND control, unsigned code)
{
    const auto field = std::find(PART_FIELDS.begin(), PART_FIELDS.end(), static_cast<int>(id));
    if (code == EN_CHANGE && field != PART_FIELDS.end())
    {
        char buffer[4] = {};
        CheckInputAddressIP(GetDlgItem(static_cast<int>(id)), buffer, sizeof buffer, code);
        if (IsPartComplete(GetDlgItemTextA(static_cast<int>(id)).substr(0, kPartLength)))
        {
            const auto next = field + 1;
            const int nextId = next == PART_FIELDS.end() ? IDOK : *next;
            HWND window = GetDlgItem(nextId);
            ::SetFocus(window);
            if (nextId != IDOK)
                SendMessageA(window, EM_SETSEL, 0, -1);
        }
    }
    return CDlg::OnCommand(id, control, code);
}

void CDlgAddressIP::EnableControls()
{
    CDlg::EnableControls();
    bool any = false;
    for (int i = 0; i < 4; ++i)
        any = any || GetDlgItemTextLen(PART_FIELDS[static_cast<std::size_t>(i)]) > 0;
    EnableItem(IDOK, any);
}

std::array<std::string, 4> CDlgAddressIP::ReadParts(int first)
{
    std::array<std::string, 4> parts;
    for (int i = 0; i < 4; ++i)
    {
        char text[kInitialLength + 2] = {};
        ::GetDlgItemTextA(m_hWnd, PART_FIELDS[static_cast<std::size_t>(first + i)], text, kInitialLength + 1);
        parts[static_cast<std::size_t>(i)] = CorrectPartAddressIP(text);
    }
    return parts;
}

int CDlgAddressIP::OnOK()
{
    auto allZero = [](const std::array<std::string, 4>& parts)
    { return std::all_of(parts.begin(), parts.end(), [](const std::string& part) { return part == "0"; }); };
    auto joined = [](const std::array<std::string, 4>& parts)
    { return parts[0] + "." + parts[1] + "." + parts[2] + "." + parts[3]; };
    const std::array<std::string, 4> start = ReadParts(0);
    if (allZero(start))
    {
        MessageBoxA(m_hWnd, korrin::Text(NO_START_TEXT).c_str(), korrin::Text(kAttentionCaption).c_str(),
                    MB_ICONERROR | MB_OK);
        FocusAndSelectText(PART_FIELDS[0]);
        return 1;
    }
    std::string result = joined(start);
    const std::array<std::string, 4> end = ReadParts(4);
    if (!allZero(end))
        result += " - " + joined(end);
    m_address = result;
    return CDlg::OnOK();
}
