// The report on transactions (or, when the dialog asks for orders, on
// orders): both the XML and the workbook arrive in pieces while the server
// builds the report, the progress shows in the program's status line, and
// the result is the workbook opened, or the received XML written as a
// semicolon-separated text file or copied to a file of the user's choice.
// Window thread only.
#pragma once

#include "reports/ReportFramework.h"
#include "common/pickers/ReportParams.h"

#include <cstdint>
#include <string>
#include <vector>

class CZntReportTransData : public CZntReportData
{
public:
    CZntReportTransData() : CZntReportData(8) {}
    TransReportStore store;
};

namespace korrin::reports
{
// The received XML read back.
struct TransField
{
    int number = 0, size = 0, type = 0, flags = 0, enumCount = 0;
    std::string name, description, defValue, enumValues, value, valueEncoded, preparedValue;
};
struct TransDataBlock
{
    int classId = 0, fieldsNum = 0, flags = 0;
    std::string classCode, description;
    std::vector<TransField> fields;
};
struct Transaction
{
    int transNum = 0, uid = 0, transId = 0, sessionId = 0, orderNum = 0;
    std::string tradeDate, status, mivoTime, replyTime, clientCode;
    std::string textData, textDataEncoded, pureData, reply, sign;
    std::vector<TransDataBlock> blocks;
};
struct TransUserBlock
{
    int uid = 0, orgCode = 0;
    std::string name1, name2, name3, orgName;
    std::vector<Transaction> transactions;
};
using TransDocument = std::vector<TransUserBlock>;

// Reads the "Data" children of the root "ROOT_TRANS" of the file; false
// when the file is no XML document.
bool ReadTransDocument(const std::string& xmlPath, TransDocument& document);
// One line per data block, CR LF ended; the buffer goes to the file
// whenever it passes flushAbove bytes. False when the file cannot be
// opened for appending.
bool WriteTransText(const std::string& path, const TransDocument& document, std::size_t flushAbove = 10485760);
} // namespace korrin::reports

class CZntReportTrans : public CZntReportXLSX
{
public:
    CZntReportTrans(CGlobalInfo* globalInfo, CZntReportTransData* holder);
    ~CZntReportTrans() override;

    bool AskParams(CAlert& pairs, CZntReportData* holder) override;
    bool OnReportReply(CAlert* reply) override;

    // What AskParams does after the dialog's OK; the tests start here.
    void TakeDialogAnswer(CAlert& pairs, const korrin::reportparams::TransRequestInput& input,
                          const std::string& outputPath);
    void OnTransPart(const ChangeNotification* notification);
    void ShowStatus(const std::string& text);
    void AppendXmlPart(const std::string& text);
    void AppendWorkbookPart(const std::vector<unsigned char>& bytes);
    void CloseFiles();
    void WriteTextFile();

    const std::string& XmlPartPath() const { return m_xml.Path(); }
    const std::string& WorkbookPartPath() const { return m_workbook.Path(); }
    const std::string& OutputFormat() const { return m_format; }
    bool IsSubscribed() const { return m_parts.IsOn(); }

private:
    korrin::reports::PartSubscription m_parts;
    int m_total = 0;
    std::string m_outputPath;
    std::string m_format;
    bool m_discardFiles = false;
    korrin::reports::PartFile m_xml{korrin::reports::XML_FOLDER, "xml", true};
    korrin::reports::PartFile m_workbook{korrin::reports::XLSX_FOLDER, "xlsx", false};
    korrin::reports::TransDocument m_document;
};
