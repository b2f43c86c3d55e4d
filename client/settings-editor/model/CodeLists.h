// The settings file's plain lists: a code with a comma list, a tag with a
// class list, a key with a value, keys without values; the derivatives
// client codes, the minimum client assets, the flood-control key, the
// sections copied through as they stand, the allowed-security lines and the
// small per-code lookups of the model.
#pragma once

#include "model/DealerEditorTypes.h"
#include "model/Indexes.h"
#include "model/SectionRecords.h"
#include "text/LineRules.h"
#include "text/MemIniFile.h"

namespace scrivel
{

// ------------------------------------------------------------ code lists

// prefix empty: every line; codeLength 12 or 4.
void ReadCodeListSection(const AnsiString& section, TOwnedList<TCodeList>& list, TMemIniFile& ini,
                         const AnsiString& prefix, int codeLength);
// code = list joined with ", ", for every record with a list.
void WriteCodeListSection(TMemIniFile& ini, const AnsiString& section, const TOwnedList<TCodeList>& list);
// prefix + code = list, empty lists too.
void WritePrefixedCodeLists(const AnsiString& section, const TOwnedList<TCodeList>& list, const AnsiString& prefix,
                            TMemIniFile& ini);
// "AddMultiCurrency_" lines of a client section (the prefix already
// removed from the keys of the lines).
void ParseAddMultiCurrency(TOwnedList<TCodeList>& list, const vcl::TStrings& lines);
void ReadCommonSecTrdAccSection(const AnsiString& section, TOwnedList<TThreeCodes>& list, TMemIniFile& ini);
void WriteCommonSecTrdAccSection(TMemIniFile& ini, const AnsiString& section, const TOwnedList<TThreeCodes>& list);
void WriteKeysWithoutValues(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix,
                            const vcl::TStrings& items);
// Trims every line and drops empty lines and lines holding "=".
void CleanCodeListLines(vcl::TStrings& strings);

// ------------------------------------------------------------- tag lists

// What a value of "<all>" spelt otherwise than "<ALL>" is to the dealer
// library in a tag list, and so how the list reads it.
enum class TAllSpelling
{
    // The same as "<ALL>" (the library reads the list in capitals): read
    // as <ALL>.
    Folded,
    // One code, where "<ALL>" is every code: read as <ALL> (every code) and
    // the line told (TellAllReadAsCode).
    Told,
    // One code of a list that knows no mark of every code: read, shown and
    // written as the file has it (TagListText).
    AsWritten,
};

// A tag list's value as the list holds and writes it: the items joined by
// "," (", " spaced), "<all>" in any spelling <ALL> unless the list keeps it
// as written.
AnsiString TagListText(const AnsiString& text, bool spaced, TAllSpelling all);

void ReadBoardTagSection(TOwnedList<TBoardTag>& list, const AnsiString& section, const AnsiString& affix,
                         bool normalize, bool affixIsPrefix, TMemIniFile& ini, const TClassCheck* check,
                         TAllSpelling all);

// ------------------------------------------------------ key-value sections

void ReadClientToStringSection(std::vector<TClientToString>& list, const AnsiString& section, TMemIniFile& ini);
// Every pair as a new line: repeated keys survive.
void WriteClientToStringList(const std::vector<TClientToString>& list, const AnsiString& section, TMemIniFile& ini);
void AddKeyValueLines(TMemIniFile& ini, const AnsiString& section, const std::vector<TClientToString>& list);

// ------------------------------------------------ derivatives client codes

struct TFutFirmEntry
{
    explicit TFutFirmEntry(const AnsiString& firm);
    AnsiString code;   // up to 12 characters
    bool flag = false; // the firm of the section "ChangeFutClientCodes" itself
    TFastDEClientFutTrdAcc codes;
    // What the codes frame kept of the firm's codes goes with the firm.
    TRecordLife Life;
};

std::unique_ptr<TFutFirmEntry> NewFutFirmEntry(const AnsiString& firm);
void SortRTSFirmCodes(TOwnedList<TFutFirmEntry>& list);
// The index emptied, then every line but "firm" at its sorted place.
void ReadFutClientCodes(const AnsiString& section, TFastDEClientFutTrdAcc& index, TMemIniFile& ini);
// A record per code, the first of codes that differ only in case.
void ReadFutClientCodeList(const AnsiString& section, TOwnedList<TRTSClientCode>& list, TMemIniFile& ini);
void WriteFutClientCodesIndex(TMemIniFile& ini, const AnsiString& section, const TFastDEClientFutTrdAcc& index);

// ----------------------------------------------------- small sections

void ReadMinClientAssets(const AnsiString& section, TOwnedList<TMinClientAssets>& list, TMemIniFile& ini);
void ReadFloodControl(const AnsiString& section, TFloodControl& record, TMemIniFile& ini);
void WriteFloodControl(const AnsiString& section, const TFloodControl& record, TMemIniFile& ini);
void ReadSectionLines(const AnsiString& section, vcl::TStrings& lines, TMemIniFile& ini);
void ReadPrefixedSections(const AnsiString& prefix, TOwnedList<TCopiedSection>& list, TMemIniFile& ini);
void WriteSectionLines(const AnsiString& section, const vcl::TStrings& lines, TMemIniFile& ini);
void WritePrefixedSections(const TOwnedList<TCopiedSection>& list, TMemIniFile& ini);

// ------------------------------------------------- allowed-security lines

// Added as new lines. suffix and prefix may be empty.
void WriteAllowedSecurityLists(const TOwnedList<TAllowedSecurity>& byClass,
                               const TOwnedList<TAllowedSecurity>* bySecurity, const AnsiString& section, bool withSide,
                               TMemIniFile& ini, const AnsiString& suffix, const AnsiString& prefix);
void CopyAllowedSecurities(TOwnedList<TAllowedSecurity>& target, const TOwnedList<TAllowedSecurity>& source);
inline void DisposeAllowedSecurityItems(TOwnedList<TAllowedSecurity>& list)
{
    list.clear();
}
inline void FreeAllowedSecurityList(std::unique_ptr<TOwnedList<TAllowedSecurity>>& list)
{
    list.reset();
}

// ------------------------------------------------------ per-code lookups

int CommissionTypeOfCode(const AnsiString& code, bool scaleFlag, const TFastDEClientGeneral& index);
void TariffPlanOfCode(const AnsiString& code, const TFastDEClientGeneral& index, AnsiString& name);
void ClearTariffPlanEverywhere(TFastDEClientGeneral& index, const AnsiString& planName);
TUserDE NewUserDE(int id, const AnsiString& name);
TUserDE* FindUserById(std::vector<TUserDE>& users, int id);
inline TUserDE* FindUserEntry(std::vector<TUserDE>& users, int id)
{
    return FindUserById(users, id);
}
// The first sub-broker of exactly that code, or null.
TSubBrokerData* FindSubBrokerByName(const TOwnedList<TSubBrokerData>& list, const AnsiString& code);
void AddMissingUsers(std::vector<TUserDE>& users, const std::vector<int>& ids);

} // namespace scrivel
