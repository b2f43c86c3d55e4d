#include "BaseForm.h"

#include "Vocabulary.h"

#include <algorithm>

namespace korrin::forms
{
namespace
{
// The controls that move with the group's height.
constexpr int MOVED[] = {IDC_CODES_LABEL, IDC_CODES, IDC_CODES_EDIT, IDC_CODES_INVERSION, IDC_CODES_COUNT};
// The group's body, shown only while it is expanded.
constexpr int BODY[] = {IDC_TAGS_LIST, IDC_TAGS_LINE, IDC_TAGS_TAG, IDC_TAGS_VALUE, IDC_TAGS_ADD, IDC_TAGS_DELETE};

RECT PlaceOf(HWND parent, HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The arrows' icons: active and inactive.
constexpr int ICON_RIGHT_ACTIVE = 558;
constexpr int ICON_RIGHT_INACTIVE = 556;
constexpr int ICON_DOWN_ACTIVE = 559;
constexpr int ICON_DOWN_INACTIVE = 557;

void SetArrowIcon(HWND arrow, int icon)
{
    if (arrow == nullptr)
        return;
    HANDLE image = LoadImageA(korrin::PluginModule(), MAKEINTRESOURCEA(icon), IMAGE_ICON, 16, 16, LR_SHARED);
    if (image != nullptr)
        SendMessageA(arrow, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(image));
}

int Selected(HWND combo)
{
    const LRESULT at = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    return at < 0 ? -1 : static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}
} // namespace

CAdditionalRightsPanel::CAdditionalRightsPanel(CBaseForm& form) : m_form(form)
{
    HWND window = form.Window();
    m_right = form.Item(IDC_TAGS_RIGHT);
    m_down = form.Item(IDC_TAGS_DOWN);
    // Both arrows take the place of the "down" arrow.
    if (m_right != nullptr && m_down != nullptr)
    {
        const RECT place = PlaceOf(window, m_down);
        MoveWindow(m_right, place.left, place.top, place.right - place.left, place.bottom - place.top, FALSE);
    }
    EnableArrows(true);
    HWND label = form.Item(IDC_CODES_LABEL);
    HWND caption = form.Item(IDC_TAGS_CAPTION);
    if (label != nullptr && caption != nullptr)
    {
        const RECT labelPlace = PlaceOf(window, label);
        const RECT captionPlace = PlaceOf(window, caption);
        m_shift = labelPlace.bottom - captionPlace.bottom - (captionPlace.bottom - captionPlace.top) - 10;
    }
    Load(nullptr);
    SetExpanded(false);
}

CAdditionalRightsPanel::~CAdditionalRightsPanel() = default;

void CAdditionalRightsPanel::SetExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    HWND window = m_form.Window();
    if (m_right != nullptr)
        ShowWindow(m_right, expanded ? SW_HIDE : SW_SHOW);
    if (m_down != nullptr)
        ShowWindow(m_down, expanded ? SW_SHOW : SW_HIDE);
    for (int id : BODY)
        m_form.ShowControl(id, expanded);
    if (m_shift == 0)
        return;
    const int by = expanded ? m_shift : -m_shift;
    for (int id : MOVED)
        if (HWND item = m_form.Item(id))
        {
            const RECT place = PlaceOf(window, item);
            MoveWindow(item, place.left, place.top + by, place.right - place.left, place.bottom - place.top, TRUE);
        }
}

void CAdditionalRightsPanel::EnableArrows(bool enable)
{
    for (HWND arrow : {m_right, m_down})
        if (arrow != nullptr)
            EnableWindow(arrow, enable ? TRUE : FALSE);
    SetArrowIcon(m_right, enable ? ICON_RIGHT_ACTIVE : ICON_RIGHT_INACTIVE);
    SetArrowIcon(m_down, enable ? ICON_DOWN_ACTIVE : ICON_DOWN_INACTIVE);
}

std::string CAdditionalRightsPanel::CaptionText() const
{
    const std::size_t count = m_tags != nullptr ? m_tags->Tags().size() : 0;
    return Text(TEXT_ADDITIONAL_RIGHTS) + " (" + std::to_string(count) + ")";
}

std::string CAdditionalRightsPanel::ValueText(const Mivo::CInfoUserSeccTag::TagValue& entry) const
{
    if (entry.Value == -1)
        return MIXED;
    const TagMap* tags = m_form.Host() != nullptr ? m_form.Host()->GetTagMap() : nullptr;
    const Mivo::CInfoSecurityTag* tag = nullptr;
    if (tags != nullptr)
    {
        const auto found = tags->find(entry.TagId);
        if (found != tags->end())
            tag = &found->second;
    }
    if (tag != nullptr && tag->IsEnum())
    {
        for (const Mivo::CInfoSecurityTagsEnum& value : tag->EnumValues)
            if (value.EnumIndex == entry.Value)
                return value.TagEnumName();
        return std::string();
    }
    return Text(entry.Value != 0 ? TEXT_YES : TEXT_NO);
}

std::vector<int> CAdditionalRightsPanel::OfferedTags() const
{
    std::vector<int> offered;
    const TagMap* tags = m_form.Host() != nullptr ? m_form.Host()->GetTagMap() : nullptr;
    if (tags == nullptr)
        return offered;
    for (const auto& [id, tag] : *tags)
        if (m_tags == nullptr || !m_tags->IsExistTag(id))
            offered.push_back(id);
    return offered;
}

void CAdditionalRightsPanel::Load(Mivo::CInfoUserSeccTag* tags)
{
    m_tags = tags;
    m_blinked = -1;
    m_pendingTag = 0;
    m_pendingValue = 0;
    Refresh();
}

void CAdditionalRightsPanel::Refresh()
{
    m_filling = true;
    const TagMap* catalog = m_form.Host() != nullptr ? m_form.Host()->GetTagMap() : nullptr;
    if (HWND list = m_form.Item(IDC_TAGS_LIST))
    {
        const LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
        if (m_tags != nullptr)
            for (const auto& entry : m_tags->Tags())
            {
                std::string name;
                if (catalog != nullptr)
                {
                    const auto found = catalog->find(entry.TagId);
                    if (found != catalog->end())
                        name = found->second.TagName();
                }
                const std::string line = name + "\t" + ValueText(entry);
                SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
            }
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    }
    m_form.SetText(IDC_TAGS_CAPTION, CaptionText());
    if (HWND chooser = m_form.Item(IDC_TAGS_TAG))
    {
        SendMessageA(chooser, CB_RESETCONTENT, 0, 0);
        const std::vector<int> offered = OfferedTags();
        for (int id : offered)
        {
            const LRESULT at =
                SendMessageA(chooser, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(catalog->at(id).TagName().c_str()));
            SendMessageA(chooser, CB_SETITEMDATA, static_cast<WPARAM>(at), id);
        }
        EnableWindow(chooser, offered.empty() ? FALSE : TRUE);
    }
    RefreshValueChoices();
    m_filling = false;
}

void CAdditionalRightsPanel::RefreshValueChoices()
{
    HWND chooser = m_form.Item(IDC_TAGS_VALUE);
    if (chooser == nullptr)
        return;
    SendMessageA(chooser, CB_RESETCONTENT, 0, 0);
    const TagMap* catalog = m_form.Host() != nullptr ? m_form.Host()->GetTagMap() : nullptr;
    int count = 0;
    if (catalog != nullptr)
    {
        const auto found = catalog->find(m_pendingTag);
        if (found != catalog->end())
        {
            auto add = [&](const std::string& text, int value)
            {
                const LRESULT at = SendMessageA(chooser, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
                SendMessageA(chooser, CB_SETITEMDATA, static_cast<WPARAM>(at), value);
                ++count;
            };
            if (found->second.IsEnum())
                for (const auto& value : found->second.EnumValues)
                    add(value.TagEnumName(), value.EnumIndex);
            else
            {
                add(Text(TEXT_YES), 1);
                add(Text(TEXT_NO), 0);
            }
        }
    }
    EnableWindow(chooser, count > 0 ? TRUE : FALSE);
    m_form.Enable(IDC_TAGS_ADD, m_pendingTag >= 1 && m_pendingValue >= 0 && m_tags != nullptr);
}

void CAdditionalRightsPanel::ChoosePending(int tagId, int value)
{
    const bool tagChanged = tagId != m_pendingTag;
    m_pendingTag = tagId;
    m_pendingValue = value;
    if (tagChanged)
        RefreshValueChoices();
    m_form.Enable(IDC_TAGS_ADD, m_pendingTag >= 1 && m_pendingValue >= 0 && m_tags != nullptr);
}

void CAdditionalRightsPanel::Modified()
{
    m_form.SetModified();
}

bool CAdditionalRightsPanel::AddPending()
{
    if (m_tags == nullptr || m_pendingTag < 1 || m_pendingValue < 0)
        return false;
    const auto& tags = m_tags->Tags();
    for (std::size_t i = 0; i < tags.size(); ++i)
        if (tags[i].TagId == m_pendingTag)
        {
            // A tag held already: point at its row, add nothing.
            m_blinked = static_cast<int>(i);
            if (HWND list = m_form.Item(IDC_TAGS_LIST))
                SendMessageA(list, LB_SETCURSEL, i, 0);
            return false;
        }
    m_tags->Add({m_pendingTag, m_pendingValue});
    m_pendingTag = 0;
    m_pendingValue = 0;
    Refresh();
    if (HWND list = m_form.Item(IDC_TAGS_LIST))
        SendMessageA(list, LB_SETCURSEL, m_tags->Tags().size() - 1, 0);
    Modified();
    return true;
}

bool CAdditionalRightsPanel::DeleteEntry(int index)
{
    if (m_tags == nullptr || index < 0 || index >= static_cast<int>(m_tags->Tags().size()))
        return false;
    m_tags->Del(m_tags->Tags()[static_cast<std::size_t>(index)].TagId);
    Refresh();
    Modified();
    return true;
}

bool CAdditionalRightsPanel::SetEntryValue(int index, int value)
{
    if (m_tags == nullptr || index < 0 || index >= static_cast<int>(m_tags->Tags().size()))
        return false;
    Mivo::CInfoUserSeccTag::TagValue* entry = m_tags->GetTag(m_tags->Tags()[static_cast<std::size_t>(index)].TagId);
    if (entry == nullptr)
        return false;
    entry->Value = value;
    Refresh();
    Modified();
    return true;
}

bool CAdditionalRightsPanel::OnCommand(int code, int id)
{
    switch (id)
    {
    case IDC_TAGS_RIGHT:
    case IDC_TAGS_DOWN:
    case IDC_TAGS_CAPTION:
        if (code == BN_CLICKED || code == STN_CLICKED)
            Toggle();
        return true;
    case IDC_TAGS_ADD:
        if (code == BN_CLICKED)
            AddPending();
        return true;
    case IDC_TAGS_DELETE:
        if (code == BN_CLICKED)
            if (HWND list = m_form.Item(IDC_TAGS_LIST))
                DeleteEntry(static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)));
        return true;
    case IDC_TAGS_TAG:
        if (code == CBN_SELCHANGE && !m_filling)
            ChoosePending(Selected(m_form.Item(IDC_TAGS_TAG)), 0);
        return true;
    case IDC_TAGS_VALUE:
        if (code == CBN_SELCHANGE && !m_filling)
            ChoosePending(m_pendingTag, Selected(m_form.Item(IDC_TAGS_VALUE)));
        return true;
    case IDC_TAGS_LIST:
        return true;
    default:
        return false;
    }
}
} // namespace korrin::forms
