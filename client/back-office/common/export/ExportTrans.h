// One transaction of the platform saved to files as its sender signed it:
// the transaction text, the XML the server keeps for it, the signed data,
// and the signed data split into data, signature and a description of the
// transaction's fields. A report object of the plug-in (report "TRANS" with
// "TRANS_ID"): registered, sent, and destroyed by the plug-in after its
// reply. Every message is owned by the plug-in's main window.
#pragma once

#include "velcore/records/ReportRecords.h"

#include <string>
#include <vector>

class CAlert;

namespace korrin::exporttrans
{
inline constexpr const char* REPORT_NAME = "TRANS";

enum SaveKind : unsigned
{
    SAVE_TEXT = 0,
    SAVE_XML = 1,
    SAVE_SIGNED = 2,
    SAVE_SPLIT = 3,
};

// The parts of the reply's first transaction the files are made of.
struct TransactionFiles
{
    int transId = 0;
    std::string text;       // TextDataEncoded, decoded
    std::string signedData; // PureData: Base64 of hexadecimal text, decoded to bytes
    bool hasBlock = false;
    std::string classCode, description;
    struct Field
    {
        int number = 0;
        std::string name, description, size, preparedValue;
    };
    std::vector<Field> fields; // of the first data block, by number
};

// False when the XML is no transaction document (no "ROOT_TRANS", no
// "Data", no user block or no transaction in the first one).
bool ReadTransactionFiles(const std::string& xml, TransactionFiles& out);
// The description file's text: a header line and one line per field, each
// ended by a single line feed.
std::string DescriptionText(const TransactionFiles& files);
} // namespace korrin::exporttrans

class CExportTrans : public CReportInterface
{
public:
    CExportTrans(CGlobalInfo* globalInfo, int transactionNumber, unsigned kind, const std::string& path);

    // {"REPORTPARAMS", {{"TRANS_ID", number}, {"NEEDXML", 1}}}; false
    // without an alert to write to.
    bool PrepareRequest(CAlert* parameters, unsigned int flags) override;
    // Writes the files of the kind; true when they were written.
    bool TakeReply(CAlert* reply) override;

    int GetTransactionNumber() const { return m_number; }
    unsigned GetKind() const { return m_kind; }
    const std::string& GetPath() const { return m_path; }

private:
    bool Fail(unsigned text, const std::string& argument = {});
    bool Write(const std::string& path, const std::string& bytes, bool text);

    int m_number;
    std::string m_path;
    unsigned m_kind;
};
