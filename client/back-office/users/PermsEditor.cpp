/*
 * Holds the rights of one user or role as rows, one for a class, grouped by market in
 * m_marketRows, and turns them back into the client, firm, letter and tag sets. Refill builds the
 * rows through BuildRows and WritePerms is the way back; between the two, the page messages, the
 * forms and the bulk operations edit the same rows in place. The class rows are what gets written:
 * market rows are summaries made by SummariseMarkets, and an edit on a market reaches its classes
 * through PushMarketsDown, so that call has to come before class rows are read or changed. The
 * free functions at the top hold the letter rules and need no window.
 */
#include "users/PermsEditor.h"

#include "tables/CatalogCells.h"
#include "tables/CatalogRows.h"
#include "users/forms/EditorForms.h"
#include "common/catalogs/CatalogMivoClass.h"
#include "kit/Services.h"
#include "kit/Text.h"
#include "common/Vocabulary.h"

#include "velcore/plugin/GlobalInfo.h"
#include "velcore/records/ReferenceRecords.h"

#include "Domain/CInfoFirm.h"
#include "velcore/helpers/VlkClasses.h"
#include "velcore/rights/MyRolePerms.h"

#include <rowvane.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace korrin::perms
{
namespace
{
// The letters a report class (type 11) never takes or loses by the editor.
constexpr const char* REPORT_REFUSED = "botTGABZeUOgLEPdNfFI5";
// What a non-subbroker loses beside the client letter on other classes.
constexpr const char* CLIENT_EXCLUSIVE = "MLIEfa";
// Class types with letter rules of their own. Types 11 and 12 are tested in GrantLetter and
// RevokeLetter; type 15 is the one type that can take the letter "5".
constexpr int TYPE_REPORT = 11;
constexpr int TYPE_INSTRUCTION = 12;
constexpr int TYPE_WITH_FIVE = 15;
// The Windows language identifier of Russian, compared with the low word of the thread's locale.
constexpr unsigned RUSSIAN = 1049;

// strchr also finds the terminating zero of a string, so without the first test the letter '\0'
// would count as present in every list.
bool Has(const char* letters, char letter)
{
    return letter != '\0' && std::strchr(letters, letter) != nullptr;
}

// DelPerm is repeated until it answers false, so a mode that holds the same letter twice loses
// both copies. The callers may name letters the row does not have.
void RemoveAll(PERM_DESC& row, const char* letters)
{
    for (const char* p = letters; *p != '\0'; ++p)
        while (row.DelPerm(*p))
        {
        }
}

// The low 16 bits of a locale identifier are the language; the higher bits choose the sort order
// and must not take part in the comparison.
bool IsRussian()
{
    return (GetThreadLocale() & 0xFFFF) == RUSSIAN;
}

// A static inside the function is made on first use, so the factory can be set or read during
// static initialisation whatever the order of the source files.
PermFormsFactory& FormsFactory()
{
    static PermFormsFactory factory;
    return factory;
}

// The rights part of a user card or a trade-role dialog makes this editor
// unless a test put another one in place.
const bool g_editorInstalled = []
{
    // Initialising the constant is what registers the factory; its value carries nothing. EditorOf
    // mentions it, which also keeps it from being an unused variable.
    korrin::rights::SetPermsEditorFactory([](CGlobalInfo* globalInfo, int roleFlag)
                                          { return std::make_unique<CPermsEditor>(globalInfo, roleFlag); });
    return true;
}();

// The general rules, for every class but the report classes.
bool GrantGeneral(PERM_DESC& row, char letter, const LetterPair* pair)
{
    // The answer tells whether the last step changed the row. GrantLetter does not use it and
    // compares the mode before and after instead.
    switch (letter)
    {
    // "5" depends on "L" and on type 15: a type 15 row with mode "v" refuses it, one with "vL"
    // takes it. RevokeLetter keeps the same rule by removing "5" together with "L".
    case '5':
        if (row.GetType() != TYPE_WITH_FIVE || !row.HasPerm('L'))
            return false;
        return row.AddPerm('5');
    // "G" is refused without "T", and RevokeLetter takes "G" away with "T", so neither call leaves
    // a "G" that has lost its "T".
    case 'G':
        return row.HasPerm('T') && row.AddPerm('G');
    case 'c':
        // "c" is the inverted "Time and Sales": with "Class available" in
        // the same operation, or already held, granting the feed means the
        // letter goes.
        if (pair != nullptr && (pair->classAvailable || row.HasPerm('v')))
            return row.DelPerm('c');
        return row.AddPerm('c');
    default:
        break;
    }
    // Must be read before the letter is added, because the letter may be "v" itself. Example: "v"
    // granted to a row with mode "T", with "Class available" chosen and "Time and Sales" not,
    // finds lacksView true and ends with T, v and c, so the feed stays off for the newly opened
    // class.
    const bool lacksView = !row.HasPerm('v');
    bool changed = row.AddPerm(letter);
    // AddPerm stands first in the "or" on purpose: with the operands swapped, a letter already
    // added would short-circuit the expression and "c" would never be set.
    if (pair != nullptr && pair->classAvailable && lacksView && !pair->timeAndSales)
        changed = row.AddPerm('c') || changed;
    return changed;
}
} // namespace

// A position in this list is the row number that ChangeRights receives and that
// ROW_CLASS_AVAILABLE and ROW_TIME_AND_SALES stand for. Reordering RightsLetters.def therefore
// means changing those constants too.
const std::vector<RightsLetterRow>& RightsLetterRows()
{
    static const std::vector<RightsLetterRow> rows = {
#define RIGHTS_LETTER(letter, text) {letter, text},
#include "users/RightsLetters.def"
#undef RIGHTS_LETTER
    };
    return rows;
}

// Grants one letter under the rules of the row's class type and answers whether the mode really
// differs afterwards. A refused letter, one already held and the zero letter all give false. The
// pair tells which of the two linked rows belong to the same operation; null means the letter
// stands alone.
bool GrantLetter(PERM_DESC& row, char letter, const LetterPair* pair, bool nonSubbroker)
{
    if (letter == '\0')
        return false;
    const std::string before = row.GetMode();
    const int type = row.GetType();
    if (type == TYPE_REPORT)
    {
        if (Has(REPORT_REFUSED, letter))
            return false;
        // "S" always brings "C" with it. "M" does not join "C" on a report class: with "C" held, a
        // request for "M" only confirms "C", and for a non-subbroker it also removes an "M" still
        // there.
        if (letter == 'S' || letter == 'C' || (letter == 'M' && row.HasPerm('C')))
        {
            if (letter == 'S')
                row.AddPerm('S');
            row.AddPerm('C');
            if (nonSubbroker)
                RemoveAll(row, "M");
        }
        else
            row.AddPerm(letter);
        return row.GetMode() != before;
    }
    // On these classes the client letter shuts out M, L, I, E, f and a. Example for a
    // non-subbroker: "S" granted to a row with v and L leaves v, S and C; "L" asked for afterwards
    // changes nothing, and the answer is false. Type 12 skips this and goes by the general rules.
    if (type != TYPE_INSTRUCTION &&
        (letter == 'S' || letter == 'C' || (Has(CLIENT_EXCLUSIVE, letter) && row.HasPerm('C'))))
    {
        if (letter == 'S')
            row.AddPerm('S');
        row.AddPerm('C');
        if (nonSubbroker)
            RemoveAll(row, CLIENT_EXCLUSIVE);
        return row.GetMode() != before;
    }
    GrantGeneral(row, letter, pair);
    return row.GetMode() != before;
}

// The counterpart of GrantLetter. Letters that depend on the revoked one go with it, and the code
// at the dealer goes with "S". "c" is inverted, so revoking it may add the letter.
bool RevokeLetter(PERM_DESC& row, char letter, const LetterPair* pair, bool nonSubbroker)
{
    if (letter == '\0')
        return false;
    const std::string before = row.GetMode();
    // The dealer code is compared as well as the mode: revoking "S" from a row that has no "S" but
    // still carries a code clears the code, and that has to count as a change.
    const std::string dealerBefore = row.GetCodeAtDealer();
    const int type = row.GetType();
    if (type == TYPE_REPORT)
    {
        if (Has(REPORT_REFUSED, letter))
            return false;
        // RemoveAll wants a terminated string, so the single letter is wrapped in a temporary,
        // which lives until the call ends.
        RemoveAll(row, std::string(1, letter).c_str());
        if (letter == 'S')
            row.SetCodeAtDealer(std::string());
    }
    else if (type != TYPE_INSTRUCTION && letter == 'S')
    {
        // U, O and g do not outlive "S" here. "C" stays, although granting "S" brought it, and has
        // to be revoked by itself.
        RemoveAll(row, "SUOg");
        row.SetCodeAtDealer(std::string());
    }
    else if (letter == 'C')
        RemoveAll(row, nonSubbroker ? "CeA" : "Ce");
    else if (letter == 'L' && type == TYPE_WITH_FIVE)
        RemoveAll(row, "L5");
    else if (letter == 'T')
        RemoveAll(row, "TG");
    else if (letter == 'c')
    {
        // Taking the feed away from a class that is available means setting "c". Example: a row
        // with mode "v" becomes v and c. Without "v", and without "Class available" in the
        // operation, there is no feed to switch off and the letter is simply removed.
        if ((pair != nullptr && pair->classAvailable) || row.HasPerm('v'))
            row.AddPerm('c');
        else
            RemoveAll(row, "c");
    }
    else
    {
        // With "Class available" chosen and "Time and Sales" not, "c" is set along with the
        // removal: mode "v" ends as "c". If both rows are chosen, the branch for "c" above sets
        // the letter itself.
        if (pair != nullptr && pair->classAvailable && !pair->timeAndSales)
            row.AddPerm('c');
        RemoveAll(row, std::string(1, letter).c_str());
    }
    return row.GetMode() != before || row.GetCodeAtDealer() != dealerBefore;
}

// Puts the letters in byte order, so that two modes with the same letters in a different order
// give equal strings. Comparing as unsigned char keeps codes above 127 after the Latin letters
// even where char is signed.
std::string SortedMode(const std::string& mode)
{
    std::string sorted = mode;
    std::sort(sorted.begin(), sorted.end(),
              [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
    return sorted;
}

// Answers the factory that was in place, so the caller can put it back later. An empty factory
// brings back the editor's own forms, see MakePermForms.
PermFormsFactory SetPermFormsFactory(PermFormsFactory factory)
{
    PermFormsFactory previous = std::move(FormsFactory());
    FormsFactory() = std::move(factory);
    return previous;
}

std::unique_ptr<IPermForms> MakePermForms(CGlobalInfo* globalInfo)
{
    if (FormsFactory())
        return FormsFactory()(globalInfo);
    return korrin::forms::MakeEditorForms(globalInfo);
}

// Null when the part works with another editor than this one: the cast is made on a pointer, so it
// does not throw.
CPermsEditor* EditorOf(CPermsByClasses& part)
{
    (void)g_editorInstalled;
    return dynamic_cast<CPermsEditor*>(&part.Editor());
}
} // namespace korrin::perms

using namespace korrin::perms;
using korrin::rights::ClassTags;
using korrin::rights::IDC_CLASS_LIST;
using korrin::rights::IDC_MARKET_LIST;
using korrin::rights::IDC_SHOW_CLASSES;
using korrin::rights::IDC_SHOW_MARKETS;

namespace
{
// May be null, so the callers test the answer before they use it.
korrin::Services* PluginOf(CGlobalInfo* info)
{
    return korrin::ServicesOf(info);
}

// The row of a class with its code lists, as a working copy sees it.
void CopyCodes(const CInfoUserMarketsClasses::ClassPermsDescription& entry, std::vector<std::string>& out)
{
    out = entry.m_clientCodes;
}
} // namespace

CPermsEditor::CPermsEditor(CGlobalInfo* globalInfo, int forRole)
    : m_globalInfo(globalInfo), m_forRole(forRole != 0), m_panel(globalInfo), m_forms(MakePermForms(globalInfo))
{
    // The tags are read when a form first needs them (EnsureTagsLoaded):
    // a card that is only opened asks the server for nothing more.
    m_tagCatalog = new Mivo::CCatalogSecurityTags(globalInfo, false);
    // The catalog is registered here but owned by the editor: the destructor has to take it off
    // the list before deleting it.
    if (m_globalInfo != nullptr)
        m_globalInfo->AddCatalog(m_tagCatalog);
}

CPermsEditor::~CPermsEditor()
{
    // The forms go first, while the rows and the catalog still exist: CreateForms gave them a
    // reference to this editor.
    m_forms.reset();
    if (m_tagCatalog != nullptr)
    {
        // Unregistered before the delete, so the global list never holds a pointer to a dead
        // catalog.
        if (m_globalInfo != nullptr)
            m_globalInfo->RemoveCatalog(m_tagCatalog);
        delete m_tagCatalog;
    }
    delete m_selectionBefore.m_marketModes;
    m_selectionBefore.m_marketModes = nullptr;
    delete m_selectionSnapshot.m_marketModes;
    m_selectionSnapshot.m_marketModes = nullptr;
    delete m_rowToReselect.m_marketModes;
    m_rowToReselect.m_marketModes = nullptr;
    // The market rows own their modes records.
    for (auto& [id, market] : m_marketRows)
    {
        delete market.GetMarketPerm()->m_marketModes;
        market.GetMarketPerm()->m_marketModes = nullptr;
    }
}

// ------------------------------------------------------------ the rights part's calls

void CPermsEditor::OnPageMessage(HWND page, UINT message, WPARAM wparam, LPARAM lparam, const Mivo::CInfoUser& user)
{
    // Recorded with every message, while m_currentUser changes only at certain points.
    // OnListNotify compares the two to notice that the card has moved to another user.
    m_ownerUser = user;
    switch (message)
    {
    case WM_INITDIALOG:
        // A user without a positive id is one not yet stored and is passed as no user at all,
        // which leaves m_currentUser as it was.
        OnInitPage(page, user.UserId > 0 ? &user : nullptr);
        break;
    case WM_COMMAND:
        OnCommand(HIWORD(wparam), LOWORD(wparam), reinterpret_cast<HWND>(lparam));
        break;
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wparam));
        break;
    case korrin::rights::PAGE_LIST_MESSAGE:
        OnListNotify(static_cast<int>(wparam), lparam);
        break;
    default:
        break;
    }
}

void CPermsEditor::Refill(const CInfoUserSecClient& client, const CInfoUserSecFirm& firm, const CInfoUserSecPerm& perm,
                          const ClassTags& tags, const Mivo::CInfoUser& user, int flag)
{
    Refill(client, firm, perm, tags, user.UserId > 0 ? &user : nullptr, flag != 0);
}

void CPermsEditor::CollectPerms(CInfoUserSecClient& client, CInfoUserSecFirm& firm, CInfoUserSecPerm& perm,
                                ClassTags& tags)
{
    // The lists of missing codes are thrown away and no message is shown, so the sets can be read
    // at any time. Classes with "S" but no dealer code are left out here just as in SetPerms.
    std::map<int, std::string> noDealerCode, noFirmCode;
    WritePerms(client, firm, perm, tags, noDealerCode, noFirmCode, false);
}

void CPermsEditor::RefreshFirms()
{
    RefreshSelection();
}

// Looks in the tags loaded so far, then asks the forms, and with no forms answers the number as
// text. It does not start a load of the tags itself.
std::string CPermsEditor::GetAdditionalRightName(int id)
{
    const auto& tags = Tags();
    const auto found = tags.find(id);
    if (found != tags.end())
        return korrin::tables::TagDisplayName(found->second);
    return m_forms ? m_forms->AdditionalRightName(id) : std::to_string(id);
}

bool CPermsEditor::IsMarkedControl(HWND control)
{
    return m_forms != nullptr && control != nullptr && m_forms->IsCodesCountLabel(control);
}

// ------------------------------------------------------------ filling

int CPermsEditor::Refill(const CInfoUserSecClient& client, const CInfoUserSecFirm& firm, const CInfoUserSecPerm& perm,
                         const ClassTags& tags, const Mivo::CInfoUser* user, bool readOnly)
{
    // Comes before the rows are rebuilt, because selecting a row at the end shows the forms, and
    // they must already know whether they are locked.
    if (m_forms)
        m_forms->SetRightsLocked(readOnly);
    const bool visible = m_pageWindow != nullptr && IsWindowVisible(m_pageWindow);
    // Drawing is held back only on a visible page. Turning WM_SETREDRAW on again makes a window
    // visible, so doing this to a hidden page would show it.
    if (visible)
        SendMessageA(m_pageWindow, WM_SETREDRAW, FALSE, 0);
    m_marketsStale = true;
    // Compared before m_currentUser is overwritten below. The panel keeps its remembered selection
    // only when the same user is filled again, for example after a save.
    if (user == nullptr || user->UserId != m_currentUser.UserId)
        m_panel.ForgetSelection();
    if (user != nullptr)
        m_currentUser = *user;

    // What was selected, to be selected again among the new rows.
    const int selectedKind = m_panel.GetActiveTableKind();
    // This pointer leads to a row that BuildRows destroys, so only the id and the code are carried
    // over and the row is looked up again afterwards.
    PERM_DESC* selected = m_panel.ActiveList() != nullptr ? m_panel.GetSelectedPerm(m_panel.ActiveList()) : nullptr;
    m_hasRowToReselect = false;
    if (selected != nullptr)
    {
        m_rowToReselect.SetID(selected->GetID());
        m_rowToReselect.SetCode(selected->GetCode());
        m_hasRowToReselect = true;
    }

    if (m_currentView == IDC_SHOW_MARKETS)
        m_panel.ShowMarkets();
    else
        m_panel.ShowClasses();
    // The panel was given the addresses of the old rows and has to let go of them before BuildRows
    // clears the map.
    m_panel.ClearAll();
    BuildRows(client, firm, perm, tags);

    if (m_currentView == IDC_SHOW_MARKETS)
    {
        // Market rows come out of BuildRows with just an id and names; their rights exist only
        // after this summary, so it precedes the filling of the table.
        SummariseMarkets();
        m_marketsStale = false;
        m_panel.RefillMarketTable();
    }
    else
        m_panel.RefillClassTable();

    // Class and market ids are separate number ranges, so the kind of table that was active
    // decides where the id is looked up. A row that no longer exists gives null, and the form is
    // hidden if nothing else is selected.
    PERM_DESC* again = nullptr;
    if (m_hasRowToReselect)
        again =
            selectedKind == ROW_MARKET ? FindMarketRow(m_rowToReselect.GetID()) : FindClassRow(m_rowToReselect.GetID());
    if (again != nullptr)
        m_panel.SelectPerm(again);
    else if (SelectedRow() == nullptr && m_forms)
        m_forms->HideForm();
    if (visible)
    {
        SendMessageA(m_pageWindow, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(m_pageWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
        // The answer says whether the page was redrawn; 0 means that it was not visible and is no
        // failure.
        return 1;
    }
    return 0;
}

// Makes the rows anew from the sets: first the catalog's classes with whatever rights the sets
// hold for them, then rows for rights whose class the catalog did not give. Pointers to earlier
// rows are invalid afterwards.
void CPermsEditor::BuildRows(const CInfoUserSecClient& client, const CInfoUserSecFirm& firm,
                             const CInfoUserSecPerm& perm, const ClassTags& tags)
{
    // Clearing the map does not free the modes records, so they are deleted first.
    for (auto& [id, market] : m_marketRows)
    {
        delete market.GetMarketPerm()->m_marketModes;
        market.GetMarketPerm()->m_marketModes = nullptr;
    }
    m_marketRows.clear();
    korrin::Services* plugin = PluginOf(m_globalInfo);
    std::vector<CInfoSecClass> classes;
    // The classes catalog carries each class's market name; the markets
    // catalog is not asked for (a card that is only filled reads no more).
    if (plugin != nullptr)
        if (auto* catalog = dynamic_cast<CCatalogMivoClass*>(plugin->SharedCatalog(CCatalogMivoClass::TABLE_NAME)))
            catalog->GetClasses(&classes);
    const bool russian = IsRussian();
    auto& codes = client.m_clientCodes.GetMapOfClientCodes();
    // The sets come in as const but their lookup functions are not const members. Through these
    // references the code below only reads.
    auto& firms = const_cast<CInfoUserSecFirm&>(firm);
    auto& rights = const_cast<CInfoUserSecPerm&>(perm);
    for (const CInfoSecClass& secClass : classes)
    {
        CInfoUserMarketsClasses::ClassPermsDescription entry;
        PERM_DESC& row = entry.m_desc;
        row.SetID(secClass.m_id);
        row.SetCode(secClass.m_code);
        row.SetName(russian ? secClass.m_info : secClass.m_infoEng);
        row.SetType(secClass.m_type);
        row.SetSubType(secClass.m_subType);
        row.SetBehavior(secClass.m_behavior);
        row.SetBehaviorSpecial(secClass.m_specialBehavior);
        // A class without letters still gets a row, so that rights can be granted on it, but its
        // firm, dealer code, client codes and tags stay empty even if the sets hold some.
        if (const CLASS_PERMS* classPerms = rights.GetClassPerm(secClass.m_id);
            classPerms != nullptr && !classPerms->m_perms.empty())
        {
            row.SetMode(classPerms->m_perms);
            if (auto* firmEntry = firms.GetFirmIdClientCode(secClass.m_id))
            {
                row.SetFirmCode(firmEntry->m_firmId);
                row.SetFxcFC(firmEntry->m_firmId);
                row.SetCodeAtDealer(firmEntry->m_clientCode);
            }
            if (const auto found = codes.find(secClass.m_id); found != codes.end())
                entry.m_clientCodes.assign(found->second.begin(), found->second.end());
            row.SetQtyCodes(static_cast<int>(entry.m_clientCodes.size()));
            if (const auto found = tags.find(secClass.m_id); found != tags.end())
                row.SetTags(found->second);
        }
        entry.m_value = secClass.m_id;
        // The first class of a market makes the market's row; later classes find it and add
        // themselves. The market's name is thus the one carried by its first class.
        auto [place, made] = m_marketRows.try_emplace(secClass.m_marketId);
        CInfoUserMarketsClasses& market = place->second;
        if (made)
        {
            PERM_DESC* marketRow = market.GetMarketPerm();
            marketRow->SetID(secClass.m_marketId);
            marketRow->SetCode(secClass.m_marketName);
            marketRow->SetName(secClass.m_marketName);
            market.m_value = secClass.m_marketId;
        }
        row.SetMarketName(market.GetMarketPerm()->GetName());
        // The panel must get the address of the stored copy, since the local entry ends with this
        // loop step. The row has to stay where it is for as long as the panel lists it.
        auto stored = market.m_classes.insert_or_assign(secClass.m_id, entry).first;
        m_panel.AddClassPerm(&stored->second.m_desc);
    }
    // Rights on classes the catalog does not offer (a disabled class, one
    // not read yet) stay in the sets: they get rows of no market, so that
    // writing back never drops them.
    for (const auto& [classId, classPerms] : rights.m_classPerms)
    {
        // Works only after the catalog loop, because FindClassEntry tells which classes already
        // have a row. Example: rights "v" on class 777 that the catalog lacks give a row with the
        // code "777" and no name or type.
        if (classPerms.m_perms.empty() || FindClassEntry(classId) != nullptr)
            continue;
        CInfoUserMarketsClasses::ClassPermsDescription entry;
        PERM_DESC& row = entry.m_desc;
        row.SetID(classId);
        row.SetCode(std::to_string(classId));
        row.SetMode(classPerms.m_perms);
        if (auto* firmEntry = firms.GetFirmIdClientCode(classId))
        {
            row.SetFirmCode(firmEntry->m_firmId);
            row.SetFxcFC(firmEntry->m_firmId);
            row.SetCodeAtDealer(firmEntry->m_clientCode);
        }
        if (const auto found = codes.find(classId); found != codes.end())
            entry.m_clientCodes.assign(found->second.begin(), found->second.end());
        row.SetQtyCodes(static_cast<int>(entry.m_clientCodes.size()));
        if (const auto found = tags.find(classId); found != tags.end())
            row.SetTags(found->second);
        entry.m_value = classId;
        // The group is made by the first class that needs it, so a card without such classes has
        // no NO_MARKET entry.
        CInfoUserMarketsClasses& none = m_marketRows[NO_MARKET];
        none.GetMarketPerm()->SetID(NO_MARKET);
        auto stored = none.m_classes.insert_or_assign(classId, entry).first;
        m_panel.AddClassPerm(&stored->second.m_desc);
    }
    // The group of no market is not offered as a market: there is nothing to select or edit for it
    // as a whole.
    for (auto& [id, market] : m_marketRows)
        if (id != NO_MARKET)
            m_panel.AddMarketPerm(market.GetMarketPerm());
}

// ------------------------------------------------------------ writing back

bool CPermsEditor::SetPerms(CInfoUserSecClient& client, CInfoUserSecFirm& firm, CInfoUserSecPerm& perm, ClassTags& tags,
                            std::map<int, std::string>& noDealerCode, std::map<int, std::string>& noFirmCode)
{
    // The writing used for saving: it warns about classes that have tags but no letters, and
    // answers false if a class lacks a firm code or a needed dealer code. The sets are filled even
    // then, without the classes listed in noDealerCode.
    return WritePerms(client, firm, perm, tags, noDealerCode, noFirmCode, true);
}

bool CPermsEditor::WritePerms(CInfoUserSecClient& client, CInfoUserSecFirm& firm, CInfoUserSecPerm& perm,
                              ClassTags& tags, std::map<int, std::string>& noDealerCode,
                              std::map<int, std::string>& noFirmCode, bool warn)
{
    // The sets keep whose rights they are: only the rows are rewritten.
    const int permUser = perm.m_userId;
    const int firmUser = firm.m_userId;
    perm.Clear();
    firm.Clear();
    perm.m_userId = permUser;
    firm.m_userId = firmUser;
    client.m_clientCodes.ClearContainer();
    tags.clear();
    // The loop below reads class rows only, so edits made in the markets view have to be passed
    // down first or they would be missing from the sets.
    if (m_currentView != IDC_SHOW_CLASSES)
    {
        PushMarketsDown();
        m_panel.RefillClassTable();
    }
    std::vector<std::string> tagsOnly;
    for (auto& [marketId, market] : m_marketRows)
        for (auto& [classId, entry] : market.m_classes)
        {
            PERM_DESC& row = entry.m_desc;
            const std::string& mode = row.GetMode();
            // A row without letters is not written at all, whatever else it carries. Tags left on
            // such a row are lost to the sets, and that is what the warning at the end is about.
            if (mode.empty())
            {
                if (!row.GetTags().empty())
                    tagsOnly.push_back(row.GetCode());
                continue;
            }
            // A missing firm code is reported but does not stop the class from being written
            // below. A role needs no firm, so nothing is reported for it.
            if (!m_forRole && row.GetFirmCode().empty())
                noFirmCode[classId] = row.GetCode();
            // "S" needs a code at the dealer. A user's row with v, S and C and no code goes to
            // noDealerCode and into none of the sets; the same row of a role is written.
            if (m_forRole || !row.HasPerm('S') || !row.GetCodeAtDealer().empty())
            {
                perm.AddInfoSecPerm(classId, mode);
                // The server keeps no firm row without a firm or a code, so
                // none is made here: an unchanged card compares equal.
                if (!row.GetFirmCode().empty() || !row.GetCodeAtDealer().empty())
                    firm.AddInfoFirmIdClientCode(classId, row.GetFirmCode(), row.GetCodeAtDealer());
                if (!row.GetTags().empty())
                    tags[classId] = row.GetTags();
                // Client codes belong to a user; a role's sets are left without them.
                if (!m_forRole)
                    for (const std::string& code : entry.m_clientCodes)
                        client.m_clientCodes.AddClientCode(classId, code);
            }
            else
                noDealerCode[classId] = row.GetCode();
        }
    if (warn && !tagsOnly.empty())
    {
        // At most three names are shown: for classes A, B, C, D the text is "A, B, C...".
        std::string names;
        for (std::size_t i = 0; i < tagsOnly.size() && i < 3; ++i)
            names += (i ? ", " : "") + tagsOnly[i];
        if (tagsOnly.size() > 3)
            names += "...";
        MessageBoxA(m_pageWindow, korrin::FormatTextId(TEXT_RIGHTS_NOT_SET, names.c_str()).c_str(),
                    korrin::Text(TEXT_ATTENTION).c_str(), MB_OK | MB_ICONWARNING);
    }
    // The two maps are not emptied here, so entries the caller left in them also make the answer
    // false.
    return noDealerCode.empty() && noFirmCode.empty();
}

// ------------------------------------------------------------ views

void CPermsEditor::SummariseMarkets()
{
    for (auto& [id, market] : m_marketRows)
        if (id != NO_MARKET)
            market.SetParameterToMarketFromClasses();
}

// Carries the market rows' values to their classes. Classes of no market are passed over: their
// market row is never edited, and they must keep their own rights.
void CPermsEditor::PushMarketsDown()
{
    for (auto& [id, market] : m_marketRows)
        if (id != NO_MARKET)
            market.SetParameterToClassesFromMarket();
}

// Opens a bulk operation: passes market edits down and shows the classes. The answer tells whether
// the view was switched and has to be handed to LeaveClassesView, which then restores the markets
// view.
bool CPermsEditor::EnterClassesView()
{
    if (m_currentView != IDC_SHOW_MARKETS)
        return false;
    PushMarketsDown();
    m_currentView = IDC_SHOW_CLASSES;
    m_panel.ShowClasses();
    m_panel.RefillClassTable();
    return true;
}

// Closes a bulk operation. The markets are summarised again before their table is filled, since
// the operation changed class rows beneath them.
void CPermsEditor::LeaveClassesView(bool back)
{
    if (!back)
        return;
    SummariseMarkets();
    m_marketsStale = false;
    m_currentView = IDC_SHOW_MARKETS;
    m_panel.ShowMarkets();
    m_panel.RefillMarketTable();
}

// Shows the selected row in the forms, or hides them when nothing is selected. justLoaded tells
// the forms that the selection comes from a fill or a change of user.
void CPermsEditor::ShowSelectionInForms(int listId, bool justLoaded)
{
    if (!m_forms)
        return;
    PERM_DESC* row = SelectedRow();
    if (row == nullptr)
    {
        m_forms->HideForm();
        return;
    }
    m_forms->SelectForRow(listId, row, SelectedRowKind(), m_marketRows, justLoaded);
}

// Finds the earlier row by id and kind, because the switch of views may have moved the selection.
// With id -1, meaning nothing was selected, normally no row is found and the forms follow whatever
// is selected now.
void CPermsEditor::ReselectAfterBulk(int id, int kind)
{
    if (m_pageWindow == nullptr)
        return;
    PERM_DESC* row = kind == ROW_MARKET ? FindMarketRow(id) : FindClassRow(id);
    if (row != nullptr)
        m_panel.SelectPerm(row);
    ShowSelectionInForms(kind == ROW_MARKET ? IDC_MARKET_LIST : IDC_CLASS_LIST, false);
}

// ------------------------------------------------------------ bulk operations

namespace
{
// What was selected before a bulk operation, taken before EnterClassesView changes the active
// table.
struct Selected
{
    int id = -1;
    int kind = 0;
};
} // namespace

bool CPermsEditor::ChangeClientCodes(const std::set<std::string>& codes, bool add)
{
    PERM_DESC* before = SelectedRow();
    // The row is read here, ahead of the switch of views; afterwards SelectedRow would answer for
    // the classes table.
    const Selected selected{before ? before->GetID() : -1, SelectedRowKind()};
    const bool back = EnterClassesView();
    bool changed = false;
    for (auto& [marketId, market] : m_marketRows)
        for (auto& [classId, entry] : market.m_classes)
        {
            // A copy, because the list is changed in place and the comparison below needs the old
            // contents.
            const std::vector<std::string> had = entry.m_clientCodes;
            if (add)
            {
                // Codes are added only where the client letter is held; removal goes through the
                // rows without asking for it.
                if (!entry.m_desc.HasPerm('C'))
                    continue;
                entry.AddSetOfClientsCodes(&codes);
                changed = changed || entry.m_clientCodes != had;
            }
            else
            {
                entry.DelSetOfClientsCodes(&codes);
                // Removal counts every class row as touched, so the
                // administrator hears of it even when no row held a code.
                changed = true;
            }
            // The number of codes is stored apart from the list and has to follow each change of
            // it.
            entry.m_desc.SetQtyCodes(static_cast<int>(entry.m_clientCodes.size()));
        }
    m_panel.RefillClassTable();
    LeaveClassesView(back);
    ReselectAfterBulk(selected.id, selected.kind);
    m_modified = changed;
    if (changed)
        MessageBoxA(m_pageWindow, korrin::Text(add ? TEXT_CODES_ADDED : TEXT_CODES_DELETED).c_str(),
                    korrin::Text(TEXT_INFORMATION).c_str(), MB_OK | MB_ICONINFORMATION);
    else
        MessageBoxA(m_pageWindow, korrin::Text(TEXT_NO_CLIENT_CLASSES).c_str(), korrin::Text(TEXT_INFORMATION).c_str(),
                    MB_OK | MB_ICONWARNING);
    return changed;
}

// Grants or revokes the chosen letter rows on classes that already have some rights; a class with
// an empty mode is never opened this way. Type 12 is left alone, and so are the VLK classes when
// those features are on.
bool CPermsEditor::ChangeRights(const std::vector<int>& rows, bool grant)
{
    const auto& letters = RightsLetterRows();
    PERM_DESC* before = SelectedRow();
    const Selected selected{before ? before->GetID() : -1, SelectedRowKind()};
    const bool back = EnterClassesView();
    LetterPair pair;
    // Collected over all rows before any letter changes, so the linked rules for "v" and "c" do
    // not depend on which of the two comes first in the list.
    for (int row : rows)
    {
        pair.classAvailable = pair.classAvailable || row == ROW_CLASS_AVAILABLE;
        pair.timeAndSales = pair.timeAndSales || row == ROW_TIME_AND_SALES;
    }
    const LetterPair* pairArgument = rows.empty() ? nullptr : &pair;
    korrin::Services* plugin = PluginOf(m_globalInfo);
    const bool vlk = plugin != nullptr && plugin->VlkFeatures();
    const bool nonSubbroker = NonSubbroker();
    bool changed = false;
    for (auto& [marketId, market] : m_marketRows)
        for (auto& [classId, entry] : market.m_classes)
        {
            PERM_DESC& desc = entry.m_desc;
            if (desc.GetMode().empty() || desc.GetType() == 12)
                continue;
            if (vlk && IsVlkClass(desc.GetType(), desc.GetBehaviorSpecial()))
                continue;
            // Letters are applied in the given order and each sees the result of the one before.
            // Example on mode "v": "T" then "G" grants both, while "G" then "T" grants only "T",
            // since "G" was refused when its turn came.
            for (int row : rows)
            {
                if (row < 0 || row >= static_cast<int>(letters.size()))
                    continue;
                const char letter = letters[static_cast<std::size_t>(row)].letter;
                // The call stands on a line of its own: inside the "or" below it would be skipped
                // as soon as one change had been made.
                const bool one = grant ? GrantLetter(desc, letter, pairArgument, nonSubbroker)
                                       : RevokeLetter(desc, letter, pairArgument, nonSubbroker);
                changed = changed || one;
            }
        }
    m_panel.RefillClassTable();
    LeaveClassesView(back);
    ReselectAfterBulk(selected.id, selected.kind);
    m_modified = changed;
    return changed;
}

bool CPermsEditor::SetFirmCode(const std::vector<int>& classIds, const std::string& firmCode)
{
    PERM_DESC* before = SelectedRow();
    const Selected selected{before ? before->GetID() : -1, SelectedRowKind()};
    const bool back = EnterClassesView();
    bool changed = false;
    // Ids without a row are passed over, and a row that already has this code does not count as
    // changed.
    for (int classId : classIds)
        if (PERM_DESC* row = FindClassRow(classId); row != nullptr && row->GetFirmCode() != firmCode)
        {
            row->SetFirmCode(firmCode);
            changed = true;
        }
    m_panel.RefillClassTable();
    LeaveClassesView(back);
    ReselectAfterBulk(selected.id, selected.kind);
    m_modified = changed;
    return changed;
}

// Applies a rights template to the rows. With m_mode 0 the template is full and replaces what the
// classes had, emptying those it does not name; with another value it is partial and adds letters
// only to the classes it names.
bool CPermsEditor::ApplyTemplate(const CInfoTemplate& rightsTemplate)
{
    PERM_DESC* before = SelectedRow();
    const Selected selected{before ? before->GetID() : -1, SelectedRowKind()};
    const bool back = EnterClassesView();
    const bool partial = rightsTemplate.m_mode != 0;
    const bool nonSubbroker = NonSubbroker();
    bool changed = false;
    for (auto& [marketId, market] : m_marketRows)
        for (auto& [classId, entry] : market.m_classes)
        {
            PERM_DESC& row = entry.m_desc;
            // A full copy, so that a row emptied and then given the same rights again counts as
            // unchanged.
            const PERM_DESC was = row;
            std::string mode, firmCode;
            bool named = false;
            // An entry for the class wins over an entry for its market. They are not merged: with
            // a class entry found, the market's letters and firm are not looked at.
            if (const auto* byClass = rightsTemplate.FindClass(row.GetCode()))
            {
                named = true;
                mode = byClass->m_perms;
                firmCode = byClass->m_firmId;
            }
            else if (const auto* byMarket = rightsTemplate.FindMarket(marketId))
            {
                named = true;
                mode = byMarket->m_perms;
                firmCode = byMarket->m_firmId;
            }
            if (!named)
            {
                if (!partial)
                {
                    row.SetMode(std::string());
                    row.SetCodeAtDealer(std::string());
                    row.SetFirmCode(std::string());
                    row.SetFxcFC(std::string());
                }
            }
            else
            {
                // Cleared for partial templates too. "S" is left out of the letters below, and a
                // dealer code has no use without it.
                row.SetCodeAtDealer(std::string());
                if (!partial)
                    row.SetMode(std::string());
                // Null for the pair makes each letter stand for itself: "c" in a template sets the
                // letter, and "v" does not pull "c" in. The exclusions of GrantLetter still hold,
                // so L is not added once C is there.
                for (char letter : mode)
                    if (letter != 'S')
                        GrantLetter(row, letter, nullptr, nonSubbroker);
                // The firm comes from the entry first, then from the template's m_text1. With
                // neither, a full template clears the firm and a partial one keeps the row's own.
                if (!firmCode.empty())
                    row.SetFirmCode(firmCode);
                else if (!rightsTemplate.m_text1.empty())
                    row.SetFirmCode(rightsTemplate.m_text1);
                else if (!partial)
                {
                    row.SetFirmCode(std::string());
                    row.SetFxcFC(std::string());
                }
                // A code that the firms list does not know is stored in the second field as well;
                // for a known firm that field is left as it is.
                if (!row.GetFirmCode().empty() && !IsKnownFirm(row.GetFirmCode()))
                    row.SetFxcFC(row.GetFirmCode());
            }
            changed = changed || row != was || row.GetExcFC() != was.GetExcFC();
        }
    m_panel.RefillClassTable();
    m_panel.RefillMarketTable();
    LeaveClassesView(back);
    ReselectAfterBulk(selected.id, selected.kind);
    m_modified = changed;
    return changed;
}

// Compares the code with the firms' names, ignoring case. Without the services there is no list to
// look in, and no firm counts as known.
bool CPermsEditor::IsKnownFirm(const std::string& code) const
{
    korrin::Services* plugin = PluginOf(m_globalInfo);
    if (plugin == nullptr)
        return false;
    const std::string lower = korrin::perms::Lower(code);
    for (const auto& [id, firmRecord] : plugin->GetFirmsMap())
        if (korrin::perms::Lower(firmRecord.FirmName) == lower)
            return true;
    return false;
}

// Asks the program-wide role and not the user of the card, so the same card can follow different
// letter rules for different people at work.
bool CPermsEditor::NonSubbroker() const
{
    return !MyRolePerms::Instance().IsSubbroker();
}

// Unlike the bulk operations it stays in the classes view. Market edits are passed down before the
// switch, or the classes table would show rows without them.
void CPermsEditor::SelectClass(int classId)
{
    if (m_currentView != IDC_SHOW_CLASSES)
    {
        PushMarketsDown();
        m_currentView = IDC_SHOW_CLASSES;
        m_panel.ShowClasses();
        m_panel.RefillClassTable();
    }
    if (PERM_DESC* row = FindClassRow(classId))
    {
        m_panel.SelectPerm(row);
        ShowSelectionInForms(IDC_CLASS_LIST, false);
    }
    m_modified = true;
}

void CPermsEditor::RefreshSelection()
{
    if (m_pageWindow == nullptr)
        return;
    const int list = m_panel.GetActiveTableKind() == 2 ? IDC_MARKET_LIST : IDC_CLASS_LIST;
    // Builds the notice the list itself would send on a change of selection, so the forms are
    // refreshed along the same path as after a click. SendMessage returns only when that has been
    // handled.
    ROWVANE_NOTIFY notice{};
    notice.code = korrin::rights::NOTICE_SELECTION;
    HWND window = GetDlgItem(m_pageWindow, list);
    // The field is 32 bits wide. Window handles have no more than 32 significant bits on 64-bit
    // Windows either, so the cast loses nothing.
    notice.list = static_cast<LONG>(reinterpret_cast<UINT_PTR>(window));
    SendMessageA(m_pageWindow, korrin::rights::LIST_NOTIFY_MESSAGE, korrin::rights::NOTICE_SELECTION,
                 reinterpret_cast<LPARAM>(&notice));
}

void CPermsEditor::RefreshPanel()
{
    // While this is set, selection notices that arrive during the refill reach the forms as
    // justLoaded.
    m_refilling = true;
    m_panel.RefillActiveTable();
    m_refilling = false;
}

// ------------------------------------------------------------ page 221

int CPermsEditor::OnInitPage(HWND page, const Mivo::CInfoUser* user)
{
    // Set before the panel and the forms are made; the other members take a null page window to
    // mean that there is no page yet.
    m_pageWindow = page;
    if (user != nullptr)
        m_currentUser = *user;
    if (!m_panel.Init(page))
        return 0;
    m_currentView = IDC_SHOW_CLASSES;
    if (m_forms && !m_forms->CreateForms(page, *this))
    {
        // Forms that could not be made are dropped, and the rest of the code tests m_forms, so the
        // tables go on working without them.
        m_forms.reset();
        return 0;
    }
    return 1;
}

// Puts the working code lists back to the last snapshot, so each command starts from the state
// recorded there.
void CPermsEditor::ResetWorkingCopy()
{
    m_workingCodes = m_workingCodesSnapshot;
    for (int i = 0; i < 3; ++i)
        m_workingMarketCodes[i] = m_workingMarketCodesSnapshot[i];
}

// Records the selected row and its code lists as the state to compare with or return to. With
// nothing selected the earlier snapshot stays. For a market the three lists keep a fixed order,
// which OnListNotify relies on when it puts them back.
void CPermsEditor::TakeSnapshot()
{
    PERM_DESC* row = SelectedRow();
    if (row == nullptr)
        return;
    m_selectionSnapshot = *row;
    if (SelectedRowKind() == ROW_CLASS)
    {
        if (auto* entry = FindClassEntry(row->GetID()))
            CopyCodes(*entry, m_workingCodes);
    }
    else if (auto found = m_marketRows.find(row->GetID()); found != m_marketRows.end())
    {
        m_workingMarketCodes[0] = found->second.m_marketCodes;
        m_workingMarketCodes[1] = found->second.m_partialCodes;
        m_workingMarketCodes[2] = found->second.m_commonCodes;
    }
    m_workingCodesSnapshot = m_workingCodes;
    for (int i = 0; i < 3; ++i)
        m_workingMarketCodesSnapshot[i] = m_workingMarketCodes[i];
}

// The panel compares the row with the snapshot and may ask for a return to it. The code lists are
// not part of the row, so they are put back later, at the next selection notice.
void CPermsEditor::UpdateSelected(PERM_DESC* row)
{
    int revert = 0;
    m_panel.UpdateSelectedRow(row, m_selectionSnapshot, revert, true);
    if (revert != 0)
        m_restorePending = true;
}

void CPermsEditor::OnCommand(unsigned code, int id, HWND control)
{
    ResetWorkingCopy();
    PERM_DESC* row = SelectedRow();
    const int kind = SelectedRowKind();
    // A box or a radio button of a form (not one of the page's own).
    if (code == BN_CLICKED && control != nullptr && m_pageWindow != nullptr && GetParent(control) != m_pageWindow)
    {
        // The low four bits of a button's style hold its type; the rest are flags that would spoil
        // the comparison.
        const LONG style = GetWindowLongA(control, GWL_STYLE) & 0x0F;
        const bool box = style == BS_CHECKBOX || style == BS_AUTOCHECKBOX || style == BS_3STATE ||
                         style == BS_AUTO3STATE || style == BS_RADIOBUTTON || style == BS_AUTORADIOBUTTON;
        if (box)
        {
            m_modified = true;
            if (m_forms && row != nullptr)
                m_forms->OnCheckBox(id, control, row, kind);
            if (row != nullptr)
                UpdateSelected(row);
            // The changed state becomes the base for the next command; without this,
            // ResetWorkingCopy would bring back the codes from before the click.
            TakeSnapshot();
            return;
        }
    }
    switch (id)
    {
    case IDC_SHOW_CLASSES:
    case IDC_SHOW_MARKETS:
        if (code != BN_CLICKED)
            break;
        if (id == IDC_SHOW_CLASSES)
        {
            // Passed down before the table is filled, so that the classes show what was edited on
            // the markets.
            PushMarketsDown();
            m_panel.SwitchTable(IDC_SHOW_CLASSES);
            m_panel.RefillClassTable();
        }
        else
        {
            // Recomputed either way: the classes may have changed since.
            m_marketsStale = false;
            SummariseMarkets();
            m_panel.SwitchTable(IDC_SHOW_MARKETS);
            m_panel.RefillMarketTable();
        }
        m_currentView = id;
        m_panel.OnCommand(code, id);
        ShowSelectionInForms(id, false);
        break;
    case korrin::rights::IDC_WITH_PERMS:
    case korrin::rights::IDC_ALL:
    case korrin::rights::IDC_PERMS_FILTER_CLEAR:
    case korrin::rights::IDC_PERMS_FILTER:
        m_panel.OnCommand(code, id);
        break;
    case IDC_NO_PERMS:
        // With only the rows that have rights on show, a row losing its rights leaves the table,
        // so it is removed through the panel. Otherwise the button goes on to the forms like the
        // other template buttons.
        if (code == BN_CLICKED && row != nullptr && m_pageWindow != nullptr &&
            IsDlgButtonChecked(m_pageWindow, korrin::rights::IDC_WITH_PERMS) == BST_CHECKED)
        {
            if (m_forms)
                m_forms->ApplyTemplateButton(IDC_NO_PERMS, row, kind);
            m_panel.DeletePerm(row);
            m_modified = true;
            ShowSelectionInForms(kind == ROW_MARKET ? IDC_MARKET_LIST : IDC_CLASS_LIST, false);
            break;
        }
        [[fallthrough]];
    case IDC_FIRM_EDIT:
    case IDC_CLIENT_CODES:
    case IDC_FIRM_LIST:
    case IDC_CLIENT_TEMPLATE:
    case IDC_SUBADMIN_TEMPLATE:
    case IDC_MANAGER_TEMPLATE:
    case IDC_EDIT_CODES:
        // Taken before the form touches the row, so UpdateSelected can compare the new state with
        // the old one. The dealer code enters below this step and is compared with the snapshot
        // already there.
        TakeSnapshot();
        [[fallthrough]];
    case IDC_DEALER_CODE:
        // A nonzero answer of the forms means that the row was changed; only then is the table row
        // updated and the card marked as modified.
        if (row != nullptr && m_forms && m_forms->OnControlNotify(code, id, row, kind, m_marketRows) != 0)
        {
            UpdateSelected(row);
            m_modified = true;
        }
        break;
    case IDC_ADDITIONAL_RIGHTS:
        if (m_forms)
            m_forms->ToggleAdditionalRights();
        break;
    default:
        break;
    }
}

void CPermsEditor::OnListNotify(int code, LPARAM lparam)
{
    const auto* notice = reinterpret_cast<const ROWVANE_NOTIFY*>(lparam);
    HWND list = notice != nullptr ? RowvaneNotifyList(notice) : nullptr;
    if (code == korrin::rights::NOTICE_SELECTION)
    {
        const bool visible = m_pageWindow != nullptr && IsWindowVisible(m_pageWindow);
        if (visible)
            SendMessageA(m_pageWindow, WM_SETREDRAW, FALSE, 0);
        // Has to come before TakeSnapshot below, which would overwrite the working lists with the
        // very codes that are to be replaced.
        if (m_restorePending)
        {
            if (PERM_DESC* row = SelectedRow())
            {
                if (SelectedRowKind() == ROW_CLASS)
                {
                    if (auto* entry = FindClassEntry(row->GetID()))
                        entry->m_clientCodes = m_workingCodes;
                }
                else if (auto found = m_marketRows.find(row->GetID()); found != m_marketRows.end())
                {
                    found->second.m_marketCodes = m_workingMarketCodes[0];
                    found->second.m_partialCodes = m_workingMarketCodes[1];
                    found->second.m_commonCodes = m_workingMarketCodes[2];
                }
            }
            m_restorePending = false;
        }
        // m_lastListNotification still holds the code of the notice before this one, because it is
        // updated at the end of the function.
        if (m_lastListNotification == 1)
            TakeSnapshot();
        const int listId = list != nullptr ? GetDlgCtrlID(list) : 0;
        if (listId == IDC_CLASS_LIST || listId == IDC_MARKET_LIST)
        {
            bool justLoaded = m_refilling;
            // The first selection after the card moved to another user counts as freshly loaded,
            // even outside a refill.
            if (m_ownerUser.UserId != m_currentUser.UserId)
            {
                m_currentUser = m_ownerUser;
                justLoaded = true;
            }
            if (PERM_DESC* row = SelectedRow())
                m_selectionBefore = *row;
            ShowSelectionInForms(listId, justLoaded);
        }
        if (visible)
        {
            SendMessageA(m_pageWindow, WM_SETREDRAW, TRUE, 0);
            RedrawWindow(m_pageWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        }
    }
    else if (code == korrin::rights::NOTICE_REFILL)
    {
        m_panel.RefillActiveTable();
        if (SelectedRow() == nullptr && m_forms)
            m_forms->HideForm();
    }
    else if (code == 9 || code == 11 || code == 18 || code == 19 || code == 24)
    {
        // Code 9 without a known list falls to the general branch, since the sort menu needs the
        // list's id.
        if (code == 9 && list != nullptr)
            m_panel.OnSortMenu(GetDlgCtrlID(list));
        else
            m_panel.OnListStateChanged(code);
    }
    // Stays the last step: the branch for selection reads the previous value.
    m_lastListNotification = code;
}

void CPermsEditor::OnTimer(UINT_PTR timer)
{
    if (timer != korrin::rights::PERMS_FILTER_TIMER)
        return;
    m_panel.OnFilterTimer();
    // The filter may have taken the selected row out of the table; the forms must not go on
    // editing a row that is no longer shown.
    if (SelectedRow() == nullptr && m_forms)
        m_forms->HideForm();
}

// ------------------------------------------------------------ for the forms

PERM_DESC* CPermsEditor::FindClassRow(int classId)
{
    auto* entry = FindClassEntry(classId);
    return entry != nullptr ? &entry->m_desc : nullptr;
}

// Searches market by market, the group of no market included. The pointer holds only until the
// rows are built again.
CInfoUserMarketsClasses::ClassPermsDescription* CPermsEditor::FindClassEntry(int classId)
{
    for (auto& [marketId, market] : m_marketRows)
        if (auto found = market.m_classes.find(classId); found != market.m_classes.end())
            return &found->second;
    return nullptr;
}

PERM_DESC* CPermsEditor::FindMarketRow(int marketId)
{
    auto found = m_marketRows.find(marketId);
    return found != m_marketRows.end() ? found->second.GetMarketPerm() : nullptr;
}

PERM_DESC* CPermsEditor::SelectedRow() const
{
    HWND list = m_panel.ActiveList();
    return list != nullptr ? m_panel.GetSelectedPerm(list) : nullptr;
}

// Turns the panel's table number into a row kind: 1 is classes, 2 is markets, and anything else
// gives 0 for no table.
int CPermsEditor::SelectedRowKind() const
{
    switch (m_panel.GetActiveTableKind())
    {
    case 1:
        return ROW_CLASS;
    case 2:
        return ROW_MARKET;
    default:
        return 0;
    }
}

const std::map<int, Mivo::CInfoSecurityTag>& CPermsEditor::Tags() const
{
    // Gives the reference something lasting to point to when there is no catalog.
    static const std::map<int, Mivo::CInfoSecurityTag> none;
    return m_tagCatalog != nullptr ? m_tagCatalog->GetObjectsMap() : none;
}

void CPermsEditor::EnsureTagsLoaded()
{
    if (m_tagCatalog == nullptr || m_tagsAsked || !m_tagCatalog->GetObjectsMap().empty())
        return;
    // Set before the query, so the server is asked once at most, even if the answer is empty or
    // the call leads back here.
    m_tagsAsked = true;
    m_tagCatalog->QueryCatalog(false);
}

// Matches either language's name exactly, case included. The pointer leads into the catalog's own
// map, so it should not be kept across a reload.
const Mivo::CInfoSecurityTag* CPermsEditor::FindTag(const std::string& name) const
{
    for (const auto& [id, tag] : Tags())
        if (tag.NameEn == name || tag.NameRu == name)
            return &tag;
    return nullptr;
}

std::string CPermsEditor::TagText(const std::string& name) const
{
    const Mivo::CInfoSecurityTag* tag = FindTag(name);
    return tag != nullptr ? korrin::tables::TagDisplayName(*tag) : std::string();
}

std::string CPermsEditor::PanelText(int index) const
{
    return korrin::rights::RoleText(index);
}

bool CPermsEditor::CheckRow(PERM_DESC* row, int rowKind)
{
    // Without forms there are no rules to check, and any row that exists passes.
    return m_forms ? m_forms->CheckRow(row, rowKind) : row != nullptr;
}

void CPermsEditor::RemovePerm(PERM_DESC* row)
{
    m_panel.DeletePerm(row);
}

namespace korrin::perms
{
std::string Lower(const std::string& text)
{
    std::string lower = text;
    // Works in place on a counted length, so an empty string is left alone. The Windows call also
    // lowers letters outside ASCII by the system's ANSI rules, which matters for firm names in
    // Cyrillic.
    CharLowerBuffA(lower.data(), static_cast<DWORD>(lower.size()));
    return lower;
}
} // namespace korrin::perms
