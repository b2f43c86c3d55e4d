// Board groups of the broker commission scale ("CommissionScaleBoards" and
// one "bd" + board + "_CommissionScale" section per board), the settings
// block every commission scale carries, and the volume-based commission of
// the library, the clients and the templates.
#pragma once

#include "model/Indexes.h"
#include "text/MemIniFile.h"
#include "model/SectionRecords.h"

namespace scrivel
{

// ------------------------------------------------ the scale section form

// "MinValue", "MaxValue", "MinVolume", "TradeCommission" (cut to two
// decimals), "CommissionScaleFromPrice" and, when allowed,
// "ConsiderRepoTerm": each only when it holds a value.
void WriteCommissionScaleSettings(const TCommissionScaleSettings& settings, const AnsiString& section, TMemIniFile& ini,
                                  bool allowRepoTerm);
// Whether WriteCommissionScaleSettings writes a key of the settings.
bool CommissionScaleSettingsWritten(const TCommissionScaleSettings& settings, bool allowRepoTerm);
// The rows (whole-number threshold = rate) and the settings keys of a scale
// section; "Clients" and lines of neither form are passed over.
void ReadCommissionScaleForm(TMemIniFile& ini, const AnsiString& section, TOwnedList<TCommissionScaleRow>& rows,
                             TCommissionScaleSettings& settings);
// The threshold as the whole number nearest to it, ties to even.
AnsiString ScaleThresholdText(double threshold);

// ---------------------------------------------------------- board groups

std::unique_ptr<TBoardCommissionGroup> NewDefaultBoardGroup();
void CopyCommissionScaleRows(TOwnedList<TCommissionScaleRow>& target, const TOwnedList<TCommissionScaleRow>& source);
TBoardCommissionGroup* FindBoardGroupByName(const TOwnedList<TBoardCommissionGroup>& groups, const AnsiString& name);
TBoardCommissionGroup* FindBoardGroupOfClass(const TOwnedList<TBoardCommissionGroup>& groups,
                                             const AnsiString& classCode);
AnsiString BoardGroupNameOfClass(const TOwnedList<TBoardCommissionGroup>& groups, const AnsiString& classCode);
void AddClassToGroup(TOwnedList<TBoardCommissionGroup>& groups, const AnsiString& name, const AnsiString& classCode);
void RemoveClassFromGroup(TOwnedList<TBoardCommissionGroup>& groups, const AnsiString& classCode);
// The first of "Группа 01", "Группа 02", ... that no group is named.
AnsiString NextFreeBoardGroupName(const TOwnedList<TBoardCommissionGroup>& groups);

// Every scale section of a board: prefix + "bd" + board + "_CommissionScale".
void ReadBoardCommissionScales(TMemIniFile& ini, const AnsiString& prefix, TOwnedList<TBoardCommissionScale>& scales);
// The groups of "CommissionScaleBoards" + suffix (empty for the library,
// "_" + plan for a tariff plan) with the scales of sections prefix + "bd"...
// (prefix empty for the library, "tp" + plan + "_" for a plan). The list
// always ends with exactly one default group.
void ReadCommissionScaleBoards(TMemIniFile& ini, TOwnedList<TBoardCommissionGroup>& groups, const AnsiString& suffix,
                               const AnsiString& prefix);
// With more than one group, every known class outside the groups gets a
// scale section with the single line "0=0".
void WriteCommissionScaleBoards(TMemIniFile& ini, const TOwnedList<TBoardCommissionGroup>& groups,
                                const vcl::TStrings& knownClasses, const AnsiString& prefix, const AnsiString& suffix);

// ---------------------------------------------- volume-based commission

// One section into one more group; false (and nothing added) when a
// threshold or value is no number or no "Classes" value is given.
bool ParseVolumeCommissionSection(const vcl::TStrings& lines, TOwnedList<TVolumeCommissionGroup>& groups);
void FormatVolumeCommissionRow(const TVolumeCommissionRow& row, AnsiString& key, AnsiString& value);
// Every "VolumeBasedCommission_" section; a bad one is reported and left.
void ReadVolumeCommissionSections(TOwnedList<TVolumeCommissionGroup>& groups, TMemIniFile& ini);
void WriteVolumeCommissionGroups(const TOwnedList<TVolumeCommissionGroup>& groups, TMemIniFile& ini);
// The section a firm-wide group is written to, named by its first class;
// empty for a group without classes, which is not written.
AnsiString VolumeGroupSection(const TVolumeCommissionGroup& group);
// A client or template section "cl" + code + "_VolumeBasedCommission_" ...
// (+ "_Template"): its code and form.
bool ParseVolumeSectionName(const AnsiString& section, AnsiString& code, bool& isTemplate);
// False for a code of 13 characters or more; else the section's group goes
// to the code's entry, whose groups are then in first-class order.
bool ReadCodeVolumeCommission(TMemIniFile& ini, const AnsiString& section, const AnsiString& code,
                              TFastDEClientVolumeBasedComm& index);
void WriteCodeVolumeCommission(const TFastDEClientVolumeBasedComm& index, bool isClient, TMemIniFile& ini);
// The groups of an index entry (its rows are TVolumeCommissionGroup).
TVolumeCommissionGroup* VolumeGroupAt(const TCodeRowsEntry& entry, int index);

} // namespace scrivel
