/*
 * Moves commission scales between ini sections and owned records, in three parts that share the
 * small text helpers. Scale sections hold threshold=rate rows beside settings keys, and one reader
 * and one settings writer serve them. Board groups are put together from two sources: the boards
 * section lists the classes of a group, while rows and settings come from the scale section of a
 * board in it, so the scales are loaded first. Volume-based sections are parsed whole into a group
 * before the group joins a list, firm-wide or under a client or template code. Writing takes the
 * same names apart in reverse, and groups without classes get no section.
 */
#include "model/CommissionScales.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "model/ListOrderings.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"
#include "text/MessageSink.h"
#include "text/SectionText.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// Counts keys of the boards section, not groups made: keys 0 to 29 are looked at, the 31st is
// reported and ends the reading, even if some earlier keys gave no group.
constexpr int kMaxBoardGroups = 30;
const AnsiString kBoardsSection = "CommissionScaleBoards";
const AnsiString kScaleEnding = "_CommissionScale";

// An empty prefix and board TQBR give "bdTQBR_CommissionScale"; ReadBoardCommissionScales takes
// the same name apart ignoring case, so both must change together.
AnsiString BoardScaleSection(const AnsiString& prefix, const AnsiString& board)
{
    return prefix + "bd" + board + kScaleEnding;
}

void WriteScaleRows(TMemIniFile& ini, const AnsiString& section, const TOwnedList<TCommissionScaleRow>& rows)
{
    for (const auto& row : rows)
    {
        ini.WriteString(section, ScaleThresholdText(row->threshold), NumberText(row->rate));
    }
}

} // namespace

// ------------------------------------------------ the scale section form

AnsiString ScaleThresholdText(double threshold)
{
    // nearbyint rounds in the default mode: to nearest, ties to even.
    const double whole = std::nearbyint(threshold);
    // The cast to a 64-bit integer below is undefined for NaN, infinity and values past about
    // 9.223e18, so the limit sits a little under that and such thresholds are formatted as plain
    // numbers.
    if (!std::isfinite(whole) || std::fabs(whole) >= 9.2e18)
    {
        return NumberText(whole);
    }
    return IntToStr(static_cast<std::int64_t>(whole));
}

void WriteCommissionScaleSettings(const TCommissionScaleSettings& settings, const AnsiString& section, TMemIniFile& ini,
                                  bool allowRepoTerm)
{
    // Each value is written only when above its own bound. With -1e-13 a zero still counts as a
    // value and only negatives are left out; with 1e-13 TradeCommission must be positive, so its
    // zero is left out.
    const struct
    {
        const char* key;
        double value;
        double above;
    } values[] = {{"MinValue", settings.MinValue, -1e-13},
                  {"MaxValue", settings.MaxValue, -1e-13},
                  {"MinVolume", settings.MinVolume, -1e-13},
                  {"TradeCommission", settings.TradeCommission, 1e-13}};
    for (const auto& v : values)
    {
        // The bound is tested on the full value, before the cut to two decimals: a TradeCommission
        // of 0.004 passes the test and is written as its cut value, zero.
        if (v.value > v.above)
        {
            ini.WriteString(section, v.key, NumberText(TruncToDecimals(2, v.value)));
        }
    }
    if (settings.CommissionScaleFromPrice)
    {
        ini.WriteString(section, "CommissionScaleFromPrice", "1");
    }
    if (settings.ConsiderRepoTerm && allowRepoTerm)
    {
        ini.WriteString(section, "ConsiderRepoTerm", "1");
    }
}

// Runs the real writer on a throwaway ini and looks whether the section came to be, so a changed
// write condition is followed here without a second list of rules to keep in step.
bool CommissionScaleSettingsWritten(const TCommissionScaleSettings& settings, bool allowRepoTerm)
{
    TMemIniFile scratch("");
    WriteCommissionScaleSettings(settings, "S", scratch, allowRepoTerm);
    return scratch.SectionExists("S");
}

// Adds to what the caller passes in: rows are appended and a setting changes only when its key is
// read, so both should start fresh for a new scale.
void ReadCommissionScaleForm(TMemIniFile& ini, const AnsiString& section, TOwnedList<TCommissionScaleRow>& rows,
                             TCommissionScaleSettings& settings)
{
    ForEachKeyValue(ini, section, TKeylessLine::Skipped, [&](const AnsiString& key, const AnsiString& value)
    {
        if (SameNoCase(key, "Clients"))
        {
            return;
        }
        double number = 0;
        int flag = 0;
        if (SameNoCase(key, "MinValue") || SameNoCase(key, "MaxValue") || SameNoCase(key, "MinVolume") ||
            SameNoCase(key, "TradeCommission"))
        {
            // A setting with an unreadable number keeps its former value. The line ends here and
            // is not tried as a threshold row.
            if (!ReadNumber(value, number))
            {
                return;
            }
            double& target = SameNoCase(key, "MinValue")    ? settings.MinValue
                             : SameNoCase(key, "MaxValue")  ? settings.MaxValue
                             : SameNoCase(key, "MinVolume") ? settings.MinVolume
                                                            : settings.TradeCommission;
            target = number;
        }
        else if (SameNoCase(key, "CommissionScaleFromPrice") || SameNoCase(key, "ConsiderRepoTerm"))
        {
            // Only the number 1 switches the flag on; "0", "2" or text that is no number switches
            // it off, even if the caller passed it in as true.
            const bool set = ReadInt(value, flag) && flag == 1;
            (SameNoCase(key, "ConsiderRepoTerm") ? settings.ConsiderRepoTerm : settings.CommissionScaleFromPrice) = set;
        }
        else
        {
            std::int64_t threshold = 0;
            if (ReadInt64(key, threshold) && ReadNumber(value, number))
            {
                rows.push_back(
                    std::make_unique<TCommissionScaleRow>(TCommissionScaleRow{static_cast<double>(threshold), number}));
            }
        }
    });
    // Sorted once after the last line, since the lines may stand in the section in another order;
    // rows the caller already had are sorted in with them.
    SortCommissionScale(rows);
}

// ---------------------------------------------------------- board groups

std::unique_ptr<TBoardCommissionGroup> NewDefaultBoardGroup()
{
    auto group = std::make_unique<TBoardCommissionGroup>();
    group->name = "Default";
    group->isDefault = 1;
    return group;
}

// Makes a new object for each row, so the two lists can be edited apart. The lists must be two
// different ones: the target is emptied first, and its rows would be gone before the copy.
void CopyCommissionScaleRows(TOwnedList<TCommissionScaleRow>& target, const TOwnedList<TCommissionScaleRow>& source)
{
    target.clear();
    for (const auto& row : source)
    {
        target.push_back(std::make_unique<TCommissionScaleRow>(*row));
    }
}

// Compares names exactly, letter case included. The group stays owned by the list, so the pointer
// is good only while the group is in it.
TBoardCommissionGroup* FindBoardGroupByName(const TOwnedList<TBoardCommissionGroup>& groups, const AnsiString& name)
{
    for (const auto& group : groups)
    {
        if (group->name == name)
        {
            return group.get();
        }
    }
    return nullptr;
}

// The first group holding the class wins, so the group functions built on this expect a class to
// be in one group at most.
TBoardCommissionGroup* FindBoardGroupOfClass(const TOwnedList<TBoardCommissionGroup>& groups,
                                             const AnsiString& classCode)
{
    for (const auto& group : groups)
    {
        if (group->classes.IndexOf(classCode) >= 0)
        {
            return group.get();
        }
    }
    return nullptr;
}

AnsiString BoardGroupNameOfClass(const TOwnedList<TBoardCommissionGroup>& groups, const AnsiString& classCode)
{
    const TBoardCommissionGroup* group = FindBoardGroupOfClass(groups, classCode);
    return group ? group->name : AnsiString();
}

// Does nothing when no group has the name. The class is not taken out of its former group, so a
// move calls RemoveClassFromGroup first; called afterwards, that could find and empty the new
// place instead.
void AddClassToGroup(TOwnedList<TBoardCommissionGroup>& groups, const AnsiString& name, const AnsiString& classCode)
{
    if (TBoardCommissionGroup* group = FindBoardGroupByName(groups, name))
    {
        group->classes.Add(classCode);
    }
}

void RemoveClassFromGroup(TOwnedList<TBoardCommissionGroup>& groups, const AnsiString& classCode)
{
    if (TBoardCommissionGroup* group = FindBoardGroupOfClass(groups, classCode))
    {
        group->classes.Delete(group->classes.IndexOf(classCode));
    }
}

// Fills gaps: with numbers 01 and 03 taken it gives 02. The format pads to two digits and lets 100
// through in full, and the loop ends because the list holds finitely many names.
AnsiString NextFreeBoardGroupName(const TOwnedList<TBoardCommissionGroup>& groups)
{
    for (int number = 1;; ++number)
    {
        const AnsiString name = Text(TextId::BoardGroupName) + Format("%.2d", number);
        if (!FindBoardGroupByName(groups, name))
        {
            return name;
        }
    }
}

void ReadBoardCommissionScales(TMemIniFile& ini, const AnsiString& prefix, TOwnedList<TBoardCommissionScale>& scales)
{
    TStringList sections;
    ini.ReadSectionsStartingWith(prefix + "bd", sections);
    const AnsiString start = LowerCase(prefix + "bd");
    for (int i = 0; i < sections.Count(); ++i)
    {
        const AnsiString name = sections.Strings(i);
        const AnsiString lower = LowerCase(name);
        // The search starts behind the prefix and "bd", so the same words inside the prefix are
        // not taken for the ending. With prefix "tp1_" and section "tp1_bdTQBR_CommissionScale"
        // the start is 6 long, the ending is at 10, and the four characters between are the board.
        const std::size_t ending = lower.find("_commissionscale", start.size());
        if (!lower.starts_with(start) || ending == AnsiString::npos)
        {
            continue;
        }
        auto scale = std::make_unique<TBoardCommissionScale>();
        scale->board = UpperCase(name.substr(start.size(), ending - start.size())).substr(0, 20);
        ReadCommissionScaleForm(ini, name, scale->rows, scale->settings);
        scales.push_back(std::move(scale));
    }
}

// Loads all board scales, then turns each key of the boards section, a comma list of classes, into
// a group. The default group keeps the place of its key in the list, and only a missing one is
// appended at the end.
void ReadCommissionScaleBoards(TMemIniFile& ini, TOwnedList<TBoardCommissionGroup>& groups, const AnsiString& suffix,
                               const AnsiString& prefix)
{
    TOwnedList<TBoardCommissionScale> scales;
    ReadBoardCommissionScales(ini, prefix, scales);
    // Goes through the scales in the order they were read, not through the classes, so for a group
    // of several boards the earliest scale section decides rows and settings.
    const auto scaleOf = [&scales](const TStrings& classes) -> const TBoardCommissionScale*
    {
        for (const auto& scale : scales)
        {
            if (classes.IndexOf(scale->board) >= 0)
            {
                return scale.get();
            }
        }
        return nullptr;
    };
    // Unlike scaleOf, this passes over a scale without rows and goes on, so a later section of the
    // same board can still count.
    const auto hasRows = [&scales](const AnsiString& board)
    {
        for (const auto& scale : scales)
        {
            if (SameNoCase(scale->board, board) && !scale->rows.empty())
            {
                return true;
            }
        }
        return false;
    };

    const AnsiString section = kBoardsSection + suffix;
    TStringList keys;
    ini.ReadSection(section, keys);
    bool defaultFound = false;
    for (int i = 0; i < keys.Count(); ++i)
    {
        const AnsiString key = keys.Strings(i);
        if (i >= kMaxBoardGroups)
        {
            ReportSectionError(section, key, Text(TextId::TooManyLines) + key);
            break;
        }
        auto group = std::make_unique<TBoardCommissionGroup>();
        CommaItems(key, group->classes);
        const AnsiString first = group->classes.Count() ? group->classes.Strings(0) : AnsiString();
        // The first key whose first class has no scale rows becomes the default group. Given
        // "SPBFUT" without a scale and "TQBR" with rows, SPBFUT is the default and TQBR gets group
        // number 01. A later key without rows goes on to the check below and is reported.
        if (!defaultFound && !hasRows(first))
        {
            defaultFound = true;
            group->name = "Default";
            group->isDefault = 1;
            groups.push_back(std::move(group));
            continue;
        }
        group->name = NextFreeBoardGroupName(groups).substr(0, 20);
        if (const TBoardCommissionScale* scale = scaleOf(group->classes))
        {
            CopyCommissionScaleRows(group->rows, scale->rows);
            group->settings = scale->settings;
        }
        // The group is dropped before it joins the list, so its name is still free and the next
        // group takes the same number.
        if (group->rows.empty())
        {
            ReportSectionError(section, key, Text(TextId::ScaleNotFoundForGroup) + JoinedList(group->classes, ", "));
            continue;
        }
        groups.push_back(std::move(group));
    }
    if (!defaultFound)
    {
        groups.push_back(NewDefaultBoardGroup());
    }
}

// Empties the boards section only; scale sections are written key by key into what the ini already
// holds. Each class of a group gets its own copy of the group's rows and settings.
void WriteCommissionScaleBoards(TMemIniFile& ini, const TOwnedList<TBoardCommissionGroup>& groups,
                                const TStrings& knownClasses, const AnsiString& prefix, const AnsiString& suffix)
{
    const AnsiString section = kBoardsSection + suffix;
    ini.EraseSection(section);
    for (const auto& group : groups)
    {
        if (!group->classes.Count())
        {
            continue;
        }
        // The class list is the key and the value is a mere blank, as the reader takes nothing but
        // the keys of this section.
        ini.WriteString(section, JoinedList(group->classes, ", "), " ");
        for (int i = 0; i < group->classes.Count(); ++i)
        {
            const AnsiString scaleSection = BoardScaleSection(prefix, group->classes.Strings(i));
            WriteScaleRows(ini, scaleSection, group->rows);
            // A group without rows, as the default one is when read, writes no settings either:
            // its classes must stay without scale rows to be read back as the default group.
            if (!group->rows.empty())
            {
                WriteCommissionScaleSettings(group->settings, scaleSection, ini, true);
            }
        }
    }
    if (groups.size() <= 1)
    {
        return;
    }
    for (int i = 0; i < knownClasses.Count(); ++i)
    {
        const AnsiString classCode = knownClasses.Strings(i);
        if (!FindBoardGroupOfClass(groups, classCode))
        {
            // This gives the class a real row, threshold 0 at rate 0, so it counts as having a
            // scale of its own.
            ini.WriteString(BoardScaleSection(prefix, classCode), "0", "0");
        }
    }
}

// ---------------------------------------------- volume-based commission

namespace
{

const AnsiString kVolumePrefix = "VolumeBasedCommission_";

// The class a volume-based commission section's name ends with, as the
// dealer library takes it: after the prefix of a firm-wide section, or
// after "_" and the prefix of a client's or template's, up to a "_Template"
// that ends the name. Empty for a name it takes no class from.
AnsiString VolumeSectionClass(const AnsiString& section)
{
    const AnsiString upper = UpperCase(section);
    const AnsiString marker = UpperCase(kVolumePrefix);
    // The upper-case copy serves for finding positions only. The class is cut from the name as
    // written, because TellVolumeSectionNotTaken compares it byte by byte.
    if (upper.starts_with(marker))
    {
        return section.substr(marker.size());
    }
    const std::size_t at = upper.find("_" + marker);
    if (!upper.starts_with("CL") || at == AnsiString::npos)
    {
        return {};
    }
    // The 1 is for the "_" before the prefix. In "cl123_VolumeBasedCommission_TQBR_Template" the
    // mark is at 5 and the prefix is 22 long, so the class starts at 28; "_TEMPLATE" is found at
    // 32, and 32 + 9 is the whole length, so TQBR is left.
    const std::size_t from = at + 1 + marker.size();
    const std::size_t ending = upper.find("_TEMPLATE", from);
    return ending != AnsiString::npos && ending + 9 == upper.size() ? section.substr(from, ending - from)
                                                                    : section.substr(from);
}

// Each volume-based commission section the dealer library does not take is
// told with its classes line: it takes one whose "Classes" items (the
// first such line, blanks around each dropped) hold no "<ALL>" and whose
// least item, byte by byte, is the class of its name.
void TellVolumeSectionNotTaken(const AnsiString& section, const TStrings& lines)
{
    // Needs a section with a "Classes" line, or value would keep the text of the last line looked
    // at. Both callers run this after ParseVolumeCommissionSection has succeeded, which assures
    // such a line.
    AnsiString classesLine;
    AnsiString value;
    for (int i = 0; i < lines.Count(); ++i)
    {
        AnsiString key;
        if (LineKeyValue(lines.Strings(i), key, value) && SameNoCase(key, "Classes"))
        {
            classesLine = lines.Strings(i);
            break;
        }
    }
    std::set<std::string> items;
    std::size_t from = 0;
    // The bound includes the size so that the piece after the last comma is seen too. "B, A" gives
    // B, then A with its blank dropped, then from is 5 and the loop ends; the set puts A first, so
    // the section name must end with A.
    while (from <= value.size())
    {
        const std::size_t comma = std::min(value.find(',', from), value.size());
        AnsiString item = value.substr(from, comma - from);
        item.erase(0, std::min(item.find_first_not_of(' '), item.size()));
        item.erase(item.find_last_not_of(' ') + 1);
        if (!item.empty())
        {
            items.insert(item);
        }
        from = comma + 1;
    }
    const AnsiString keyClass = VolumeSectionClass(section);
    if (items.empty() || items.count("<ALL>") != 0 || *items.begin() != keyClass)
    {
        ReportSectionError(section, classesLine, Text(TextId::ReaderVolumeSectionNotTaken));
    }
}

// Splits a key such as "1000_SIDE_B_TYPE_TRADE_MAX" into threshold 1000, the code of side B and
// type 1. The side mark comes before the type mark, as the threshold is cut at the side when there
// is one. An unknown type gives 0. On false the row may be half filled and is to be thrown away.
bool ParseVolumeRow(const AnsiString& key, const AnsiString& value, TVolumeCommissionRow& row)
{
    const AnsiString upper = UpperCase(key);
    const std::size_t side = upper.find("_SIDE_");
    const std::size_t type = upper.find("_TYPE_");
    AnsiString threshold = upper;
    AnsiString typeName;
    if (side != AnsiString::npos)
    {
        threshold = upper.substr(0, side);
        const std::size_t letter = side + 6;
        row.side = letter < upper.size() ? static_cast<std::uint8_t>(SideLetterToCode(upper[letter])) : 0;
        if (type != AnsiString::npos)
        {
            typeName = upper.substr(type + 6);
        }
    }
    else if (type != AnsiString::npos)
    {
        threshold = upper.substr(0, type);
        typeName = upper.substr(type + 6);
    }
    row.type = typeName == "TRADE_MAX" ? 1 : (typeName == "TRADE_MIN" ? 2 : 0);
    if (!ReadNumber(threshold, row.threshold))
    {
        return false;
    }
    const AnsiString trimmed = Trim(value);
    // An empty value is accepted and leaves the amounts as the new row had them.
    if (trimmed.empty())
    {
        return true;
    }
    const std::size_t comma = trimmed.find(',');
    if (!ReadNumber(trimmed.substr(0, comma), row.value))
    {
        return false;
    }
    // A comma with nothing behind it is accepted and leaves value2 as it was; other text there
    // must be a number, or the whole section fails.
    if (comma != AnsiString::npos)
    {
        const AnsiString rest = Trim(trimmed.substr(comma + 1));
        if (!rest.empty() && !ReadNumber(rest, row.value2))
        {
            return false;
        }
    }
    return true;
}

// The list holds untyped pointers stored as TObject*, so the casts go back through TObject*; a
// direct cast from void* would skip a possible address adjustment.
int CompareGroupObjects(void* a, void* b)
{
    return CompareVolumeGroups(static_cast<TVolumeCommissionGroup*>(static_cast<TObject*>(a)),
                               static_cast<TVolumeCommissionGroup*>(static_cast<TObject*>(b)));
}

void WriteVolumeGroup(TMemIniFile& ini, const AnsiString& section, const TVolumeCommissionGroup& group)
{
    ini.WriteString(section, "Classes", JoinedList(group.classes, ","));
    for (const auto& row : group.rows)
    {
        AnsiString key;
        AnsiString value;
        FormatVolumeCommissionRow(*row, key, value);
        ini.WriteString(section, key, value);
    }
}

} // namespace

// The group is built apart and joins the list only at the end, so on true the new group is the
// last one, which callers count on. One bad row fails the section, and of several "Classes" lines
// the last one holds.
bool ParseVolumeCommissionSection(const TStrings& lines, TOwnedList<TVolumeCommissionGroup>& groups)
{
    auto group = std::make_unique<TVolumeCommissionGroup>();
    AnsiString classes;
    for (int i = 0; i < lines.Count(); ++i)
    {
        AnsiString key;
        AnsiString value;
        if (!LineKeyValue(lines.Strings(i), key, value))
        {
            continue;
        }
        if (SameNoCase(key, "Classes"))
        {
            classes = value;
            continue;
        }
        auto row = std::make_unique<TVolumeCommissionRow>();
        if (!ParseVolumeRow(key, value, *row))
        {
            return false; // the rows read so far go with the group
        }
        group->rows.push_back(std::move(row));
    }
    CommaItems(classes, group->classes);
    if (!group->classes.Count())
    {
        return false;
    }
    SortVolumeRows(group->rows);
    groups.push_back(std::move(group));
    return true;
}

// The reverse of ParseVolumeRow: threshold 1000, side 1, type 2, value 5 and value2 3 give
// "1000_SIDE_B_TYPE_TRADE_MIN" and "5,3". Threshold and value2 are cut to two decimals, value is
// not.
void FormatVolumeCommissionRow(const TVolumeCommissionRow& row, AnsiString& key, AnsiString& value)
{
    key = NumberText(TruncToDecimals(2, row.threshold));
    if (row.side == 1 || row.side == 2)
    {
        key += row.side == 1 ? "_SIDE_B" : "_SIDE_S";
    }
    if (row.type == 1 || row.type == 2)
    {
        key += row.type == 1 ? "_TYPE_TRADE_MAX" : "_TYPE_TRADE_MIN";
    }
    value = NumberText(row.value);
    const double second = TruncToDecimals(2, row.value2);
    if (row.type != 0 && second != 0)
    {
        value += "," + NumberText(second);
    }
}

void ReadVolumeCommissionSections(TOwnedList<TVolumeCommissionGroup>& groups, TMemIniFile& ini)
{
    ForEachSectionWithPrefix(ini, kVolumePrefix,
                             [&](const AnsiString& section, const TStringList& lines)
                             {
                                 if (!ParseVolumeCommissionSection(lines, groups))
                                 {
                                     TellMessage(Text(TextId::SectionReadError) + section);
                                     return;
                                 }
                                 TellVolumeSectionNotTaken(section, lines);
                                 // Must come before the sort, which may move the new group away
                                 // from the end. The name is kept as read, since
                                 // VolumeGroupSection could give another one after the classes
                                 // change.
                                 groups.back()->readSection = section;
                                 SortVolumeGroups(groups);
                             });
}

AnsiString VolumeGroupSection(const TVolumeCommissionGroup& group)
{
    return group.classes.Count() ? kVolumePrefix + group.classes.Strings(0) : AnsiString();
}

void WriteVolumeCommissionGroups(const TOwnedList<TVolumeCommissionGroup>& groups, TMemIniFile& ini)
{
    for (const auto& group : groups)
    {
        if (group->classes.Count())
        {
            WriteVolumeGroup(ini, VolumeGroupSection(*group), *group);
        }
    }
}

// For "cl123_VolumeBasedCommission_TQBR_Template" the marker is at 5, so the code is the three
// characters from 2, "123", and it is a template. On false the outputs stay untouched.
bool ParseVolumeSectionName(const AnsiString& section, AnsiString& code, bool& isTemplate)
{
    const AnsiString lower = LowerCase(section);
    const std::size_t marker = lower.find("_volumebasedcommission", 2);
    if (!lower.starts_with("cl") || marker == AnsiString::npos)
    {
        return false;
    }
    code = section.substr(2, marker - 2);
    isTemplate = lower.ends_with("_template");
    return true;
}

bool ReadCodeVolumeCommission(TMemIniFile& ini, const AnsiString& section, const AnsiString& code,
                              TFastDEClientVolumeBasedComm& index)
{
    if (code.size() >= 13)
    {
        return false;
    }
    TStringList lines;
    SectionLines(ini, section, lines);
    // The entry is made before the parsing, so a code with an unreadable section still has one,
    // perhaps without groups. True therefore means that the code was accepted, not that a group
    // was added.
    TCodeRowsEntry* entry = index.FindOrAdd(code);
    TOwnedList<TVolumeCommissionGroup> parsed;
    if (!ParseVolumeCommissionSection(lines, parsed))
    {
        TellMessage(Text(TextId::SectionReadError) + section);
        return true;
    }
    TellVolumeSectionNotTaken(section, lines);
    parsed.front()->readSection = section;
    // Ownership leaves the unique_ptr here and the pointer in parsed is null afterwards, so
    // readSection is set before. It is stored as TObject* because VolumeGroupAt and
    // CompareGroupObjects cast back from that type.
    entry->rows.Add(static_cast<TObject*>(parsed.front().release()));
    entry->rows.Sort(CompareGroupObjects);
    return true;
}

// The index must be within the entry's rows, and the group stays with the entry.
TVolumeCommissionGroup* VolumeGroupAt(const TCodeRowsEntry& entry, int index)
{
    return static_cast<TVolumeCommissionGroup*>(static_cast<TObject*>(entry.rows.Items(index)));
}

void WriteCodeVolumeCommission(const TFastDEClientVolumeBasedComm& index, bool isClient, TMemIniFile& ini)
{
    for (int i = 0; i < index.GetCount(); ++i)
    {
        const auto* entry = static_cast<const TCodeRowsEntry*>(index.GetItem(i));
        if (!entry)
        {
            continue;
        }
        bool written = false;
        for (int g = 0; g < entry->rows.Count(); ++g)
        {
            const TVolumeCommissionGroup* group = VolumeGroupAt(*entry, g);
            if (!group->classes.Count())
            {
                continue;
            }
            WriteVolumeGroup(ini,
                             "cl" + entry->code + "_" + kVolumePrefix + group->classes.Strings(0) +
                                 (isClient ? "" : "_Template"),
                             *group);
            written = true;
        }
        // The switch goes to the client's own "cl" + code section only if a group was really
        // written; an entry without groups, or with classless ones, leaves it alone. Templates get
        // no switch.
        if (written && isClient)
        {
            ini.WriteString("cl" + entry->code, "UseVolumeBasedCommission", "1");
        }
    }
}

} // namespace scrivel
