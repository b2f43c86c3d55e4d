// The two tools over signed transactions: "Transactions export" (dialog
// 202) saves one transaction, chosen by number, into a file of one of four
// kinds; "DS verification" (dialog 206) has the server check a
// transaction's signature (by number, or as an exported file) against a
// certificate given here, and shows its verdict. Both only send: the files
// are written, and the verdict shown, when the answer arrives. Window
// thread only.
#pragma once

#include "keys/DlgTransactionsIds.h"
#include "velcore/dialogs/Dlg.h"
#include "velcore/records/KeyRecords.h"
#include "velcore/records/ReportRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CAlert;

namespace korrin::transactions
{
// The window's ids by their short names.
using enum DlgTransactionsIds::Dialog;
using enum DlgTransactionsIds::Control;

inline constexpr int kExportPerm = 115;
inline constexpr int kVerifyPerm = 116;

inline constexpr const char* kVerifyReport = "TRANSVERIFY";

// The transaction number a person typed: 1 to 4294967295, digits only.
std::optional<std::uint32_t> ParseTransactionNumber(const std::string& text);
// The file name an export of the kind (0-3) writes to; the name as typed
// when it has an extension of its own (type 3 drops ".sign").
std::string CompleteExportName(const std::string& name, unsigned kind);
// path when full, else path under folder; folder empty leaves path alone.
std::string ResolveAgainst(const std::string& folder, const std::string& path);
// The box text and icon of a verdict: result and the server's text.
struct Verdict
{
    std::string text;
    bool success = false;
};
Verdict DescribeVerdict(int result, const std::string& text);
} // namespace korrin::transactions

class CDlgExportTrans : public CDlg, public IDlgTool
{
public:
    explicit CDlgExportTrans(CGlobalInfo* globalInfo);

    std::string GetTitle() override;
    int GetPermId() override { return korrin::transactions::kExportPerm; }

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    void EnableControls() override;

private:
    unsigned CheckedType();
    void Browse();
    void Export();
};

class CVerifierTrans : public CReportInterface
{
public:
    // certificate: copied; null when none was chosen. folder: where
    // relative paths of the two files are looked for.
    CVerifierTrans(CGlobalInfo* globalInfo, int number, int providerType, const std::string& transaction,
                   const std::string& certificatePath, const CInfoCryptoKey* certificate, bool light, bool dictionary,
                   const std::string& folder);

    // "REPORTPARAMS" and the nine values; false only without an alert.
    bool PrepareRequest(CAlert* parameters, unsigned int flags) override;
    // The verdict box; false when the answer is not of "TRANSVERIFY".
    bool TakeReply(CAlert* reply) override;

private:
    int m_number;
    int m_providerType;
    std::string m_transaction;
    std::string m_certificatePath;
    std::unique_ptr<CInfoCryptoKey> m_certificate;
    bool m_light;
    bool m_dictionary;
    std::string m_folder;
};

class CDlgVerifyTrans : public CDlg, public IDlgTool
{
public:
    explicit CDlgVerifyTrans(CGlobalInfo* globalInfo);
    ~CDlgVerifyTrans() override;

    std::string GetTitle() override;
    int GetPermId() override { return korrin::transactions::kVerifyPerm; }

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    void EnableControls() override;
    int OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record) override;
    void OnDestroy() override;

    const std::vector<CInfoCryptoKey>& Certificates() const { return m_certificates; }

private:
    void SetMode(bool byNumber);
    int ProviderType();
    void FillCertificates();
    void BrowseTransaction();
    void BrowseCertificate();
    void Verify();
    const CInfoCryptoKey* SelectedCertificate();

    std::vector<CInfoCryptoKey> m_certificates;
    HWND m_list = nullptr;
    bool m_listReady = false;
};
