#include "common/catalogs/CatalogMivoClass.h"

#include "classes/CatalogGroupClasses.h"
#include "classes/ClassLinksExchange.h"
#include "common/CheckedRequest.h"
#include "common/catalogs/ClassGroupsLink.h"
#include "common/Vocabulary.h"
#include "classes/DlgMivoClass.h"
#include "kit/Link.h"
#include "kit/Services.h"

#include "Protocol/RequestVocabulary.h"
#include "velcore/helpers/VlkClasses.h"
#include "velcore/plugin/PluginZNT.h"
#include "velcore/requests/RequestInfo.h"

#include <utility>

using korrin::refcat::Pair;

namespace
{
constexpr unsigned TEXT_UNKNOWN = 25600;
constexpr unsigned TEXT_VLK_DEALING = 25349;
constexpr unsigned TEXT_INVESTMENT_UNITS = 2095;
constexpr unsigned TEXT_MIVO_SERVICE_DATA = 25622;
constexpr unsigned TEXT_DISABLE_DELETES_GROUP = 40650;
constexpr unsigned TEXT_DISABLE_DELETES_RECORDS = 40651;
constexpr unsigned TEXT_CLASS_CODE = 50170;
constexpr unsigned TEXT_DICTIONARY = 40610;
constexpr unsigned TEXT_COPY_DONE = 40524;
constexpr unsigned TEXT_COPY_FAILED = 40525;
constexpr unsigned TEXT_GROUPS_UNCHANGED = 40652;
constexpr unsigned TEXT_MENU_ADD = 50127;
constexpr unsigned TEXT_MENU_EDIT = 50143;
constexpr unsigned TEXT_MENU_EXPORT = 50116;
constexpr int TYPE_VLK = 10;
constexpr int TYPE_OMS = 15;
constexpr int TYPE_SERVICE_DATA = 23;
constexpr int TYPE_MESSAGING = 27;
constexpr const char* DISABLED_MARK = "y";
// Fields left in a row when the disabled mark follows, and when the English
// information, type, subtype and both behaviours follow.
constexpr unsigned DISABLED_PART = 1;
constexpr unsigned EXTENDED_PART = 5;

_COLUMN_PARAM g_columns[] = {
    {0, 0, 30, LDT_INT32},
#define CLASS_COLUMN(id, textId, width) {id, textId, width, LDT_TEXT3},
#include "classes/ClassColumns.def"
};

const korrin::refcat::MemberShape SHAPE{CCatalogMivoClass::TABLE_NAME, "SECURITY_CLASS_ID", 128, 2321, 0, true};

// The text of each class type; 0 where the type's text depends on more.
struct TypeRow
{
    int type;
    unsigned textId;
};
constexpr TypeRow TYPE_TEXTS[] = {{1, 25351},  {2, 25602},  {3, 25603},  {4, 25604},  {5, 25605},  {6, 25606},
                                  {7, 25607},  {8, 25608},  {9, 25609},  {10, 0},     {11, 25611}, {12, 25612},
                                  {13, 25613}, {14, 25614}, {15, 25615}, {16, 25616}, {17, 25617}, {18, 25618},
                                  {21, 25621}, {22, 25357}, {23, 0},     {24, 2077},  {25, 2089},  {26, 2095},
                                  {27, 518},   {28, 548},   {29, 549},   {30, 577}};

// The subtypes of the messaging classes.
constexpr TypeRow MESSAGING_SUBTYPES[] = {{1, 519}, {2, 520}, {3, 521}, {4, 40578}, {5, 40579}};

// The yes-or-no columns and the behaviour bit each shows (low 32 bits).
struct FlagColumn
{
    int column;
    std::int64_t bit;
};
constexpr FlagColumn FLAG_COLUMNS[] = {{5, 0x1}, {6, 0x2}, {7, 0x8}, {8, 0x10}, {9, 0x1000000}, {11, 0x400}};

unsigned TextOf(const TypeRow* rows, std::size_t count, int key)
{
    for (std::size_t i = 0; i < count; ++i)
        if (rows[i].type == key)
            return rows[i].textId;
    return TEXT_UNKNOWN;
}

bool IsVlkVersion2()
{
    const korrin::Services* plugin = korrin::TheServices();
    return plugin != nullptr && plugin->IsVlkVersion2();
}

std::string CellOf(const CInfoSecClassInternal& secClass, int column)
{
    for (const FlagColumn& flag : FLAG_COLUMNS)
        if (flag.column == column)
            return korrin::refcat::YesNoText((secClass.m_behavior & flag.bit) != 0);
    switch (column)
    {
    case 1:
        return secClass.m_code;
    case 2:
        return CInfoSecClass(secClass).GetClassInfoLang();
    case 3:
        return secClass.m_marketName;
    case 4:
        return CCatalogMivoClass::TypeText(CInfoSecClass(secClass));
    case 10:
        return korrin::refcat::YesNoText(secClass.m_disabled == DISABLED_MARK);
    case 12:
        if (secClass.m_type != TYPE_MESSAGING)
            return {};
        for (const TypeRow& row : MESSAGING_SUBTYPES)
            if (row.type == secClass.m_subType)
                return korrin::catalog::Text(row.textId);
        return {};
    default:
        return {};
    }
}

// Class codes are texts of code page 1251: its own upper-casing, letters
// beyond ASCII included.
std::string Upper(std::string text)
{
    if (!text.empty())
        CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}
} // namespace

CCatalogMivoClass::CCatalogMivoClass(CGlobalInfo* globalInfo, bool queryNow)
    : TReferenceCatalog(globalInfo, SHAPE, g_columns, static_cast<int>(std::size(g_columns)), queryNow)
{
}

// ------------------------------------------------------------------ lookups

CInfoSecClass CCatalogMivoClass::FindClassByCode(const std::string& code) const
{
    const std::string wanted = Upper(code);
    for (const auto& [id, secClass] : m_records)
        if (Upper(secClass.m_code) == wanted)
            return CInfoSecClass(secClass);
    return CInfoSecClass();
}

CInfoSecClass CCatalogMivoClass::GetClassById(int classId) const
{
    const CInfoSecClassInternal* found = FindById(classId);
    return found != nullptr ? CInfoSecClass(*found) : CInfoSecClass();
}

void CCatalogMivoClass::GetClasses(std::vector<CInfoSecClass>* classes) const
{
    if (classes == nullptr)
        return;
    classes->clear();
    classes->reserve(m_records.size());
    for (const auto& [id, secClass] : m_records)
        if (secClass.m_disabled != DISABLED_MARK)
            classes->emplace_back(secClass);
}

std::string CCatalogMivoClass::TypeText(const CInfoSecClass& secClass)
{
    unsigned id = TextOf(TYPE_TEXTS, std::size(TYPE_TEXTS), secClass.m_type);
    if (secClass.m_type == TYPE_VLK)
        id = GetVlkClassType(secClass.m_specialBehavior) != 0 && IsVlkVersion2() ? TEXT_VLK_DEALING
                                                                                 : TEXT_INVESTMENT_UNITS;
    else if (secClass.m_type == TYPE_SERVICE_DATA)
    {
        const int sub = secClass.m_subType;
        id = sub == 1 || (sub >= 4 && sub <= 7) ? TEXT_MIVO_SERVICE_DATA : TEXT_UNKNOWN;
    }
    return korrin::catalog::Text(id);
}

void CCatalogMivoClass::FormatClassCell(const IClassColumnMap* map, const CInfoSecClassInternal* secClass, int column,
                                        char* buffer, unsigned size)
{
    if (buffer != nullptr && size > 0)
        buffer[0] = '\0';
    if (secClass == nullptr)
        return;
    const int id = map != nullptr ? map->ColumnIdAt(column) : column;
    korrin::refcat::CopyCell(CellOf(*secClass, id), buffer, size);
}

// ------------------------------------------------------------------- links

bool CCatalogMivoClass::QueryLinks(const char* filter, int parameter, CAlert& rows)
{
    CAlert parameters;
    parameters << parameter;
    CAlert data;
    data << Pair(korrin::catalog::PARAM_TABLENAME, std::string(TABLE_LINKS)) << Pair("FILTERPARAMS", parameters)
         << Pair("FILTER", std::string(filter));
    return korrin::classes::ExchangeLinks(m_globalInfo, Requests::GetTable, data,
                                          [&rows](CAlert& body)
                                          {
                                              body.ignore(4);
                                              body >> rows;
                                          });
}

bool CCatalogMivoClass::RequestClassLinks(Mivo::Links& links, int classId)
{
    links = Mivo::Links();
    CAlert rows;
    if (!QueryLinks("SECURITY_CLASS_ID", classId, rows))
        return false;
    try
    {
        links.FromAlert(rows);
    }
    catch (const CAlertException&)
    {
        links = Mivo::Links();
        return false;
    }
    return true;
}

bool CCatalogMivoClass::IsCalendarLinked(int calendarId)
{
    CAlert rows;
    if (!QueryLinks("CALENDAR_ID", calendarId, rows))
        return true;
    try
    {
        bool linked = true;
        rows >> linked;
        return linked;
    }
    catch (const CAlertException&)
    {
        return true;
    }
}

// ----------------------------------------------------------------- the list

bool CCatalogMivoClass::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count)
{
    if (request == nullptr || !IsOwnSender(request->GetFrom()))
        return false;
    m_savedRow = SelectedRow();
    return TReferenceCatalog::OnGetTableReply(request, rows, count);
}

void CCatalogMivoClass::ReadRow(CAlert& row, CInfoSecClassInternal& record)
{
    row >> record.m_id >> record.m_code >> record.m_info >> record.m_curTag >> record.m_marketId >>
        record.m_marketName >> record.m_flags;
    if (row.get_fields_count() >= DISABLED_PART)
    {
        std::string mark;
        row >> mark;
        record.m_disabled = mark.substr(0, 1);
    }
    if (row.get_fields_count() >= EXTENDED_PART)
        row >> record.m_infoEng >> record.m_type >> record.m_subType >> record.m_behavior >> record.m_specialBehavior;
    if (record.m_type == TYPE_OMS)
        record.m_behavior |= OMS_BEHAVIOR;
}

CCatalogMivoClass::~CCatalogMivoClass()
{
    DestroyDialogs();
}

CDlgCatalog* CCatalogMivoClass::GetDlgEdit()
{
    if (!ListWindow())
        return nullptr;
    if (!m_dlgEdit)
        m_dlgEdit = new CDlgMivoClass(this, m_request, m_globalInfo);
    return CCatalog::GetDlgEdit();
}

void CCatalogMivoClass::Fill()
{
    if (!ListWindow())
        return;
    FillList(m_records, m_savedRow == -1, false);
    if (m_savedRow != -1)
        SelectRow(m_savedRow);
}

bool CCatalogMivoClass::IsObjectInFilter(const void* row, const char* pattern, const void* information)
{
    if (row == nullptr)
        return false;
    const auto* secClass = static_cast<const CInfoSecClassInternal*>(row);
    const auto* filter = static_cast<const CClassFilterInfo*>(information);
    if (filter != nullptr && filter->marketId != CClassFilterInfo::ALL_MARKETS &&
        filter->marketId != secClass->m_marketId)
        return false;
    return CCatalog::IsObjectInFilter(row, pattern, information);
}

std::string CCatalogMivoClass::CellText(const CInfoSecClassInternal& record, int columnId, double&)
{
    return CellOf(record, columnId);
}

int CCatalogMivoClass::ShowContextMenu(const void*)
{
    // No "Delete": classes are never deleted here.
    static constexpr korrin::catalog::MenuRow MENU[] = {{CATALOG_COMMAND_ADD, TEXT_MENU_ADD},
                                                        {CATALOG_COMMAND_EDIT, TEXT_MENU_EDIT},
                                                        {0, 0},
                                                        {CATALOG_COMMAND_EXPORT, TEXT_MENU_EXPORT}};
    return korrin::catalog::TrackContextMenu(ListWindow(), MENU,
                                             [this](int command) { return IsEnableMenuItem(command); });
}

void CCatalogMivoClass::OnMarketRenamed(const CInfoMarket& market)
{
    for (auto& [id, secClass] : m_records)
    {
        if (secClass.m_marketId != market.m_id)
            continue;
        secClass.m_marketName = market.m_name;
        UpdateObject(&secClass, UPDATE_OPERATION_UPDATE);
    }
    RefreshEditPanel();
    if (m_request != nullptr)
        if (auto* held = static_cast<CInfoSecClassInternal*>(m_request->GetData()))
            if (held->m_marketId == market.m_id)
                held->m_marketName = market.m_name;
}

void CCatalogMivoClass::OnMarketChanged(const void* market)
{
    if (market != nullptr)
        OnMarketRenamed(*static_cast<const CInfoMarket*>(market));
}

void CCatalogMivoClass::RefreshEditPanel()
{
    if (m_dlgEdit != nullptr && m_dlgEdit->GetHwnd())
        m_dlgEdit->EnableControls(SelectedObject());
}

// ------------------------------------------------------------------ saving

bool CCatalogMivoClass::ConfirmDisabling(const CInfoSecClassInternal& record)
{
    m_pendingGroups.clear();
    m_pendingClass = -1;
    auto* groups = korrin::SharedCatalogOf<CCatalogGroupClasses>(korrin::ServicesOf(m_globalInfo));
    if (groups == nullptr)
        return true;
    const std::vector<korrin::refcat::ClassGroupUse> uses = korrin::refcat::GroupsOfClass(*groups, *this, record.m_id);
    if (uses.empty())
        return true;
    std::vector<std::string> going;
    for (const auto& use : uses)
        if (use.lastUsedClass)
            going.push_back(use.name);
    std::string question;
    if (!going.empty())
        question = korrin::refcat::FormatQuestion(TEXT_DISABLE_DELETES_GROUP, Joined(going));
    else
        question = korrin::catalog::Text(TEXT_DISABLE_DELETES_RECORDS) + groups->GetCatalogTitle() + "\n\n" +
                   korrin::catalog::Text(TEXT_CLASS_CODE) + ": " + record.m_code + "\n" +
                   korrin::catalog::Text(TEXT_DICTIONARY) + ": " + GetCatalogTitle();
    HWND owner = m_wndTable != nullptr ? m_wndTable->GetHwnd() : nullptr;
    if (MessageBoxA(owner, question.c_str(), korrin::catalog::Text(korrin::refcat::TEXT_ATTENTION).c_str(),
                    MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return false;
    // The groups change only once the class is known to be saved.
    m_pendingGroups = uses;
    m_pendingClass = record.m_id;
    return true;
}

void CCatalogMivoClass::SendAlert(const void* row)
{
    if (row == nullptr || m_request == nullptr)
        return;
    const auto& record = *static_cast<const CInfoSecClassInternal*>(row);
    if (record.m_disabled == DISABLED_MARK && !ConfirmDisabling(record))
    {
        m_request->SetData(&record);
        return;
    }
    // The source is the panel's for this save only.
    const int source = std::exchange(m_copySource, -1);
    m_request->SetFrom(Sender());
    m_request->SetRequestID(source != -1 ? RIGHTS_COPY_REQUEST : GetUniqueRequestNumber());
    m_copySourceCode = source != -1 ? GetClassById(source).m_code : std::string();
    m_sendSource = source;
    if (korrin::Services* plugin = korrin::ServicesOf(m_globalInfo))
        plugin->RefreshSecClassEditDialogs();
    SendModify(*m_request, record);
}

void CCatalogMivoClass::WriteModify(CAlert& data, const CInfoSecClassInternal& record, const std::string& function)
{
    const bool insert = function == korrin::catalog::FUNCTION_INSERT;
    CAlert newRow;
    newRow << Pair("SECURITY_CLASS_CODE", record.m_code) << Pair("MARKET_ID", record.m_marketId)
           << Pair("INFO", record.m_info) << Pair("CURTAG", record.m_curTag) << Pair("FLAGS", record.m_flags)
           << Pair("DISABLED", record.m_disabled.substr(0, 1)) << Pair("INFO_ENG", record.m_infoEng)
           << Pair("TYPE", record.m_type) << Pair("SUBTYPE", record.m_subType) << Pair("BEHAVIOR", record.m_behavior)
           << Pair("SPECIAL_BEHAVIOR", record.m_specialBehavior);
    if (insert && !m_newLinks.ToInsert.empty())
    {
        CAlert links;
        links << std::string("CLASS_LINKS");
        m_newLinks.ToAlert(links);
        newRow << links;
    }
    data << Pair(korrin::catalog::PARAM_NEWROW, newRow);
    if (function == korrin::catalog::FUNCTION_UPDATE)
        data << korrin::refcat::KeyRow(m_shape.keyField, record.m_id);
    CAlert options;
    options << Pair("NEED_COPY", m_sendSource != -1 ? 1 : 0) << Pair("SOURCE_ID", m_sendSource);
    data << Pair("OPTIONS", options);
}

// ----------------------------------------------------------------- replies

bool CCatalogMivoClass::IsRightsCopyReply(const IRequestInfo& reply) const
{
    return reply.GetRequestID() == RIGHTS_COPY_REQUEST && IsOwnReply(reply);
}

void CCatalogMivoClass::FinishRightsCopy()
{
    if (m_globalInfo != nullptr)
        m_globalInfo->UnRegisterAlert(static_cast<unsigned>(RIGHTS_COPY_REQUEST));
    if (korrin::Services* plugin = korrin::ServicesOf(m_globalInfo))
        plugin->RefreshSecClassEditDialogs();
}

void CCatalogMivoClass::OnModifyReply(const IRequestInfo* reply)
{
    if (reply == nullptr || reply->GetCatalogType() != CATALOG_TYPE || reply->GetData() == nullptr)
        return;
    const auto& record = *static_cast<const CInfoSecClassInternal*>(reply->GetData());
    if (IsRightsCopyReply(*reply))
    {
        const std::string text = korrin::refcat::FormatQuestion(TEXT_COPY_DONE, m_copySourceCode, record.m_code);
        MessageBoxA(m_wndTable != nullptr ? m_wndTable->GetHwnd() : nullptr, text.c_str(),
                    korrin::catalog::Text(korrin::refcat::TEXT_INFORMATION).c_str(), MB_OK | MB_ICONINFORMATION);
        FinishRightsCopy();
    }
    TReferenceCatalog::OnModifyReply(reply);
    // The class is saved: now it may leave its groups.
    if (reply->GetFunction() == korrin::catalog::FUNCTION_UPDATE && IsOwnReply(*reply) &&
        record.m_id == m_pendingClass && !m_pendingGroups.empty())
    {
        const std::vector<korrin::refcat::ClassGroupUse> uses = std::exchange(m_pendingGroups, {});
        m_pendingClass = -1;
        auto* groups = korrin::SharedCatalogOf<CCatalogGroupClasses>(korrin::ServicesOf(m_globalInfo));
        if (groups == nullptr)
            return;
        const std::vector<std::string> unchanged =
            korrin::refcat::RemoveClassFromGroups(*groups, m_globalInfo, record.m_id, uses);
        if (!unchanged.empty())
        {
            const std::string text = korrin::refcat::FormatQuestion(TEXT_GROUPS_UNCHANGED, Joined(unchanged));
            MessageBoxA(m_wndTable != nullptr ? m_wndTable->GetHwnd() : nullptr, text.c_str(),
                        korrin::catalog::Text(korrin::refcat::TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
        }
    }
}

void CCatalogMivoClass::ReportRightsCopyError(const IRequestInfo* request)
{
    if (request == nullptr || request->GetData() == nullptr || !IsRightsCopyReply(*request))
        return;
    const auto& record = *static_cast<const CInfoSecClassInternal*>(request->GetData());
    // The server's text is an argument too: it never becomes part of the
    // format.
    const std::string text = korrin::refcat::FormatQuestion(TEXT_COPY_FAILED, m_copySourceCode, record.m_code) + "[" +
                             request->GetErrorDesc() + "]";
    MessageBoxA(m_wndTable != nullptr ? m_wndTable->GetHwnd() : nullptr, text.c_str(),
                korrin::catalog::Text(korrin::refcat::TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
    FinishRightsCopy();
}
