// "MIVO two-factor authentication settings" (dialog 217): the delivery data
// of one user's own second factor (e-mail, phone number, code word), edited
// in place in the user card's record. Which fields may be filled depends on
// the user's kind of second factor and platform: a field that cannot be used
// is disabled and saves empty, so that a stale value is not kept on the
// server. User-interface thread only.
#pragma once

#include "common/keys/DlgMivo2AuthIds.h"

#include "velcore/dialogs/Dlg.h"
#include "velcore/records/UserRecords.h"

#include "Domain/CInfoUser.h"

#include <string>

class CCatalog;
class IRequestInfo;

namespace korrin::mivo2auth
{

inline constexpr int kEmailLimit = 200;
inline constexpr int kPhoneLimit = 40;
inline constexpr int kCodeWordLimit = 20;

// The kind of second factor (values of GetTwoFactorKinds) that takes only an
// e-mail, and the platform that has no code word.
inline constexpr int kKindRadius = 4;
inline constexpr int kPlatformWithoutCodeWord = 6;
// The platform assumed when the card has none selected.
inline constexpr int kDefaultPlatform = 1;

// "Last First Middle": each present part, one blank between parts.
std::string FullName(const Mivo::CInfoName& name);
} // namespace korrin::mivo2auth

class CDlgMivo2Auth : public CDlg
{
public:
    // record: edited in place, must outlive the dialog; catalog and request
    // are accepted for the card's sake and not used. platform <= 0 means none
    // selected (platform 1 is assumed).
    CDlgMivo2Auth(CGlobalInfo* globalInfo, const Mivo::CInfoPerson& person, CInfoMivo2Auth* record, CCatalog* catalog,
                  IRequestInfo* request, int kind, int platform);
    ~CDlgMivo2Auth() override;
    CDlgMivo2Auth(const CDlgMivo2Auth&) = delete;
    CDlgMivo2Auth& operator=(const CDlgMivo2Auth&) = delete;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    // All three empty: the error box and the dialog stays; else the record
    // takes the three texts and the dialog ends with IDOK.
    int OnOK() override;

private:
    Mivo::CInfoPerson m_person;
    CInfoMivo2Auth* m_record;
    int m_kind;
    int m_platform;
};
