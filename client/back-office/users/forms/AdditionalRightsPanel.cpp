/*
 * Runs the additional rights group of a user form: a collapsible list of security tags with a
 * value each, plus an input row for adding another. The bound collection, m_tags, is the data;
 * list rows carry just the tag id, and CellText looks the entry up again whenever a cell needs
 * text. Clicks and choices end in AddPending, DeleteTag or SetTagValue, which change the
 * collection, bring the list into line and mark the form modified. The input row's state is
 * m_pendingTag and m_pendingValue, reset through RefreshTagChoices after a load, an addition or a
 * deletion. Load must be called again whenever the form shows another collection, since the panel
 * keeps a plain pointer to it.
 */
#include "users/forms/BaseForm.h"

#include "kit/RowvaneControl.h"
#include "common/Vocabulary.h"

#include "velcore/plugin/GlobalInfo.h"
#include "velcore/plugin/PluginDescriptors.h"

#include <algorithm>
#include <cstdio>

namespace korrin::forms
{
namespace
{
// The controls that move with the group's height.
constexpr int MOVED[] = {IDC_CODES_LABEL, IDC_CODES, IDC_CODES_EDIT, IDC_CODES_INVERSION, IDC_CODES_COUNT};

// The first element is the header the list set-up skips; then the row
// buttons, the tag and its value. The list has no title row. The text
// callback and the wrapper's column calls count the columns as this table
// does (1 for the buttons); the list itself from 0.
const _COLUMN_PARAM TAG_COLUMNS[] = {
    {0, 0, 0, 0},
    {0, 0, 22, 1},
    {1, 0, 330, 6},
    {2, 0, 280, 6},
};
// Counts the skipped header element too, so it is 4 here while the list has three columns. The
// assertion below ties COLUMN_VALUE to 4 - 2 = 2, the last column counted from 0; adding a column
// to the table without moving that constant stops the build.
constexpr int TAG_COLUMN_COUNT = static_cast<int>(sizeof TAG_COLUMNS / sizeof TAG_COLUMNS[0]);
static_assert(CAdditionalRightsPanel::COLUMN_VALUE == TAG_COLUMN_COUNT - 2);

// The arrows' icons: active and inactive, 16 pixels.
constexpr int ICON_RIGHT_ACTIVE = FormsIds::ICON_RIGHT_ACTIVE;
constexpr int ICON_RIGHT_INACTIVE = FormsIds::ICON_RIGHT_INACTIVE;
constexpr int ICON_DOWN_ACTIVE = FormsIds::ICON_DOWN_ACTIVE;
constexpr int ICON_DOWN_INACTIVE = FormsIds::ICON_DOWN_INACTIVE;
constexpr int ARROW_SIZE = 16;

// The input row's tag choice starts on this blank entry: no tag chosen.
constexpr int NO_TAG = 0;

// A RECT is handed over as two points, so both corners are converted from screen to the parent's
// client coordinates in one call. MoveWindow expects those coordinates for a child window.
RECT PlaceOf(HWND parent, HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Returns the item data of the selected entry, not its index. The result is -1 when nothing is
// selected, and callers pass that on as a tag or value that matches no choice.
int SelectedValue(HWND combo)
{
    const LRESULT at = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    return at < 0 ? -1 : static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}
} // namespace

// The order matters: the shift is measured while the controls still stand where the dialog
// template put them, the list and its input row exist before Load fills them, and SetExpanded
// comes last because it moves and hides what was measured and created before.
CAdditionalRightsPanel::CAdditionalRightsPanel(CBaseForm& form) : m_form(form)
{
    HWND window = form.Window();
    // 1. The arrows; the "right" one takes the place of the "down" one.
    HWND rightPlace = form.Item(IDC_TAGS_RIGHT);
    HWND downPlace = form.Item(IDC_TAGS_DOWN);
    m_right = std::make_unique<CButtonArrow>(*this);
    m_down = std::make_unique<CButtonArrow>(*this);
    m_right->Attach(korrin::PluginModule(), rightPlace, ARROW_SIZE, ICON_RIGHT_ACTIVE, ICON_RIGHT_INACTIVE);
    m_down->Attach(korrin::PluginModule(), downPlace, ARROW_SIZE, ICON_DOWN_ACTIVE, ICON_DOWN_INACTIVE);
    if (rightPlace != nullptr && downPlace != nullptr)
    {
        const RECT place = PlaceOf(window, downPlace);
        MoveWindow(rightPlace, place.left, place.top, place.right - place.left, place.bottom - place.top, FALSE);
    }
    // 2.
    HWND label = form.Item(IDC_CODES_LABEL);
    HWND caption = form.Item(IDC_TAGS_CAPTION);
    if (label != nullptr && caption != nullptr)
    {
        const RECT labelPlace = PlaceOf(window, label);
        const RECT captionPlace = PlaceOf(window, caption);
        // The distance the code controls travel between the two states. With a caption from 20 to
        // 36 and a label bottom of 200 it is 200 - 36 - 16 - 10 = 138, so the collapsed label ends
        // at 62: one caption height and 10 pixels below the caption.
        m_shift = labelPlace.bottom - captionPlace.bottom - (captionPlace.bottom - captionPlace.top) - 10;
    }
    // 3.
    SetUpList();
    Load(nullptr);
    SetExpanded(false);
}

CAdditionalRightsPanel::~CAdditionalRightsPanel()
{
    // The list's editors go before the arrows: both belong to the form's
    // window, which may be destroyed right after.
    m_wrapper.reset();
    m_right.reset();
    m_down.reset();
}

CStaticButtonActiveInactive* CAdditionalRightsPanel::RightArrow() const
{
    return m_right.get();
}

CStaticButtonActiveInactive* CAdditionalRightsPanel::DownArrow() const
{
    return m_down.get();
}

// Builds the wrapper round the list and registers the handlers for its cells. The handlers capture
// this, so the wrapper must not outlive the panel. If the list control is absent or Init fails,
// m_wrapper and m_list stay unset; the other methods test for that and go on working on the
// collection alone.
void CAdditionalRightsPanel::SetUpList()
{
    HWND list = m_form.Item(IDC_TAGS_LIST);
    if (list == nullptr)
        return;
    // The panel keeps its own copy of the font settings in m_fonts, because the wrapper is given a
    // pointer to them. Without settings that pointer is null.
    if (CGlobalInfo* info = m_form.GlobalInfo())
        if (ZNT_FONT_SETTINGS* fonts = info->GetFontSettings())
            m_fonts = std::make_unique<ZNT_FONT_SETTINGS>(*fonts);
    auto wrapper = std::make_unique<RowvaneControl>();
    if (!wrapper->Init(list, &CellText, TAG_COLUMNS, TAG_COLUMN_COUNT, nullptr, {-1}, m_fonts.get(), true,
                       static_cast<long>(reinterpret_cast<LONG_PTR>(this))))
        return;
    // Taken over after Init has succeeded, so a wrapper that failed half way never becomes visible
    // to the other methods.
    m_wrapper = std::move(wrapper);
    m_list = list;

    // The cross of every row deletes its tag.
    m_wrapper->AddColumnImages(COLUMN_BUTTON + 1, {BITMAP_DELETE, BITMAP_DELETE_HOVER});
    CellAction remove;
    remove.plainImage = BITMAP_DELETE;
    remove.hoverImage = BITMAP_DELETE_HOVER;
    // The cell data is the tag id that AddRow stored on the button cell, which is why it can go
    // straight to DeleteTag.
    remove.onClick = [this](LONG_PTR data, int) { DeleteTag(static_cast<int>(data)); };
    m_wrapper->SetCellAction(COLUMN_BUTTON, RowvaneControl::ACTION_DATA, remove);

    // The plus of the input row adds the pending entry while it may.
    if (CellEditor* add = m_wrapper->AddColumnEditor(COLUMN_BUTTON + 1, CellEditor::StaticKind, false))
    {
        HBITMAP plain = LoadBitmapA(korrin::PluginModule(), MAKEINTRESOURCEA(BITMAP_ADD));
        add->SetBitmaps(LoadBitmapA(korrin::PluginModule(), MAKEINTRESOURCEA(BITMAP_ADD_HOVER)), plain);
        if (HWND button = add->PersistentWindow())
            SendMessageA(button, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(plain));
        add->SetClickHandler([this]() { AddPending(); });
    }
    CellAction addAction;
    // Asked for the button cell of the row without data, the input row. It follows the pending
    // entry, so the plus is off until a tag has been chosen.
    addAction.enabled = [this](LONG_PTR, bool&) { return AddEnabled(); };
    m_wrapper->SetCellAction(COLUMN_BUTTON, RowvaneControl::ACTION_NO_DATA, addAction);

    // The tag of the input row: a choice among the tags the row lacks. The
    // choice takes effect as soon as it is made, so that the value choices
    // next to it fit the tag shown.
    if (CellEditor* tag = m_wrapper->AddColumnEditor(COLUMN_TAG + 1, CellEditor::DropDownList, true))
    {
        // The test refuses every row, so the tag of an entry already held is not edited in place.
        // Changing it means deleting the row and adding another.
        tag->SetRowTest([](LONG_PTR) { return false; });
        tag->AddHook(WM_COMMAND, true,
                     [this](HWND combo, WPARAM wparam, LPARAM, LONG_PTR)
                     {
                         if (HIWORD(wparam) == CBN_SELCHANGE)
                             ChoosePending(SelectedValue(combo), -1);
                     });
    }
    // The value: in the input row it is the pending value; over an
    // existing row (a double click opens it there) the entry's own value.
    if (CellEditor* value = m_wrapper->AddColumnEditor(COLUMN_VALUE + 1, CellEditor::DropDownList, true,
                                                       [this](LONG_PTR cellData, const CellValue& chosen)
                                                       {
                                                           // A chosen value can arrive twice, once through this
                                                           // setter and once through the CBN_SELCHANGE hook
                                                           // below. That does no harm: SetTagValue leaves an
                                                           // equal value alone without marking the form
                                                           // modified, and ChoosePending sets the same pending
                                                           // value again.
                                                           const auto* choice = std::get_if<CellEditorChoice>(&chosen);
                                                           if (choice == nullptr || choice->value < 0)
                                                               return;
                                                           if (cellData == CellEditor::kNoCellData)
                                                               ChoosePending(m_pendingTag, choice->value);
                                                           else if (cellData != ROWVANE_NO_DATA)
                                                               SetTagValue(static_cast<int>(cellData), choice->value);
                                                       }))
    {
        value->AddHook(WM_COMMAND, true,
                       [this](HWND combo, WPARAM wparam, LPARAM, LONG_PTR cellData)
                       {
                           // The cell data tells the two uses apart: kNoCellData stands for the
                           // input row, anything else that is neither a missing nor an error mark
                           // is the tag id of an existing row.
                           if (HIWORD(wparam) != CBN_SELCHANGE)
                               return;
                           if (cellData == CellEditor::kNoCellData)
                               ChoosePending(m_pendingTag, SelectedValue(combo));
                           else if (cellData != ROWVANE_NO_DATA && cellData != CellEditor::kCellDataError)
                               SetTagValue(static_cast<int>(cellData), SelectedValue(combo));
                       });
        value->SetRowChoicesMaker(
            [this](LONG_PTR rowObject, CellEditorChoices& out)
            {
                // The row object is the tag id. The choices are built for that row's own tag,
                // since an enumeration tag offers its own names and another tag offers yes and no.
                // False is returned when the entry is gone or its tag has no choices.
                const Mivo::CInfoUserSeccTag::TagValue* entry =
                    m_tags != nullptr ? m_tags->GetTag(static_cast<int>(rowObject)) : nullptr;
                if (entry == nullptr)
                    return false;
                out.items = ValueChoices(entry->TagId);
                out.currentText = ValueText(*entry);
                return !out.items.empty();
            });
    }
    // A refill request of the list reloads the bound collection.
    m_wrapper->SetTypingHandler([this]() { Load(m_tags); });
    m_wrapper->ShowEditorPanel();
}

void CAdditionalRightsPanel::SetExpanded(bool expanded)
{
    // The moves below are relative to the current position, so repeating a state must do nothing;
    // a second collapse would otherwise push the code controls up by m_shift once more.
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    HWND window = m_form.Window();
    if (HWND right = m_form.Item(IDC_TAGS_RIGHT))
        ShowWindow(right, expanded ? SW_HIDE : SW_SHOW);
    if (HWND down = m_form.Item(IDC_TAGS_DOWN))
        ShowWindow(down, expanded ? SW_SHOW : SW_HIDE);
    for (int id : {IDC_TAGS_LIST, IDC_TAGS_LINE})
        m_form.ShowControl(id, expanded);
    // The input row belongs to the list.
    if (m_wrapper && m_wrapper->GetPanelWnd() != nullptr)
        ShowWindow(m_wrapper->GetPanelWnd(), expanded ? SW_SHOW : SW_HIDE);
    if (m_shift == 0)
        return;
    // Expanding moves the controls down and collapsing moves them up by the same amount, so a full
    // cycle brings them back to where they were.
    const int by = expanded ? m_shift : -m_shift;
    for (int id : MOVED)
        if (HWND item = m_form.Item(id))
        {
            const RECT place = PlaceOf(window, item);
            MoveWindow(item, place.left, place.top + by, place.right - place.left, place.bottom - place.top, TRUE);
        }
}

// Lets the form give the arrows back after it has disabled its controls as a whole, so that the
// group can still be opened and closed.
void CAdditionalRightsPanel::EnableArrows(bool enable)
{
    for (int id : {IDC_TAGS_RIGHT, IDC_TAGS_DOWN})
        m_form.Enable(id, enable);
}

// Tells notices of this list from those of other lists that send the same message to the dialog.
// It must be asked before ForwardListNotify, which does not check the sender.
bool CAdditionalRightsPanel::OwnsList(LPARAM notice) const
{
    const auto* record = reinterpret_cast<const ROWVANE_NOTIFY*>(notice);
    return m_list != nullptr && record != nullptr && RowvaneNotifyList(record) == m_list;
}

bool CAdditionalRightsPanel::ForwardListNotify(LPARAM notice)
{
    return m_wrapper && m_wrapper->OnNotify(reinterpret_cast<const ROWVANE_NOTIFY*>(notice));
}

// Takes the column counted from 0, as GetEditor is called throughout this class, while
// AddColumnEditor and SetColumnChoices get the same constants plus 1. Null comes back without a
// wrapper or an editor.
HWND CAdditionalRightsPanel::InputControl(int column) const
{
    CellEditor* editor = m_wrapper ? m_wrapper->GetEditor(column) : nullptr;
    return editor != nullptr ? editor->PersistentFrame() : nullptr;
}

std::string CAdditionalRightsPanel::CaptionText() const
{
    const std::size_t count = m_tags != nullptr ? m_tags->Tags().size() : 0;
    return Text(TEXT_ADDITIONAL_RIGHTS) + " (" + std::to_string(count) + ")";
}

// Writes the caption with the current number of tags and fits the separator line to its new width.
// It has to follow each change of the number of entries, as the text and the line's start both
// depend on it.
void CAdditionalRightsPanel::ShowCaption()
{
    const std::string text = CaptionText();
    m_form.SetText(IDC_TAGS_CAPTION, text);
    HWND window = m_form.Window();
    HWND caption = m_form.Item(IDC_TAGS_CAPTION);
    if (caption == nullptr)
        return;
    // The caption as wide as its text; the line from 8 dialog units right
    // of it to the form's right edge.
    int width = 0;
    int height = 0;
    korrin::wnd::GetTextExtent(caption, nullptr, text, width, height);
    const RECT place = PlaceOf(window, caption);
    SetWindowPos(caption, nullptr, 0, 0, width, place.bottom - place.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    HWND line = m_form.Item(IDC_TAGS_LINE);
    if (line == nullptr)
        return;
    // MapDialogRect turns the 8 horizontal dialog units into pixels for the dialog's font. If they
    // come to 14, a caption at 10 with a text 120 wide starts the line at 144, and a client width
    // of 400 leaves it 256 long. A caption reaching past the edge gives a length of 0 rather than
    // a negative one.
    RECT gap{0, 0, 8, 0};
    MapDialogRect(window, &gap);
    RECT client{};
    GetClientRect(window, &client);
    const RECT linePlace = PlaceOf(window, line);
    const int left = place.left + width + gap.right;
    MoveWindow(line, left, linePlace.top, std::max(0, static_cast<int>(client.right) - left), 1, TRUE);
}

// The pointer leads into the host's tag map, so it is meant for immediate use and not for keeping.
// Null means there is no host, no map or no such tag, and callers treat the three alike.
const Mivo::CInfoSecurityTag* CAdditionalRightsPanel::CatalogTag(int tagId) const
{
    const TagMap* tags = m_form.Host() != nullptr ? m_form.Host()->GetTagMap() : nullptr;
    if (tags == nullptr)
        return nullptr;
    const auto found = tags->find(tagId);
    return found != tags->end() ? &found->second : nullptr;
}

std::string CAdditionalRightsPanel::ValueText(const Mivo::CInfoUserSeccTag::TagValue& entry) const
{
    // -1 marks a value that differs between the merged entries; it is tested before the catalog,
    // so it reads as mixed for every kind of tag. SetTagValue refuses negative values, so this
    // state cannot be chosen by hand.
    if (entry.Value == -1)
        return MIXED;
    const Mivo::CInfoSecurityTag* tag = CatalogTag(entry.TagId);
    if (tag != nullptr && tag->IsEnum())
    {
        for (const Mivo::CInfoSecurityTagsEnum& value : tag->EnumValues)
            if (value.EnumIndex == entry.Value)
                return value.TagEnumName();
        // An enumeration value the catalog does not list shows as an empty cell rather than as yes
        // or no.
        return std::string();
    }
    return Text(entry.Value != 0 ? TEXT_YES : TEXT_NO);
}

// The catalog's tags minus those already held. This keeps duplicates out of the chooser, and
// AddPending tests again before it adds.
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

// An unknown tag id, such as the blank entry's when the catalog has none like it, gives an empty
// list, which RefreshValueChoices turns into a disabled chooser. For a tag that is no enumeration,
// yes comes first and is therefore the value preset for it.
std::vector<CellEditorChoice> CAdditionalRightsPanel::ValueChoices(int tagId) const
{
    std::vector<CellEditorChoice> choices;
    const Mivo::CInfoSecurityTag* tag = CatalogTag(tagId);
    if (tag == nullptr)
        return choices;
    if (tag->IsEnum())
        for (const Mivo::CInfoSecurityTagsEnum& value : tag->EnumValues)
            choices.push_back({value.TagEnumName(), value.EnumIndex});
    else
        choices = {{Text(TEXT_YES), 1}, {Text(TEXT_NO), 0}};
    return choices;
}

// The caller makes sure that m_wrapper exists. The row's datum is the tag id and not a pointer to
// the entry, so rows stay valid when the collection moves its entries in memory.
void CAdditionalRightsPanel::AddRow(int tagId)
{
    const LONG_PTR datum = tagId;
    m_wrapper->InsertRow(datum);
    // The row's button and value cells hand the tag to their action and
    // editor.
    SetPropertyWithData(m_list, datum, COLUMN_BUTTON, ROWVANE_P_DATA, datum);
    SetPropertyWithData(m_list, datum, COLUMN_VALUE, ROWVANE_P_DATA, datum);
    // The cross shows before the mouse ever comes over it.
    SetPropertyWithData(m_list, datum, COLUMN_BUTTON, ROWVANE_P_IMAGE,
                        reinterpret_cast<LONG_PTR>(m_wrapper->ImageBitmap(BITMAP_DELETE)));
}

// Binds a collection, or none with null, and rebuilds the rows from it. Whatever was pending in
// the input row is dropped. The caller keeps ownership and must keep the collection alive while it
// is bound.
void CAdditionalRightsPanel::Load(Mivo::CInfoUserSeccTag* tags)
{
    m_tags = tags;
    m_blinked = 0;
    m_pendingTag = 0;
    m_pendingValue = 0;
    if (m_wrapper)
    {
        DelLines(m_list, m_wrapper->GetHeaderRow(), -1);
        if (m_tags != nullptr)
            for (const auto& entry : m_tags->Tags())
                AddRow(entry.TagId);
    }
    ShowCaption();
    RefreshTagChoices();
}

void CAdditionalRightsPanel::RefreshTagChoices()
{
    if (!m_wrapper)
        return;
    // The blank entry goes first, so the chooser can show that no tag is chosen. Tags are added to
    // it by id, which SelectedValue later reads back.
    std::vector<CellEditorChoice> choices{{std::string(), NO_TAG}};
    const std::vector<int> offered = OfferedTags();
    for (int id : offered)
        if (const Mivo::CInfoSecurityTag* tag = CatalogTag(id))
            choices.push_back({tag->TagName(), id});
    m_wrapper->SetColumnChoices(COLUMN_TAG + 1, choices);
    if (CellEditor* editor = m_wrapper->GetEditor(COLUMN_TAG))
    {
        editor->Clear();
        if (HWND combo = editor->PersistentFrame())
            EnableWindow(combo, offered.empty() || m_tags == nullptr ? FALSE : TRUE);
    }
    // The pending tag is cleared before the value choices are rebuilt, because those are derived
    // from it.
    m_pendingTag = NO_TAG;
    RefreshValueChoices();
}

void CAdditionalRightsPanel::RefreshValueChoices()
{
    if (!m_wrapper)
        return;
    // Depends on m_pendingTag alone, so callers set that first.
    const std::vector<CellEditorChoice> choices = ValueChoices(m_pendingTag);
    m_wrapper->SetColumnChoices(COLUMN_VALUE + 1, choices);
    if (CellEditor* editor = m_wrapper->GetEditor(COLUMN_VALUE))
    {
        editor->Clear();
        if (HWND combo = editor->PersistentFrame())
        {
            if (choices.empty())
                SendMessageA(combo, CB_RESETCONTENT, 0, 0);
            EnableWindow(combo, choices.empty() ? FALSE : TRUE);
        }
    }
    // The value shown is the value that will be added.
    m_pendingValue = choices.empty() ? 0 : choices.front().value;
    InvalidateRect(m_list, nullptr, TRUE);
}

bool CAdditionalRightsPanel::AddEnabled() const
{
    // The blank entry has id 0 and an empty selection gives -1, so both fail the test for at least
    // 1. A value of 0 is allowed, as it means no.
    return m_tags != nullptr && m_pendingTag >= 1 && m_pendingValue >= 0;
}

// Takes a choice from either chooser and brings both in line with it. Choosing yes-or-no tag 7
// with value -1 rebuilds the value choices and presets 1 (yes), because no choice matches -1; a
// following call with 7 and 0 keeps the choices and changes just the pending value to 0.
void CAdditionalRightsPanel::ChoosePending(int tagId, int value)
{
    if (tagId != m_pendingTag)
    {
        m_pendingTag = tagId;
        RefreshValueChoices();
    }
    // A value the tag does not offer keeps the one shown.
    for (const CellEditorChoice& choice : ValueChoices(m_pendingTag))
        if (choice.value == value)
            m_pendingValue = value;
    // The choosers show what is pending.
    auto show = [](HWND combo, int wanted)
    {
        if (combo == nullptr)
            return;
        const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i)
            if (SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == wanted)
            {
                // CB_SETCURSEL sends no CBN_SELCHANGE, so showing the pending entry does not call
                // this method again through the hooks.
                if (SendMessageA(combo, CB_GETCURSEL, 0, 0) != i)
                    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
                return;
            }
    };
    show(InputControl(COLUMN_TAG), m_pendingTag);
    show(InputControl(COLUMN_VALUE), m_pendingValue);
}

void CAdditionalRightsPanel::Modified()
{
    m_form.SetModified();
}

bool CAdditionalRightsPanel::AddPending()
{
    if (!AddEnabled())
        return false;
    if (m_tags->IsExistTag(m_pendingTag))
    {
        // A tag held already: point at its row, add nothing.
        m_blinked = m_pendingTag;
        if (m_list != nullptr)
        {
            ScrollInWithData(m_list, m_pendingTag);
            BlinkWithData(m_list, m_pendingTag, BLINK_BACK, BLINK_FORE, BLINK_INTERVAL_MS, BLINK_TIMES);
        }
        return false;
    }
    const int added = m_pendingTag;
    // The entry goes into the collection before its row is inserted, because CellText finds the
    // text of a new row by looking the tag up there.
    m_tags->Add({added, m_pendingValue});
    if (m_wrapper)
    {
        AddRow(added);
        SetSelectionWithData(m_list, added, FALSE);
        ScrollInWithData(m_list, added);
        SetFocus(m_list);
    }
    // The new tag must leave the chooser and the count must grow. The refresh also resets the
    // pending entry, so a second click on the plus adds nothing.
    ShowCaption();
    RefreshTagChoices();
    Modified();
    return true;
}

// Returns false without touching the form's modified state when the tag is not held. Afterwards
// the tag is offered in the input row again.
bool CAdditionalRightsPanel::DeleteTag(int tagId)
{
    if (m_tags == nullptr || !m_tags->IsExistTag(tagId))
        return false;
    if (m_list != nullptr)
        DelLineWithData(m_list, tagId);
    m_tags->Del(tagId);
    ShowCaption();
    RefreshTagChoices();
    Modified();
    return true;
}

// Returns true when the entry now has the value, even if it had it before; the form is marked
// modified just for a real change. Negative values and unknown tags are refused.
bool CAdditionalRightsPanel::SetTagValue(int tagId, int value)
{
    Mivo::CInfoUserSeccTag::TagValue* entry = m_tags != nullptr ? m_tags->GetTag(tagId) : nullptr;
    if (entry == nullptr || value < 0)
        return false;
    if (entry->Value == value)
        return true;
    entry->Value = value;
    if (m_list != nullptr)
        InvalidateRect(m_list, nullptr, TRUE);
    Modified();
    return true;
}

// A true result means the command is used up: the dialog procedure then does not pass it on to the
// host. A click on the caption text opens and closes the group just as the arrows do.
bool CAdditionalRightsPanel::OnCommand(int code, int id)
{
    switch (id)
    {
    case IDC_TAGS_CAPTION:
        if (code == STN_CLICKED)
            Toggle();
        return true;
    case IDC_TAGS_RIGHT:
    case IDC_TAGS_DOWN:
        // The arrows toggle through their own click.
    case IDC_TAGS_LIST:
        return true;
    default:
        return false;
    }
}

// Columns are counted with the button column as 1, hence the + 1 on both constants. A datum
// without an entry gives empty text and still returns 1; 0 is kept for a missing panel or an
// unusable buffer.
int CALLBACK CAdditionalRightsPanel::CellText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size,
                                              tagROWVANE_NUMBER*)
{
    auto* panel = reinterpret_cast<CAdditionalRightsPanel*>(context);
    if (panel == nullptr || buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = '\0';
    const Mivo::CInfoUserSeccTag::TagValue* entry =
        panel->m_tags != nullptr ? panel->m_tags->GetTag(static_cast<int>(datum)) : nullptr;
    if (entry == nullptr)
        return 1;
    std::string text;
    if (column == COLUMN_TAG + 1)
    {
        if (const Mivo::CInfoSecurityTag* tag = panel->CatalogTag(entry->TagId))
            text = tag->TagName();
    }
    else if (column == COLUMN_VALUE + 1)
        text = panel->ValueText(*entry);
    // Cuts a text that is too long to size - 1 characters and always ends it with a null. The "%s"
    // keeps percent signs in tag names from being read as formats.
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text.c_str());
    return 1;
}
} // namespace korrin::forms
