/*
 * Carries one report from the dialog's answer to the finished result. TakeDialogAnswer fixes path
 * and format, fills the request and subscribes; OnTransPart then appends the arriving pieces to
 * two part files, and OnReportReply ends the subscription, closes the files and lets the format
 * decide what becomes of them. For text output the XML file is read into a tree of users,
 * transactions, blocks and fields, which is flattened to one line per block. The part files count
 * as disposable between the dialog's answer and a non-null reply, and the destructor removes them
 * only in that span.
 */
#include "reports/ReportTrans.h"

#include "common/Vocabulary.h"
#include "common/XmlNodes.h"
#include "reports/DlgSelectTransaction.h"
#include "velcore/reports/Reports.h"

#include "Domain/ChangeNotification.h"

#include "windows.h"

#include <msxml6.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

using korrin::Text;
using namespace korrin::reports;

using namespace korrin::xml;

namespace
{
constexpr unsigned TEXT_TITLE = 2332;
constexpr unsigned TEXT_COUNTING = 43003;
constexpr unsigned TEXT_COUNT = 43004;
// Filled with three numbers in this order: processed so far, the total, the percentage.
constexpr unsigned TEXT_PROCESSED = 43005;
constexpr unsigned TEXT_GENERATING = 43006;

// The format comes from the text table, so a text used here may hold at most three conversions,
// all for int and in the order a, b, c. Arguments the text does not mention are ignored; a result
// over 511 characters is cut.
std::string Format(unsigned id, int a, int b = 0, int c = 0)
{
    const std::string format = Text(id);
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format.c_str(), a, b, c);
    return buffer;
}

std::string Lower(std::string text)
{
    // The step through unsigned char matters for letters above 127: std::tolower is undefined for
    // negative values other than EOF.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "txt" or "xml" by the chosen file's extension; empty otherwise.
std::string FormatOfPath(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of("/\\");
    // A dot before the last slash belongs to a folder: in C:\out.dir\report the dot is at 6 and
    // the slash at 10, so the path has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    const std::string extension = Lower(path.substr(dot + 1));
    // Report.TXT gives "txt" and a.csv gives an empty string, which the callers take as "no XML
    // needed".
    return extension == "txt" || extension == "xml" ? extension : std::string();
}

// ---- reading back

// The element children of that name, in document order: only elements of
// the element's own name count, whatever else stands between them.
void ForEachChild(const Node& parent, const char* name, const std::function<void(const Node&)>& visit)
{
    // Looks one level deep only; ReadData reaches deeper elements by calling this again on each
    // child.
    for (Node child = parent->GetfirstChild(); child != nullptr; child = child->GetnextSibling())
        if (IsElement(child) && NameOf(child) == name)
            visit(child);
}

// One attribute of an element read into a member of its record: a number
// or a text (a missing attribute reads 0 or "").
template <class Record>
struct XmlAttribute
{
    // The type of the member picks the constructor, so exactly one of the two member pointers is
    // set. ReadAttributes relies on that when it tests only number.
    constexpr XmlAttribute(const char* attribute, int Record::*member) : name(attribute), number(member) {}
    constexpr XmlAttribute(const char* attribute, std::string Record::*member) : name(attribute), text(member) {}
    const char* name;
    int Record::*number = nullptr;
    std::string Record::*text = nullptr;
};

// A new attribute needs a member in the record and a row in its table; the reading code stays as
// it is.
constexpr XmlAttribute<TransUserBlock> USER_ATTRIBUTES[] = {
    {"UID", &TransUserBlock::uid},     {"Name1", &TransUserBlock::name1},     {"Name2", &TransUserBlock::name2},
    {"Name3", &TransUserBlock::name3}, {"OrgCode", &TransUserBlock::orgCode}, {"OrgName", &TransUserBlock::orgName},
};
constexpr XmlAttribute<Transaction> TRANS_ATTRIBUTES[] = {
    {"TransNum", &Transaction::transNum},   {"UID", &Transaction::uid},
    {"TransID", &Transaction::transId},     {"SessionID", &Transaction::sessionId},
    {"TradeDate", &Transaction::tradeDate}, {"Status", &Transaction::status},
    {"MivoTime", &Transaction::mivoTime},   {"ReplyTime", &Transaction::replyTime},
    {"OrderNum", &Transaction::orderNum},   {"ClientCode", &Transaction::clientCode},
};
// The texts of a transaction's child elements.
constexpr std::pair<const char*, std::string Transaction::*> TRANS_TEXTS[] = {
    {"TextData", &Transaction::textData}, {"TextDataEncoded", &Transaction::textDataEncoded},
    {"PureData", &Transaction::pureData}, {"Reply", &Transaction::reply},
    {"Sign", &Transaction::sign},
};
// FieldsNum is kept as received. The fields vector is filled from the Field elements found, so the
// two are independent of each other.
constexpr XmlAttribute<TransDataBlock> BLOCK_ATTRIBUTES[] = {
    {"ClassID", &TransDataBlock::classId},
    {"ClassCode", &TransDataBlock::classCode},
    {"Description", &TransDataBlock::description},
    {"FieldsNum", &TransDataBlock::fieldsNum},
    {"Flags", &TransDataBlock::flags},
};
constexpr XmlAttribute<TransField> FIELD_ATTRIBUTES[] = {
    {"Number", &TransField::number},
    {"Name", &TransField::name},
    {"Description", &TransField::description},
    {"Size", &TransField::size},
    {"Type", &TransField::type},
    {"Flags", &TransField::flags},
    {"DefValue", &TransField::defValue},
    {"EnumCount", &TransField::enumCount},
    {"EnumValues", &TransField::enumValues},
    {"Value", &TransField::value},
    {"ValueEncoded", &TransField::valueEncoded},
    {"PreparedValue", &TransField::preparedValue},
};

// Record and N are both deduced from the table, so the table passed decides which record comes
// back.
template <class Record, std::size_t N>
Record ReadAttributes(const Node& node, const XmlAttribute<Record> (&attributes)[N])
{
    Record record;
    for (const XmlAttribute<Record>& attribute : attributes)
        if (attribute.number != nullptr)
            record.*attribute.number = IntAttribute(node, attribute.name);
        else
            record.*attribute.text = Attribute(node, attribute.name);
    return record;
}

// Adds to the document without clearing it, so several Data elements end up in one list. At each
// level the record is built as a local, its children are filled in, and only then is it moved into
// its parent; moving it earlier would leave the children behind.
void ReadData(const Node& data, TransDocument& document)
{
    ForEachChild(data, "UserInfo",
                 [&](const Node& userNode)
                 {
                     TransUserBlock user = ReadAttributes(userNode, USER_ATTRIBUTES);
                     ForEachChild(userNode, "Trans",
                                  [&](const Node& transNode)
                                  {
                                      Transaction trans = ReadAttributes(transNode, TRANS_ATTRIBUTES);
                                      // These values are child elements and not attributes, hence
                                      // the separate table and ChildText.
                                      for (const auto& [name, member] : TRANS_TEXTS)
                                          trans.*member = ChildText(transNode, name);
                                      ForEachChild(transNode, "TransData",
                                                   [&](const Node& blockNode)
                                                   {
                                                       TransDataBlock block =
                                                           ReadAttributes(blockNode, BLOCK_ATTRIBUTES);
                                                       ForEachChild(blockNode, "Field",
                                                                    [&](const Node& fieldNode) {
                                                                        block.fields.push_back(ReadAttributes(
                                                                            fieldNode, FIELD_ATTRIBUTES));
                                                                    });
                                                       trans.blocks.push_back(std::move(block));
                                                   });
                                      user.transactions.push_back(std::move(trans));
                                  });
                     document.push_back(std::move(user));
                 });
}

// A line break inside a value would split the data block's line.
void AppendValue(std::string& line, const std::string& value)
{
    // Each break character becomes one space, so "a", CR, LF, "b" gives "a", two spaces, "b". An
    // empty value still adds its semicolon, which keeps the later columns in place.
    for (char c : value)
        line += (c == '\r' || c == '\n') ? ' ' : c;
    line += ';';
}

} // namespace

namespace korrin::reports
{
// Appends to what the document already holds, so a caller that reuses one clears it first, as
// OnReportReply does.
bool ReadTransDocument(const std::string& xmlPath, TransDocument& document)
{
    try
    {
        CoInitialize(nullptr);
        MSXML2::IXMLDOMDocumentPtr xml;
        if (xml.CreateInstance(MSXML2::CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER) != 0 || xml == nullptr)
            return false;
        if (xml->load(_variant_t(xmlPath.c_str())) != VARIANT_TRUE)
            return false;
        MSXML2::IXMLDOMElementPtr root = xml->GetdocumentElement();
        // The node name is a temporary that lives to the end of this expression; its char pointer
        // must not be stored for later use.
        if (root == nullptr || std::strcmp(static_cast<const char*>(root->GetnodeName()), "ROOT_TRANS") != 0)
            return false;
        Node rootNode = root;
        for (Node child = rootNode->GetfirstChild(); child != nullptr; child = child->GetnextSibling())
            if (IsElement(child) && NameOf(child) == "Data")
                ReadData(child, document);
        return true;
    }
    catch (const _com_error&)
    {
        // The MSXML wrappers throw _com_error when a call fails; here that becomes the same false
        // as a file that does not load.
        return false;
    }
}

bool WriteTransText(const std::string& path, const TransDocument& document, std::size_t flushAbove)
{
    // Append mode keeps what the file already has. Binary mode keeps the "\r\n" written below as
    // it is; text mode would turn it into CR CR LF.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr)
        return false;
    std::string buffer;
    bool written = true;
    for (const TransUserBlock& user : document)
        for (const Transaction& trans : user.transactions)
            for (const TransDataBlock& block : trans.blocks)
            {
                // Checked before the next line is added, so the buffer can pass the limit by one
                // line. With flushAbove 0 each line is written when the next block begins.
                if (buffer.size() > flushAbove)
                {
                    // After one failed write the later ones are skipped, while the buffer is still
                    // emptied so it does not grow.
                    written = written && std::fwrite(buffer.data(), 1, buffer.size(), file) == buffer.size();
                    buffer.clear();
                }
                // Twelve columns, each closed by a semicolon, with name3 ahead of name1 and name2.
                // User and transaction values repeat for each block, and a transaction without
                // blocks gives no line.
                std::string line = std::to_string(user.uid) + ';';
                AppendValue(line, user.name3);
                AppendValue(line, user.name1);
                AppendValue(line, user.name2);
                line += std::to_string(trans.transId) + ';';
                AppendValue(line, block.classCode);
                AppendValue(line, block.description);
                AppendValue(line, trans.mivoTime);
                AppendValue(line, trans.replyTime);
                AppendValue(line, trans.status);
                AppendValue(line, trans.reply);
                AppendValue(line, trans.textData);
                line += "\r\n";
                buffer += line;
            }
    // Writes the rest; an empty buffer compares 0 with 0 and counts as written.
    written = written && std::fwrite(buffer.data(), 1, buffer.size(), file) == buffer.size();
    // fclose stands first so that the file is closed even after a failed write, and an error in
    // its last flush also gives false.
    return std::fclose(file) == 0 && written;
}
} // namespace korrin::reports

// Starts as the transactions report, with the same type 8 that CZntReportTransData passes to its
// base; TakeDialogAnswer changes type, name and prefix for orders.
CZntReportTrans::CZntReportTrans(CGlobalInfo* globalInfo, CZntReportTransData* holder)
    : CZntReportXLSX(globalInfo, 8, "TRANS", std::string(FILE_PREFIX) + "TRANS", holder)
{
}

CZntReportTrans::~CZntReportTrans()
{
    ShowStatus({});
    // Closing comes before removal, since Windows normally refuses to delete a file that is still
    // open.
    CloseFiles();
    if (m_discardFiles)
    {
        m_xml.Remove();
        m_workbook.Remove();
    }
    // The subscription holds this object as its receiver, so it must not outlive it.
    m_parts.Drop();
}

bool CZntReportTrans::AskParams(CAlert& pairs, CZntReportData* holder)
{
    // Any other kind of holder, or none, gives the dialog a null store.
    auto* data = dynamic_cast<CZntReportTransData*>(holder);
    CDlgSelectTransaction dialog(m_globalInfo, data != nullptr ? &data->store : nullptr);
    if (dialog.DoModal(MainWindow()) != IDOK)
        return false;
    std::string output = dialog.SavePath();
    // A path without a txt or xml extension is taken as a folder: "D:/out" with the name "a.txt"
    // becomes "D:/out/a.txt", and a folder ending in "/" gets no second one.
    if (!output.empty() && FormatOfPath(output).empty() && !dialog.SaveFileName().empty())
        output += (output.back() == '/' ? "" : "/") + dialog.SaveFileName();
    TakeDialogAnswer(pairs, dialog.RequestInput(), output);
    return true;
}

void CZntReportTrans::TakeDialogAnswer(CAlert& pairs, const korrin::reportparams::TransRequestInput& input,
                                       const std::string& outputPath)
{
    korrin::reportparams::TransRequestInput sent = input;
    m_outputPath = outputPath;
    m_format = FormatOfPath(outputPath);
    sent.needXml = !m_format.empty();
    // Must come before the subscription below, which is taken under the report's name, and before
    // the first piece, whose file gets the prefix.
    if (input.params.orders == 1)
    {
        m_info.m_reportType = 10;
        m_info.m_reportName = "ORDERS";
        m_prefix = std::string(FILE_PREFIX) + "ORDERS";
    }
    korrin::reportparams::AppendParams(pairs, korrin::reportparams::TransRequest(sent));
    m_discardFiles = true;
    m_parts.Take(m_info.m_reportName, this, &CZntReportTrans::OnTransPart);
    ShowStatus(Text(TEXT_COUNTING));
}

// Action type 1 brings a workbook piece, 2 an XML piece with the count processed so far, and 3 the
// total. Other types are ignored.
void CZntReportTrans::OnTransPart(const ChangeNotification* notification)
{
    if (notification == nullptr)
        return;
    const CAlert& source = const_cast<ChangeNotification*>(notification)->GetAlertData();
    // Read a copy: every subscriber of the name reads the same data.
    CAlert data(source.get_data(), source.get_size());
    switch (notification->GetActionType())
    {
    case 1:
    {
        std::vector<unsigned char> piece;
        data >> piece;
        AppendWorkbookPart(piece);
        break;
    }
    case 2:
    {
        std::string piece;
        int processed = 0;
        data >> piece >> processed;
        AppendXmlPart(piece);
        // Without a total there is no percentage, and the test also prevents a division by zero.
        // The product is taken in long long because a count above about 21 million times 100 would
        // overflow int; 150 of 600 gives 25.
        if (m_total != 0)
            ShowStatus(Format(TEXT_PROCESSED, processed, m_total,
                              static_cast<int>(static_cast<long long>(processed) * 100 / m_total)));
        break;
    }
    case 3:
        data >> m_total;
        ShowStatus(m_total != 0 ? Format(TEXT_COUNT, m_total) : Text(TEXT_GENERATING));
        break;
    default:
        break;
    }
}

void CZntReportTrans::ShowStatus(const std::string& text)
{
    CPluginInterface* plugin = m_globalInfo != nullptr ? m_globalInfo->GetPluginInfo() : nullptr;
    if (plugin == nullptr)
        return;
    const _PL2CLIENT_FUNC services = plugin->GetPlugin2ClientAPI();
    if (services.CLIENT_SetStatusText == nullptr)
        return;
    // An empty text clears the status line and so goes out without the title.
    const std::string shown = text.empty() ? std::string() : Text(TEXT_TITLE) + ": " + text;
    services.CLIENT_SetStatusText(shown.c_str());
}

void CZntReportTrans::AppendXmlPart(const std::string& text)
{
    // A reply that carries no XML therefore does not touch the XML file.
    if (!text.empty())
        m_xml.Append(m_prefix, text.data(), text.size());
}

void CZntReportTrans::AppendWorkbookPart(const std::vector<unsigned char>& bytes)
{
    m_workbook.Append(m_prefix, bytes.data(), bytes.size());
}

void CZntReportTrans::CloseFiles()
{
    m_xml.Close();
    m_workbook.Close();
}

bool CZntReportTrans::OnReportReply(CAlert* reply)
{
    ShowStatus({});
    // A null reply leaves the subscription and the discard flag as they were, so the destructor
    // still removes the part files.
    if (reply == nullptr)
        return false;
    const FinalReply read = ReadFinalReply(*reply);
    // From here on the part files stay on disk, even when there is no data or a later step fails.
    m_discardFiles = false;
    m_parts.Drop();
    if (read.hasData == 0)
    {
        ShowNoData();
        CloseFiles();
        return false;
    }
    // The last XML piece travels in the reply itself, so it has to be added before the files are
    // closed and read.
    AppendXmlPart(read.xml);
    CloseFiles();
    if (m_outputPath.empty())
    {
        if (m_workbook.Failed() || !m_workbook.Started())
            return TellCantOpen(m_workbook.Path());
        OpenWithShell(m_workbook.Path());
        return true;
    }
    if (m_format == "txt")
    {
        if (m_xml.Failed() || !m_xml.Started())
            return false;
        m_document.clear();
        if (!ReadTransDocument(m_xml.Path(), m_document))
            return false;
        WriteTextFile();
        return true;
    }
    if (m_format == "xml")
    {
        if (m_xml.Failed() || !m_xml.Started())
            return TellCantOpen(m_xml.Path());
        // An existing target is refused and never overwritten.
        if (PathAndName::FileExist(m_outputPath.c_str()))
            return TellCantOpen(m_outputPath);
        std::ifstream source(m_xml.Path(), std::ios::binary);
        std::ofstream target(m_outputPath, std::ios::binary);
        if (!source || !target)
            return TellCantOpen(m_outputPath);
        target << source.rdbuf();
        // Closed before the check so that an error in the last flush is seen too. An empty source
        // also fails here, because streaming no characters sets the failbit; the incomplete target
        // is then removed.
        target.close();
        if (!target)
        {
            std::remove(m_outputPath.c_str());
            return TellCantOpen(m_outputPath);
        }
        return true;
    }
    return true;
}

// From OnReportReply the path is never empty, because the format "txt" was read from it; the check
// covers direct calls.
void CZntReportTrans::WriteTextFile()
{
    if (m_outputPath.empty())
    {
        MessageBoxA(nullptr, Text(TEXT_PATH_ERROR).c_str(), Text(TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    WriteTransText(m_outputPath, m_document);
}
