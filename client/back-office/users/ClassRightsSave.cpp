/*
 * Takes a user's rights by security class from the rights editor, checks them and saves them as
 * whole-table replacements, waiting for the reply to each; it also reads the user templates.
 * CheckClassRights has to run before SaveClassRights, because it moves the editor's state into the
 * working copies m_secClient, m_secFirm, m_secPerm and m_secTable. Saving compares these with
 * their Orig counterparts and sends only the tables that differ. Afterwards the rights are queried
 * again, or the editor is refilled from the working copies if nothing was sent. The functions in
 * korrin::perms build alerts and parse templates without touching the card.
 */
#include "users/ClassRightsSave.h"

#include "common/Joined.h"
#include "users/DlgClassesListPermError.h"
#include "users/DlgUser.h"
#include "kit/Link.h"
#include "users/PermsEditor.h"
#include "kit/Services.h"
#include "kit/Text.h"
#include "users/UserCardRules.h"
#include "common/Vocabulary.h"

#include "Protocol/RequestVocabulary.h"
#include "velcore/plugin/GlobalInfo.h"
#include "velcore/requests/ReplyEnvelope.h"
#include "velcore/requests/RequestInfo.h"

#include <stdexcept>
#include <utility>

namespace korrin::perms
{
using korrin::card::Pair;

// One row per class: its id, the number of codes, then the codes. Class 5 with the codes A1 and B2
// gives 5, 2, A1, B2.
CAlert ClientCodeRows(const CInfoUserSecClient& client)
{
    CAlert rows;
    for (const auto& [classId, codes] : client.m_clientCodes.GetMapOfClientCodes())
    {
        // A class without codes gives no row at all, not a row with a count of zero.
        if (codes.empty())
            continue;
        CAlert row;
        row << classId << static_cast<int>(codes.size());
        for (const std::string& code : codes)
            row << code;
        rows << row;
    }
    return rows;
}

CAlert ClassRightRows(const CInfoUserSecPerm& perm, const CInfoUserSecFirm& firm, int userId, bool inTradeRoles)
{
    CAlert rows;
    auto& firms = const_cast<CInfoUserSecFirm&>(firm);
    for (const auto& [classId, rights] : perm.m_classPerms)
    {
        // The rights decide whether a class has a row: one with a firm or a dealer code but no
        // rights is left out.
        if (rights.m_perms.empty())
            continue;
        // Null for a class without a firm entry; the code and the firm then go out as empty texts.
        const auto* firmEntry = firms.GetFirmIdClientCode(classId);
        CAlert row;
        row << Pair("USER_ID", userId) << Pair("SECURITY_CLASS_ID", classId)
            << Pair("CLIENT_CODE", firmEntry != nullptr ? firmEntry->m_clientCode : std::string());
        // A user in trade roles takes its modes and firms from the roles:
        // the row names only the code on the dealer's side.
        if (!inTradeRoles)
            row << Pair("MODE", SortedMode(rights.m_perms))
                << Pair("FIRM_ID", firmEntry != nullptr ? firmEntry->m_firmId : std::string());
        rows << row;
    }
    return rows;
}

// Pairs of class id and nested alert follow one another with no row around them. Each image is the
// bytes of an alert and has to be rebuilt with its size, since it can hold zero bytes.
CAlert ClassTagRows(const std::map<int, std::string>& entries)
{
    CAlert rows;
    for (const auto& [key, image] : entries)
    {
        CAlert entry(image.data(), static_cast<unsigned>(image.size()));
        rows << key << entry;
    }
    return rows;
}

// KEYROW names the user and NEWROW carries all the new rows at once. NEWROW is present even when
// there are no rows, as for a user whose last right was taken away.
CAlert ReplaceTableAlert(const std::string& database, int number, const char* table, const CAlert& rows, int userId)
{
    CAlert key;
    key << Pair("USER_ID", userId);
    CAlert params;
    params << Pair("TABLENAME", std::string(table)) << Pair("NEWROW", rows) << Pair("KEYROW", key);
    CAlert alert;
    alert << database << std::string(Requests::ReplaceTable) << number << params;
    return alert;
}

namespace
{
// Each row of a nested list of rows, in order, handed to take.
template <class Take>
void EachRow(CAlert& rows, Take take)
{
    // Reading a field takes it out of the list, and that is what ends the loop. The list is empty
    // afterwards and cannot be walked twice.
    while (rows.get_fields_count() > 0)
    {
        CAlert row;
        rows >> row;
        take(row);
    }
}

// The parts of the body come in a fixed order, so the reads below cannot be rearranged. A
// CAlertException from any of them leaves this function and makes ReadTemplates refuse the whole
// list.
CInfoTemplate ReadTemplate(CAlert& entry)
{
    std::string name;
    CAlert body;
    entry >> name >> body;
    CInfoTemplate read(name);
    CAlert classes, markets, modules, items, states;
    body >> classes >> markets;
    EachRow(classes,
            [&](CAlert& row)
            {
                CInfoTemplate::CLASS_PERMS_FIRMID one;
                row >> one.m_class >> one.m_perms >> one.m_firmId;
                read.m_classPerms.insert(one);
            });
    EachRow(markets,
            [&](CAlert& row)
            {
                CInfoTemplate::MARKET_PERMS_FIRMID one;
                row >> one.m_market >> one.m_perms >> one.m_firmId;
                read.m_marketPerms.insert(one);
            });
    std::string news;
    body >> read.m_text1 >> read.m_text2 >> read.m_value >> read.m_mode >> news >> modules >> items >> states;
    std::size_t start = 0;
    // Splits the codes at commas and drops empty pieces: "AK,,IF" gives AK and IF. With "AK," the
    // last start equals the size, which substr still accepts, and the empty rest is skipped.
    while (start <= news.size())
    {
        const std::size_t comma = news.find(',', start);
        std::string code = news.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!code.empty())
        {
            if (code.size() > NEWS_CODE_LIMIT)
                throw CAlertException("a news agency code is longer than 128 characters");
            read.m_codes.insert(code);
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    EachRow(modules,
            [&](CAlert& row)
            {
                int module = 0, value = 0;
                row >> module >> value;
                read.m_perms.emplace_back(module, value);
            });
    EachRow(items,
            [&](CAlert& row)
            {
                int module = 0, item = 0, value = 0;
                row >> module >> item >> value;
                read.m_rolePerms.emplace_back(module, item, value);
            });
    states >> read.m_webState >> read.m_mivoState >> read.m_days;
    return read;
}
} // namespace

bool ReadTemplates(int count, CAlert& templates, std::map<std::string, CInfoTemplate>& out, std::string& error)
{
    std::map<std::string, CInfoTemplate> read;
    try
    {
        // A count above the number of fields is refused before anything is read. A smaller one is
        // accepted: with a count of 2 and three fields the third is ignored.
        if (count < 0 || static_cast<unsigned>(count) > templates.get_fields_count())
            throw CAlertException("the template count exceeds the reply");
        for (int i = 0; i < count; ++i)
        {
            CAlert entry;
            templates >> entry;
            CInfoTemplate one = ReadTemplate(entry);
            // The name is copied out before the template is moved into the map. When two templates
            // share a name, the later one stays.
            std::string name = one.m_name;
            read.insert_or_assign(std::move(name), std::move(one));
        }
    }
    catch (const CAlertException& fault)
    {
        error = fault.what();
        return false;
    }
    // Reached only when every template was read, so after a failure the caller's map still holds
    // what it had.
    out = std::move(read);
    return true;
}

bool ReadTemplatesReply(const char* reply, int size, std::map<std::string, CInfoTemplate>& out, std::string& error)
{
    if (reply == nullptr || size <= 0)
    {
        error = "no reply";
        return false;
    }
    try
    {
        CAlert whole(reply, static_cast<unsigned>(size));
        CAlert body = velcore::ReadReply(whole).body;
        std::string table, text, detail;
        int success = 0, first = 0, second = 0;
        // All six fields have to be read, though only the success mark and the text are used,
        // because the result comes after them.
        body >> table >> success >> text >> detail >> first >> second;
        if (success == 0)
        {
            error = text;
            return false;
        }
        int count = 0;
        CAlert templates;
        // A success without a result, or with an empty one, leaves the count at zero and yields an
        // empty template list, not an error.
        if (body.get_fields_count() > 0)
        {
            CAlert result;
            body >> result;
            if (result.get_fields_count() > 0)
                result >> count >> templates;
        }
        return ReadTemplates(count, templates, out, error);
    }
    catch (const CAlertException& fault)
    {
        error = fault.what();
        return false;
    }
}

// The text follows the map's order, ascending by class id: 3 with "B" and 1 with "A" give "A, B".
std::string JoinClassCodes(const std::map<int, std::string>& classes)
{
    return Joined(classes, ", ", [](const auto& entry) { return entry.second; });
}
} // namespace korrin::perms

using namespace korrin::perms;

namespace
{
// The length is passed because the bytes may contain zeros. ClassTagRows and RefillRightsEditor
// turn this text back into an alert.
std::string Image(const CAlert& alert)
{
    return std::string(alert.get_data(), alert.get_size());
}
} // namespace

// ---------------------------------------------------------------- templates

bool CDlgUser::RequestTemplates()
{
    if (m_globalInfo == nullptr || !Connected())
        return false;
    // Read waiting: a command answered later would arrive among the users
    // catalog's own filter commands, and whoever waits for "the" command
    // reply there would take the card's instead.
    CRequestInfo request(TYPE_USER_TEMPLATES, Database(), Requests::CommandOnTable, "USER_TEMPLATES", this);
    CAlert params;
    params << Pair("TABLENAME", std::string("USER_TEMPLATES")) << Pair("COMMAND", std::string("READ"));
    CAlert alert;
    alert << Database() << std::string(Requests::CommandOnTable) << request.GetRequestID() << params;
    const unsigned number = static_cast<unsigned>(request.GetRequestID());
    // Registered before the send, so that the request is known when its reply is parsed. It is a
    // local object, so no path may return between here and the unregistering below.
    m_globalInfo->RegisterAlert(&request);
    void* reply = nullptr;
    std::int32_t size = 0;
    bool answered = korrin::link::SendRecv(alert, SAVE_TIMEOUT_MS, &reply, &size);
    if (answered)
    {
        std::string error;
        std::map<std::string, CInfoTemplate> read;
        // Only a list read in full replaces the card's templates; a refused or unreadable reply
        // empties them. When no answer comes at all, the old ones stay.
        if (ReadTemplatesReply(static_cast<const char*>(reply), size, read, error))
            m_templates = std::move(read);
        else
        {
            m_templates.clear();
            MessageBoxA(m_hWnd, korrin::FormatTextId(2036, "USER_TEMPLATES", error.c_str()).c_str(),
                        korrin::Text(TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
        }
        int row = -1;
        // The plug-in parses the same buffer, so it may be freed only after this call.
        if (CPluginInterface* plugin = m_globalInfo->GetPluginInfo())
            plugin->ParseAlert(static_cast<char*>(reply), size, &row);
        korrin::link::FreeReply(reply);
    }
    m_globalInfo->UnRegisterAlert(number);
    FillTemplateList();
    // True means that a reply came, not that its templates could be read.
    return answered;
}

void CDlgUser::ReadTemplates(int count, CAlert& templates)
{
    std::string error;
    std::map<std::string, CInfoTemplate> read;
    // The qualified name is needed: inside this method the bare name would find the method itself.
    if (korrin::perms::ReadTemplates(count, templates, read, error))
        m_templates = std::move(read);
    else
    {
        m_templates.clear();
        MessageBoxA(m_hWnd, korrin::FormatTextId(2036, "USER_TEMPLATES", error.c_str()).c_str(),
                    korrin::Text(TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
    }
    FillTemplateList();
}

// ---------------------------------------------------------------- checks

bool CDlgUser::CheckClassRights()
{
    // A user in trade roles is checked even when the editor reports no change.
    if (!Editor().IsChanged() && !InTradeRoles())
        return true;
    CPermsEditor* editor = EditorOf(*this);
    korrin::rights::ClassTags tags;
    std::map<int, std::string> noDealerCode, noFirmCode;
    bool complete = true;
    // Both branches copy the editor's state into the working members, and it stays there even if
    // the check then fails. Only SetPerms reports incomplete classes; after CollectPerms the flag
    // is still true.
    if (editor != nullptr)
        complete = editor->SetPerms(m_secClient, m_secFirm, m_secPerm, tags, noDealerCode, noFirmCode);
    else
        Editor().CollectPerms(m_secClient, m_secFirm, m_secPerm, tags);
    // Tags are kept as byte images, the form in which SaveClassRights compares them and
    // ClassTagRows sends them. Starting from an empty table drops the classes that no longer have
    // tags.
    korrin::card::SecTable table;
    for (const auto& [classId, values] : tags)
    {
        CAlert entry;
        values.ToAlert(entry);
        table[classId] = Image(entry);
    }
    m_secTable = std::move(table);
    if (complete)
        return CheckClientCodes();
    // Missing firm codes come first: if both lists have entries, only this one is shown, and the
    // dealer codes wait for the next check. The list is not empty here, so begin() is valid and
    // gives the class with the lowest id.
    if (!noFirmCode.empty())
    {
        CDlgClassesListPermError dialog(m_globalInfo, noFirmCode, true);
        dialog.DoModal(m_hWnd);
        SelectPage(korrin::card::PAGE_CLASSES);
        if (editor != nullptr)
            editor->SelectClass(noFirmCode.begin()->first);
        return false;
    }
    CDlgClassesListPermError dialog(m_globalInfo, noDealerCode, false);
    dialog.DoModal(m_hWnd);
    SelectPage(korrin::card::PAGE_CLASSES);
    // The class is selected only when it is the single one listed; with two or more the selection
    // stays as it was.
    if (editor != nullptr && noDealerCode.size() == 1)
    {
        editor->SelectClass(noDealerCode.begin()->first);
        editor->RefreshSelection();
    }
    return false;
}

bool CDlgUser::CheckClientCodes()
{
    if ((m_secPerm == m_secPermOrig && m_secFirm == m_secFirmOrig) || !m_hasRecord)
        return true;
    korrin::Services* plugin = korrin::TheServices();
    if (plugin == nullptr)
        return true;
    std::vector<std::string> codes, classes;
    for (const auto& [classId, set] : m_secClient.m_clientCodes.GetMapOfClientCodes())
    {
        bool forbidden = false;
        for (const std::string& code : set)
            if (!plugin->IsClientCodeAllowed(code.c_str()))
            {
                codes.push_back(code);
                forbidden = true;
            }
        // A class is listed once however many of its codes are forbidden: class 5 with two such
        // codes adds two codes and one class.
        if (forbidden)
            classes.push_back(GetClassCode(classId));
    }
    if (codes.empty())
        return true;
    const std::string codeText = korrin::card::JoinCut(codes, FORBIDDEN_CODES_LIMIT);
    const std::string classText = korrin::card::JoinCut(classes, FORBIDDEN_CLASSES_LIMIT);
    const std::string message =
        classes.empty() ? korrin::FormatTextId(TEXT_FORBIDDEN_CODES, codeText.c_str())
                        : korrin::FormatTextId(TEXT_FORBIDDEN_FOR_CLASSES, classText.c_str(), codeText.c_str());
    MessageBoxA(m_hWnd, message.c_str(), korrin::Text(TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
    return false;
}

// ---------------------------------------------------------------- saving

void CDlgUser::RefillRightsEditor(const Mivo::CInfoUser* record)
{
    // The way back from CheckClassRights: the byte images become tag objects again and go to the
    // editor with the working copies.
    korrin::rights::ClassTags tags;
    for (const auto& [key, image] : m_secTable)
    {
        CAlert entry(image.data(), static_cast<unsigned>(image.size()));
        tags.emplace(key, Mivo::CInfoUserSeccTag(entry));
    }
    // CPermsEditor takes the record as a pointer, null included. The other editor needs an object,
    // so a missing record is replaced there by an empty one.
    if (CPermsEditor* editor = EditorOf(*this))
        editor->Refill(m_secClient, m_secFirm, m_secPerm, tags, record, InTradeRoles());
    else
        Editor().Refill(m_secClient, m_secFirm, m_secPerm, tags, record != nullptr ? *record : Mivo::CInfoUser(),
                        InTradeRoles() ? 1 : 0);
}

// Sends one table and waits for the reply, up to SAVE_TIMEOUT_MS. The result is 1 only when
// ParseAlert accepted the reply; a missing plug-in, a failed send and a refusal all give 0.
int CDlgUser::SendClassRightsStep(int type, const char* table, const CAlert& rows)
{
    CRequestInfo request(type, Database(), Requests::ReplaceTable, table, this);
    CAlert alert = ReplaceTableAlert(Database(), request.GetRequestID(), table, rows, EditedId());
    if (m_globalInfo == nullptr)
        return 0;
    const unsigned number = static_cast<unsigned>(request.GetRequestID());
    // The order is that of RequestTemplates: register, send, parse, free the reply, unregister.
    m_globalInfo->RegisterAlert(&request);
    void* reply = nullptr;
    std::int32_t size = 0;
    const bool sent = korrin::link::SendRecv(alert, SAVE_TIMEOUT_MS, &reply, &size);
    bool answered = false;
    if (sent)
    {
        // The plug-in shows the server's refusal itself.
        int row = -1;
        CPluginInterface* plugin = m_globalInfo->GetPluginInfo();
        answered = plugin != nullptr && plugin->ParseAlert(static_cast<char*>(reply), size, &row);
        korrin::link::FreeReply(reply);
    }
    else
    {
        const std::string text = korrin::link::LastError();
        // When the link has no error text, the table's name is shown, so the box is not empty.
        MessageBoxA(m_hWnd, text.empty() ? table : text.c_str(), korrin::Text(TEXT_ERROR).c_str(),
                    MB_OK | MB_ICONERROR);
    }
    m_globalInfo->UnRegisterAlert(number);
    return answered ? 1 : 0;
}

int CDlgUser::SaveClassRights()
{
    if (!Editor().IsChanged() && !InTradeRoles())
        return 1;
    // Cleared before the sends; the failure branch sets it again, because the test above would
    // otherwise let the next save return 1 without sending anything.
    Editor().SetChanged(false);
    if (!m_hasRecord)
        return 0;
    bool done = false;
    bool failed = false;
    // Runs the steps in order and sends nothing after the first failure: if USER_SC is accepted
    // and USER_SP_SF_ST fails, USER_ST is not tried. The rows are built even for a step that is
    // then skipped.
    auto step = [&](bool differs, int type, const char* table, const CAlert& rows)
    {
        if (!differs || failed)
            return;
        if (SendClassRightsStep(type, table, rows) != 0)
            done = true;
        else
            failed = true;
    };
    step(m_secClient != m_secClientOrig, TYPE_USER_SC, "USER_SC", ClientCodeRows(m_secClient));
    // Rights and firms share one table, so a change in either sends the rows of both.
    step(m_secPerm != m_secPermOrig || m_secFirm != m_secFirmOrig, TYPE_USER_SP_SF_ST, "USER_SP_SF_ST",
         ClassRightRows(m_secPerm, m_secFirm, EditedId(), InTradeRoles()));
    step(m_secTable != m_secTableOrig, TYPE_USER_ST, "USER_ST", ClassTagRows(m_secTable));
    if (failed)
    {
        // The card keeps its edits and reads nothing back (a reread would
        // replace the working copies); a second "Save" sends again what
        // still differs from the loaded copies, the answered steps too.
        Editor().SetChanged(true);
        return 0;
    }
    // With nothing sent, as for a user in trade roles whose rights did not change, the working
    // copies still hold and only the editor is filled again.
    if (done)
        ReloadClassRights();
    else
        RefillRightsEditor(&m_record);
    return 1;
}

// All four parts are queried, even if only one table was sent.
void CDlgUser::ReloadClassRights()
{
    const int uid = EditedId();
    QuerySecPerm(uid);
    QuerySecFirm(uid);
    QuerySecClient(uid);
    QuerySecTable(uid);
}
