/*
 * Asks for one transaction by number and turns the XML that comes back into files. PrepareRequest
 * fills the request, and TakeReply later unpacks the answer and picks the files by the kind given
 * to the constructor. For SAVE_XML the received text itself is written after a parse check; the
 * other kinds first go through ReadTransactionFiles, which breaks the XML into a TransactionFiles.
 * Write and Fail show the user a message and return false, so TakeReply can hand their result
 * straight back.
 */
#include "common/export/ExportTrans.h"

#include "kit/ReferenceCatalog.h"

#include "common/Vocabulary.h"
#include "common/XmlNodes.h"
#include "common/export/TableExport.h"

#include "Alert.h"
#include "Utils/StringUtils.h"

#include "velcore/helpers/Helpers.h"
#include "velcore/plugin/GlobalInfo.h"
#include "velcore/plugin/PluginModule.h"

#include "windows.h"
#include <msxml6.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

using namespace korrin::exporttrans;

using namespace korrin::xml;

namespace
{
enum : unsigned
{
    TEXT_NOT_FOUND = 25407,
    TEXT_UNKNOWN_FORMAT = 25411,
    TEXT_CANT_OPEN = 25429,
    TEXT_ERROR = 50130,
};

std::string DecodeBase64(const std::string& text)
{
    // The decoder works in place, hence the copy. Its result is the decoded length; a negative one
    // counts as 0 and gives an empty string.
    std::string buffer = text;
    const int length = Library::Utils::_base64Decode(buffer.data());
    return buffer.substr(0, static_cast<std::size_t>(std::max(length, 0)));
}

// Pairs of hexadecimal digits until the text ends or a pair is none; at most
// half the text's length plus one bytes.
std::string HexBytes(const std::string& hex)
{
    std::string bytes;
    bytes.reserve(hex.size() / 2 + 1);
    // A last digit without a partner is dropped: "4A6" gives the single byte 0x4A.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    {
        const int high = velcore::HexDigitValue(hex[i]);
        const int low = velcore::HexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0)
            break;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

using korrin::refcat::Pair;
} // namespace

namespace korrin::exporttrans
{
// The parts are assigned while the document is being walked, so out is to be used only after true.
bool ReadTransactionFiles(const std::string& xml, TransactionFiles& out)
{
    try
    {
        CoInitialize(nullptr);
        MSXML2::IXMLDOMDocumentPtr document;
        if (document.CreateInstance(MSXML2::CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER) != 0 ||
            document == nullptr)
            return false;
        if (document->loadXML(_bstr_t(xml.c_str())) != VARIANT_TRUE)
            return false;
        Node root = document->GetdocumentElement();
        if (root == nullptr || NameOf(root) != "ROOT_TRANS")
            return false;
        Node data = FirstChild(root, "Data", true);
        if (data == nullptr)
            return false;
        Node user = FirstChild(data, "UserInfo");
        // Either missing level leaves trans null, so one check covers both.
        Node trans = user != nullptr ? FirstChild(user, "Trans") : nullptr;
        if (trans == nullptr)
            return false;
        out.transId = IntAttribute(trans, "TransID");
        out.text = DecodeBase64(ChildText(trans, "TextDataEncoded"));
        const std::string pure = ChildText(trans, "PureData");
        // Two layers come off here: "NDE=" is Base64 for the text "41", which becomes the one byte
        // 0x41. An empty result tells TakeReply that there is no signed data.
        out.signedData = pure.empty() ? std::string() : HexBytes(DecodeBase64(pure));
        Node block = FirstChild(trans, "TransData");
        out.hasBlock = block != nullptr;
        // Cleared even when there is no block, so a reused object does not keep the fields of an
        // earlier transaction.
        out.fields.clear();
        if (block != nullptr)
        {
            out.classCode = Attribute(block, "ClassCode");
            out.description = Attribute(block, "Description");
            // Siblings can also be white space or comments, so nodes other than elements are
            // passed over.
            for (Node field = block->GetfirstChild(); field != nullptr; field = field->GetnextSibling())
                if (IsElement(field) && NameOf(field) == "Field")
                    out.fields.push_back({IntAttribute(field, "Number"), Attribute(field, "Name"),
                                          Attribute(field, "Description"), Attribute(field, "Size"),
                                          Attribute(field, "PreparedValue")});
            // Stable, so fields with the same number stay in document order.
            std::stable_sort(out.fields.begin(), out.fields.end(),
                             [](const TransactionFiles::Field& a, const TransactionFiles::Field& b)
                             { return a.number < b.number; });
        }
        return true;
    }
    catch (const _com_error&)
    {
        // The generated COM wrappers throw on a failed call; the caller sees that as an unreadable
        // document.
        return false;
    }
}

std::string DescriptionText(const TransactionFiles& files)
{
    std::string text;
    char line[4096];
    // Length counts the decoded text before line ends are converted: "A\nB" is 3 here, though the
    // data file holds 4 bytes and the NUL.
    std::snprintf(line, sizeof line, "Class=%s; TransName=%s; TransID=%d; Length=%d\n", files.classCode.c_str(),
                  files.description.c_str(), files.transId, static_cast<int>(files.text.size()));
    text += line;
    int position = 0;
    for (const TransactionFiles::Field& field : files.fields)
    {
        // The number printed is the place in the sorted list, not the field's own: fields numbered
        // 5 and 9 appear as 1 and 2.
        std::snprintf(line, sizeof line, "Field=%d; Name=%s; Desc=%s; Length=%s; Value=%s\n", ++position,
                      field.name.c_str(), field.description.c_str(), field.size.c_str(), field.preparedValue.c_str());
        text += line;
    }
    return text;
}
} // namespace korrin::exporttrans

CExportTrans::CExportTrans(CGlobalInfo* globalInfo, int transactionNumber, unsigned kind, const std::string& path)
    : CReportInterface(globalInfo), m_number(transactionNumber), m_path(path), m_kind(kind)
{
    m_info.m_reportName = REPORT_NAME;
}

bool CExportTrans::PrepareRequest(CAlert* parameters, unsigned int)
{
    if (parameters == nullptr)
        return false;
    CAlert list;
    list << Pair("TRANS_ID", m_number) << Pair("NEEDXML", 1);
    *parameters << std::string("REPORTPARAMS") << list;
    return true;
}

// The texts are printf patterns: the one for TEXT_NOT_FOUND receives the transaction number as an
// int, every other one a string. A changed text must keep to that conversion.
bool CExportTrans::Fail(unsigned text, const std::string& argument)
{
    const std::string pattern = korrin::Text(text);
    // The 64 spare bytes hold the number, at most 11 characters in plain form, and the closing
    // NUL.
    std::vector<char> buffer(pattern.size() + argument.size() + 64);
    if (text == TEXT_NOT_FOUND)
        std::snprintf(buffer.data(), buffer.size(), pattern.c_str(), m_number);
    else
        std::snprintf(buffer.data(), buffer.size(), pattern.c_str(), argument.c_str());
    std::string message = buffer.data();
    if (text == TEXT_CANT_OPEN)
        message += "\n" + std::string(std::strerror(errno));
    HWND owner = m_globalInfo != nullptr ? m_globalInfo->GetPluginModule().firstWindow : nullptr;
    MessageBoxA(owner, message.c_str(), korrin::Text(TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
    return false;
}

bool CExportTrans::Write(const std::string& path, const std::string& bytes, bool text)
{
    if (!korrin::exporting::WriteFileBytes(path, bytes, text))
        return Fail(TEXT_CANT_OPEN, path);
    return true;
}

bool CExportTrans::TakeReply(CAlert* reply)
{
    if (reply == nullptr)
        return false;
    int found = 0;
    std::string xml;
    try
    {
        // A leading string field is stepped over, so that the nested alert is the next value read.
        if (reply->get_field_type() == CAlert::FT_STRING)
            reply->ignore(1);
        CAlert result;
        *reply >> result;
        // The number comes first, and the XML is read only when it is not zero; zero is reported
        // below as a transaction not found.
        result >> found;
        if (found != 0)
            result >> xml;
    }
    catch (const std::exception&)
    {
        return Fail(TEXT_UNKNOWN_FORMAT);
    }
    if (found == 0)
        return Fail(TEXT_NOT_FOUND);
    // Parsing is only a test here. Any well-formed XML passes, with no look at its root element,
    // and the received string is written rather than the parsed document.
    if (m_kind == SAVE_XML)
    {
        // The document must be one before it is written.
        try
        {
            CoInitialize(nullptr);
            MSXML2::IXMLDOMDocumentPtr document;
            if (document.CreateInstance(MSXML2::CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER) != 0 ||
                document == nullptr || document->loadXML(_bstr_t(xml.c_str())) != VARIANT_TRUE)
                return Fail(TEXT_UNKNOWN_FORMAT);
        }
        catch (const _com_error&)
        {
            return Fail(TEXT_UNKNOWN_FORMAT);
        }
        return Write(m_path, xml, true);
    }
    TransactionFiles files;
    if (!ReadTransactionFiles(xml, files))
        return Fail(TEXT_UNKNOWN_FORMAT);
    // A transaction without signed data is saved as its plain text even when the signed form was
    // asked for.
    if (m_kind == SAVE_TEXT || (m_kind == SAVE_SIGNED && files.signedData.empty()))
        return Write(m_path, files.text, true);
    // Written unconverted: a byte 0x0A inside the signed data would otherwise gain a 0x0D and the
    // bytes would no longer be the signed ones.
    if (m_kind == SAVE_SIGNED)
        return Write(m_path, files.signedData, false);
    // An unknown kind ends without a message.
    if (m_kind != SAVE_SPLIT)
        return false;
    // The data file ends with one NUL after the text.
    std::string data = korrin::exporting::WithCrLf(files.text);
    data += '\0';
    // The line ends are already converted, so Write must not do it again; a second pass would turn
    // CR LF into CR CR LF.
    if (!Write(m_path + ".data", data, false))
        return false;
    // What follows the first NUL is taken as the signature: in "ab", NUL, "XYZ" the NUL is at 2
    // and "XYZ" is written. Without a NUL, or with nothing after it, no signature file is made and
    // the split still succeeds.
    const std::size_t nul = files.signedData.find('\0');
    if (nul != std::string::npos && nul + 1 < files.signedData.size() &&
        !Write(m_path + ".sign", files.signedData.substr(nul + 1), false))
        return false;
    // Written as it is, so its lines keep the single line feed. The first file that fails ends the
    // split, and those written before it stay on disk.
    if (files.hasBlock && !Write(m_path + ".desc", DescriptionText(files), false))
        return false;
    return true;
}
