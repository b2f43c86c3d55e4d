/*
 * Asks for the recent administrator changes and shows the answer in one warning box.
 * PrepareRequest writes the request; TakeReply unpacks the reply and hands its XML to ReadXml,
 * which fills m_days, m_granted and m_revoked; MessageText then builds the box's text from those
 * fields. ReadXml adds to the two sets without emptying them, so they accumulate over the object's
 * life.
 */
#include "reports/NewAdminsReport.h"

#include "common/Vocabulary.h"
#include "common/XmlNodes.h"
#include "reports/AuthorityReport.h"
#include "reports/ReportFramework.h"

#include "Alert.h"
#include "velcore/plugin/PluginModule.h"
#include "windows.h"

#include <msxml6.h>

#include <strings.h>

#include <cstdio>
#include <cstdlib>

using korrin::Text;

using namespace korrin::xml;

namespace
{
constexpr unsigned TEXT_DAYS = 338;
constexpr unsigned TEXT_GRANTED = 336;
constexpr unsigned TEXT_REVOKED = 337;
constexpr unsigned TEXT_CAPTION = 339;
constexpr const char* LINE_BREAK = "\r\n";

// The next element sibling: the server's text may hold blanks between.
Node NextElement(Node node)
{
    // Text and comment nodes are stepped over. Null comes back when no element is left, so a
    // caller may pass a sibling without testing it first.
    while (node != nullptr && node->GetnodeType() != MSXML2::NODE_ELEMENT)
        node = node->GetnextSibling();
    return node;
}
} // namespace

NewAdminsReport::NewAdminsReport(CGlobalInfo* globalInfo) : CReportInterface(globalInfo)
{
    m_info.m_reportType = 14;
    m_info.m_reportName = "NEW_ADMINS";
}

bool NewAdminsReport::PrepareRequest(CAlert* parameters, unsigned int)
{
    m_info.m_reportType = 14;
    m_info.m_reportName = "NEW_ADMINS";
    if (parameters != nullptr)
        *parameters << "REPORTPARAMS" << CAlert();
    return true;
}

bool NewAdminsReport::TakeReply(CAlert* reply)
{
    if (reply == nullptr)
        return true;
    CAlert data;
    const int hasData = korrin::reports::ReadReplyData(*reply, data);
    std::string xml;
    data >> xml;
    if (hasData == 0)
        return true;
    ReadXml(xml);
    // The box shows whatever ReadXml managed to read; with both sets empty it holds only the line
    // with the days.
    korrin::reports::TellOverMainWindow(m_globalInfo, MessageText(), Text(TEXT_CAPTION), MB_OK | MB_ICONWARNING);
    return true;
}

void NewAdminsReport::ReadXml(const std::string& xml)
{
    try
    {
        CoInitialize(nullptr);
        MSXML2::IXMLDOMDocumentPtr document;
        if (document.CreateInstance(MSXML2::CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER) != 0 ||
            document == nullptr || document->loadXML(xml.c_str()) != VARIANT_TRUE)
            return;
        Node root = document->GetdocumentElement();
        if (!NamedAs(root, "ROOT_NEW_ADMINS"))
            return;
        Node first = NextElement(root->GetfirstChild());
        // A first element of another name leaves m_days as it was but still takes the first place:
        // Data is accepted only as the second element.
        if (NamedAs(first, "Params"))
            m_days = IntAttribute(first, "DaysForCheck");
        Node data = first != nullptr ? NextElement(first->GetnextSibling()) : nullptr;
        if (!NamedAs(data, "Data"))
            return;
        // The walk ends at the first element that is not an Event, so Event, Event, Other, Event
        // yields two events.
        for (Node event = NextElement(data->GetfirstChild()); NamedAs(event, "Event");
             event = NextElement(event->GetnextSibling()))
        {
            const int kind = IntAttribute(event, "EventType");
            const int user = IntAttribute(event, "UserID");
            // Other kinds are ignored. A user repeated under one kind is kept once, while a user
            // met under both kinds lands in both sets.
            if (kind == 1)
                m_granted.insert(user);
            else if (kind == 2)
                m_revoked.insert(user);
        }
    }
    catch (const _com_error&)
    {
        // A text that is no document tells nothing.
    }
}

std::string NewAdminsReport::MessageText() const
{
    const std::string format = Text(TEXT_DAYS);
    char head[256];
    // The vocabulary text is the format here and must take exactly one int; a result over 255
    // characters is cut.
    std::snprintf(head, sizeof head, format.c_str(), m_days);
    std::string text = std::string(head) + LINE_BREAK;
    if (!m_granted.empty())
        text += Text(TEXT_GRANTED) + korrin::reports::JoinUserIds(m_granted) + LINE_BREAK;
    if (!m_revoked.empty())
        text += Text(TEXT_REVOKED) + korrin::reports::JoinUserIds(m_revoked);
    return text;
}
