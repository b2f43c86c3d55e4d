// The restriction-set settings of the storage hub over real library texts:
// edit sequences that one call of the case table cannot show, what loads
// marked, and that every edit survives a save and a reload.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DateTime.h"
#include "FakeHub.h"
#include "HubPartners.h"
#include "HubSaved.h"
#include "IniText.h"
#include "StorageHub.h"
#include "TIniSettingCache.h"

namespace
{
using DL::TStorageHub;

// The codes a getter hands out, freed again.
std::vector<std::string> Taken(TStorageHub& hub, MDL_Array<char*>* codes)
{
    // A null list reads as an empty one and frees nothing, so callers that expect no codes cannot
    // tell the two apart. Otherwise the codes are copied into strings before the array goes back
    // to the hub, and the caller's pointer must not be read afterwards.
    std::vector<std::string> out;
    if (codes == nullptr)
        return out;
    for (uint64_t i = 0; i < codes->count; ++i)
        out.emplace_back(codes->items[i]);
    void* holder = codes;
    EXPECT_EQ(hub.FreeMemory(&holder), MDL_OK);
    return out;
}

using Strings = std::vector<std::string>;
// SBER has a plain class list, MARK has the mark after an ordinary code, and template T1 has an
// allowed list for SBER too, so searches in the saved text have to tell the global line from the
// template's.
const char kLibrary[] = "[SecurityRestricted]\n"
                        "SBER=TQBR\n"
                        "MARK=0ABC,<ALL>\n"
                        "[clT1_Restriction_Template]\n"
                        "Clients=C1\n"
                        "SecurityAllowed_SBER=TQBR\n";
} // namespace

TEST(HubRestrictedSecurities, MarkAddedAndRemovedTwice)
{
    TStorageHub hub{std::string(kLibrary)};
    // The zero and the blank after the security code say that no side is given. The mark replaces
    // the stored TQBR, and adding it a second time is reported instead of being silently accepted.
    EXPECT_EQ(hub.AddClassToGlobalSecurityRestricted(0, "SBER", 0, ' ', "<ALL>"), MDL_OK);
    EXPECT_EQ(hub.AddClassToGlobalSecurityRestricted(0, "SBER", 0, ' ', "<ALL>"), MDL_ALREADY_EXISTS);
    // A marked list is never narrowed by a code added to it.
    EXPECT_EQ(hub.AddClassToGlobalSecurityRestricted(0, "SBER", 0, ' ', "EQBR"), MDL_ALREADY_EXISTS);
    MDL_Array<char*>* out = nullptr;
    ASSERT_EQ(hub.GetItemFromGlobalSecurityRestricted("SBER", 0, ' ', &out), MDL_OK);
    EXPECT_EQ(Taken(hub, out), Strings{"<ALL>"});
    EXPECT_TRUE(Holds(Saved(hub), "SBER=<ALL>"));

    EXPECT_EQ(hub.RemoveClassFromGlobalSecurityRestricted(0, "SBER", 0, ' ', "<ALL>"), MDL_OK);
    EXPECT_EQ(hub.RemoveClassFromGlobalSecurityRestricted(0, "SBER", 0, ' ', "<ALL>"), MDL_NOT_FOUND);
    // The mark took the codes with it: the list is empty and writes nothing.
    ASSERT_EQ(hub.GetItemFromGlobalSecurityRestricted("SBER", 0, ' ', &out), MDL_OK);
    EXPECT_TRUE(Taken(hub, out).empty());
    // The leading line break ties the search to the start of a line. Without it the template's
    // SecurityAllowed_SBER= line would match and the check would fail.
    EXPECT_EQ(Saved(hub).find("\nSBER="), std::string::npos);
}

TEST(HubRestrictedSecurities, AllAnywhereInAValueLoadsMarked)
{
    TStorageHub hub{std::string(kLibrary)};
    MDL_Array<char*>* out = nullptr;
    // The stored value is 0ABC,<ALL>. The mark comes second and still takes over the whole list,
    // so the code before it is not handed out.
    ASSERT_EQ(hub.GetItemFromGlobalSecurityRestricted("MARK", 0, ' ', &out), MDL_OK);
    EXPECT_EQ(Taken(hub, out), Strings{"<ALL>"});
}

TEST(HubRestrictedSecurities, ARefusedReplacementStoresNothing)
{
    TStorageHub hub{std::string(kLibrary)};
    const std::string before = Saved(hub);
    // The first code is acceptable and the second, with 13 letters, is too long. A replacement
    // that stored codes while still checking them would leave EQBR behind, and the comparison with
    // the earlier save would show it.
    CodeList tooLong({"EQBR", "ABCDEFGHIJKLM"});
    EXPECT_EQ(hub.SetItemToGlobalSecurityRestricted("SBER", 0, ' ', &tooLong.list), MDL_CLASS_CODE_TOO_LONG);
    // A list made up of nothing but blanks is refused as an invalid argument. It does not count as
    // a request to empty the setting.
    CodeList blanks({" ", "\t"});
    EXPECT_EQ(hub.SetItemToGlobalSecurityRestricted("SBER", 0, ' ', &blanks.list), MDL_INVALID_ARGUMENT);
    CodeList control({"EQ\nBR"});
    EXPECT_EQ(hub.SetItemToGlobalSecurityRestricted("SBER", 0, ' ', &control.list), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(hub.SetItemToRestrictionTemplateSecurityAllowed("T1", "SBER", &tooLong.list), MDL_CLASS_CODE_TOO_LONG);
    // One comparison of the full saved text covers all four refused calls, including the one on
    // the template, and would also catch a stray section or key.
    EXPECT_EQ(Saved(hub), before);
    MDL_Array<char*>* out = nullptr;
    ASSERT_EQ(hub.GetItemFromGlobalSecurityRestricted("SBER", 0, ' ', &out), MDL_OK);
    EXPECT_EQ(Taken(hub, out), Strings{"TQBR"});

    // Blank items are passed over and the others trimmed.
    CodeList spaced({" EQBR ", "  ", "SMAL"});
    EXPECT_EQ(hub.SetItemToGlobalSecurityRestricted("SBER", 0, ' ', &spaced.list), MDL_OK);
    ASSERT_EQ(hub.GetItemFromGlobalSecurityRestricted("SBER", 0, ' ', &out), MDL_OK);
    EXPECT_EQ(Taken(hub, out), (Strings{"EQBR", "SMAL"}));
}

TEST(HubRestrictedSecurities, EditsSurviveSaveAndReload)
{
    TStorageHub hub{std::string(kLibrary)};
    // A 1 before the side character makes the side count, so this entry is written as GAZP,S. In
    // the template calls below, the leading 0 or 1 chooses between the plain key and the one that
    // starts with Soft_.
    EXPECT_EQ(hub.AddClassToGlobalSecurityRestricted(1, "GAZP", 1, 'S', "TQBR"), MDL_OK);
    EXPECT_EQ(hub.AddClassToRestrictionTemplateSecurityRestricted(0, "T1", "SBER", 1, 'B', "EQBR"), MDL_OK);
    EXPECT_EQ(hub.AddClassToRestrictionTemplateSecurityRestricted(1, "T1", "LKOH", 0, ' ', "<ALL>"), MDL_OK);
    EXPECT_EQ(hub.AddItemToRestrictionTemplateSecurityAllowed("T1", "SBER", "SMAL"), MDL_OK);
    const std::string saved = Saved(hub);
    EXPECT_TRUE(Holds(saved, "GAZP,S=TQBR")) << saved;
    EXPECT_TRUE(Holds(saved, "SecurityRestricted_SBER,B=EQBR")) << saved;
    EXPECT_TRUE(Holds(saved, "Soft_SecurityRestricted_LKOH=<ALL>")) << saved;
    // SMAL was added after TQBR but is written before it, because the codes come out in sorted
    // order and not in the order of the edits.
    EXPECT_TRUE(Holds(saved, "SecurityAllowed_SBER=SMAL,TQBR")) << saved;

    TStorageHub again{saved};
    EXPECT_EQ(Saved(again), saved);
    MDL_Array<char*>* out = nullptr;
    ASSERT_EQ(again.GetClassListFromRestrictionTemplateSecurityRestricted(1, "T1", "LKOH", 0, ' ', &out), MDL_OK);
    EXPECT_EQ(Taken(again, out), Strings{"<ALL>"});
    ASSERT_EQ(again.GetClassListFromGlobalSecurityRestricted(1, "GAZP", 1, 'S', &out), MDL_OK);
    EXPECT_EQ(Taken(again, out), Strings{"TQBR"});
}

TEST(HubRestrictedSecurities, RenderersWriteByTypeAndSide)
{
    TStorageHub hub{std::string(kLibrary)};
    // The set is built by hand to reach states that are awkward to load: a mark that still has
    // rows beside it, and a security with no lists at all.
    DL::TRestrictions set;
    set.m_securityRestricted["SBER"].m_bySide[DL::ersBuy].rows = {"TQBR", "SMAL"};
    set.m_securityRestricted["SBER"].m_bySide[DL::ersAny].isAll = true;
    set.m_securityRestricted["SBER"].m_bySide[DL::ersAny].rows = {"EQBR"};
    set.m_securityRestricted["GAZP"];
    std::string text = "old";
    hub.SettingToStrSecurityRestricted(&text, TIniParser::estGlobal, nullptr, &set, false);
    // The old text is replaced, not appended to. The marked list is written as the mark alone
    // without EQBR, the line without a side comes before the buy line, and the empty GAZP entry
    // produces nothing.
    EXPECT_EQ(text, "SBER=<ALL>\nSBER,B=SMAL,TQBR\n");
    hub.SettingToStrSecurityRestricted(&text, TIniParser::estRestrictionTemplate, nullptr, &set, false);
    EXPECT_EQ(text, "SecurityRestricted_SBER=<ALL>\nSecurityRestricted_SBER,B=SMAL,TQBR\n");
    hub.SettingToStrSecurityRestricted(&text, TIniParser::estClient, nullptr, &set, false);
    // The client section has no spelling for this setting, so the renderer clears the text instead
    // of leaving the template lines from the previous call in it.
    EXPECT_EQ(text, "");
}

TEST(HubProhibitRepo, EntriesAddedWithoutTheSectionCanBeCleared)
{
    TStorageHub hub{std::string()};
    EXPECT_EQ(hub.AddItemToGlobalProhibitRepoByFirstPartSideAndTerm("SBER", 0, ' ', 1, 30, "TQBR"), MDL_OK);
    // The empty place between the two commas is the missing side. It has to stay, since SBER,30
    // would put the term where the side belongs.
    EXPECT_TRUE(Holds(Saved(hub), "SBER,,30=TQBR"));
    EXPECT_EQ(hub.RemoveAllFromProhibitREPOByFirstPartSideAndTermGlobal(0), MDL_OK);
    const std::string saved = Saved(hub);
    // Both the header and the entry must be gone. The header search has no prefix, so it would
    // also find a soft section of the same name.
    EXPECT_EQ(saved.find("ProhibitREPO"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("SBER"), std::string::npos) << saved;
    MDL_Array<MDL_ProhibitREPOByFirstPartSideAndTerm>* list = nullptr;
    // Once cleared, the setting answers not found, which differs from success with an empty list.
    EXPECT_EQ(hub.GetInstrumentListFromProhibitREPOByFirstPartSideAndTermGlobal(0, &list), MDL_NOT_FOUND);
}

TEST(HubProhibitRepo, MarksOfATermAndOfEveryTermHoldNoClasses)
{
    TStorageHub hub{std::string("[ProhibitREPOByFirstPartSideAndTerm]\nSBER,,30=TQBR\nSBER=EQBR\n")};
    // The mark lands on the term 30 entry and replaces its TQBR, which is why adding SMAL to the
    // same term is then refused. The entry without a term is a separate slot, so it can be marked
    // afterwards without a conflict.
    EXPECT_EQ(hub.AddItemToGlobalProhibitRepoByFirstPartSideAndTerm("SBER", 0, ' ', 1, 30, "<ALL>"), MDL_OK);
    EXPECT_EQ(hub.AddItemToGlobalProhibitRepoByFirstPartSideAndTerm("SBER", 0, ' ', 1, 30, "SMAL"), MDL_ALREADY_EXISTS);
    EXPECT_EQ(hub.AddItemToGlobalProhibitRepoByFirstPartSideAndTerm("SBER", 0, ' ', 0, 0, "<ALL>"), MDL_OK);
    EXPECT_EQ(hub.AddItemToGlobalProhibitRepoByFirstPartSideAndTerm("SBER", 0, ' ', 0, 0, "<ALL>"), MDL_ALREADY_EXISTS);
    const std::string saved = Saved(hub);
    EXPECT_TRUE(Holds(saved, "SBER,,30=<ALL>")) << saved;
    EXPECT_TRUE(Holds(saved, "SBER=<ALL>")) << saved;
    // The marks are removed from a reloaded hub and not from the edited one, so this also shows
    // that a mark read from text can be taken away like one set by a call.
    TStorageHub again{saved};
    EXPECT_EQ(Saved(again), saved);
    // Taking the mark away leaves nothing behind it.
    EXPECT_EQ(again.RemoveItemFromGlobalProhibitRepoByFirstPartSideAndTerm("SBER", 0, ' ', 0, 0, "<ALL>"), MDL_OK);
    MDL_Array<char*>* out = nullptr;
    ASSERT_EQ(again.GetItemFromGlobalProhibitRepoByFirstPartSideAndTerm("SBER", 0, ' ', 0, 0, &out), MDL_OK);
    EXPECT_TRUE(Taken(again, out).empty());
}

namespace
{
// One row of the table below. The code member defaults to success, so just the rows that expect a
// refusal have to name one.
struct RepoQuestion
{
    const char* what;
    const char* classCode;
    const char* secCode;
    char side;
    unsigned short term;
    unsigned long flags;
    bool prohibited;
    int32_t code = MDL_OK;
};
} // namespace

TEST(HubProhibitRepo, SoftQuestionByTermAndFlags)
{
    TStorageHub hub{std::string("[Soft_ProhibitREPOByFirstPartSideAndTerm]\n"
                                "SBER,,30=TQBR\n"
                                "GAZP,B=EQBR\n"
                                "<ALL>,S=SMAL\n"
                                "LKOH,S,7=<ALL>\n")};
    // Client C9 belongs to no template in this library, so the answers come from the global soft
    // section.
    const DL::TClientSettingsData context(std::nullopt, 0, "C9", 0);
    // A term entry prohibits terms strictly above its number: with SBER,,30 a term of 31 is
    // prohibited, while 30 and 29 are not. Term 0 counts as above them all. In these rows 0x80 and
    // 0x1000 bring the term lists in, and 0x40 the lists without a term. Refused input reports
    // prohibited along with its error code.
    const RepoQuestion questions[] = {
        {"above the term", "TQBR", "SBER", 'B', 31, 0x80, true},
        {"no term is above every term", "TQBR", "SBER", 'B', 0, 0x80, true},
        {"at the term", "TQBR", "SBER", 'B', 30, 0x80, false},
        {"below the term", "TQBR", "SBER", 'S', 29, 0x80, false},
        {"terms need their flag", "TQBR", "SBER", 'B', 31, 0x40, false},
        {"the other flag of terms", "TQBR", "SBER", 'B', 31, 0x1000, true},
        {"no flag, no question", "EQBR", "GAZP", 'B', 0, 0, false},
        {"classes at any term", "EQBR", "GAZP", 'B', 0, 0x40, true},
        {"the buy list only", "EQBR", "GAZP", 'S', 0, 0x40, false},
        {"every security", "SMAL", "ANY", 'S', 0, 0x40, true},
        {"a term for every class", "XXXX", "LKOH", 'S', 8, 0x80, true},
        {"at that term", "XXXX", "LKOH", 'S', 7, 0x80, false},
        {"a bad side", "TQBR", "SBER", 'X', 0, 0x80, true, MDL_INVALID_ARGUMENT},
        {"a long class", "ABCDEFGHIJKLM", "SBER", 'B', 0, 0x80, true, MDL_CLASS_CODE_TOO_LONG},
        {"a long security", "TQBR", "ABCDEFGHIJKLM", 'B', 0, 0x80, true, MDL_SECURITY_CODE_TOO_LONG},
        {"no class", nullptr, "SBER", 'B', 0, 0x80, true, MDL_INVALID_ARGUMENT},
    };
    for (const RepoQuestion& q : questions)
    {
        // The answer starts as the opposite of what is expected, so a call that returned without
        // writing it would fail the row. This matters most for the refused rows, where the method
        // must still set the answer to true.
        bool out = !q.prohibited;
        EXPECT_EQ(hub.IsSoftProhibitRepoByFirstPartSideAndTerm(&out, context, q.classCode, q.secCode, q.side, q.term, 0,
                                                               0, q.flags, 0),
                  q.code)
            << q.what;
        EXPECT_EQ(out, q.prohibited) << q.what;
    }
    EXPECT_EQ(hub.IsSoftProhibitRepoByFirstPartSideAndTerm(nullptr, context, "TQBR", "SBER", 'B', 0, 0, 0, 0x80, 0),
              MDL_INVALID_ARGUMENT);
}

TEST(HubProhibitRepo, TheClientsSoftMapGoesBeforeTheGlobalOne)
{
    TStorageHub hub{std::string("[Soft_ProhibitREPOByFirstPartSideAndTerm]\n"
                                "SBER=TQBR\n"
                                "[clT1_Restriction_Template]\n"
                                "Clients=C1\n"
                                "Soft_ProhibitREPOByFirstPartSideAndTerm_GAZP=TQBR\n")};
    // C1 is listed in template T1, which has a soft map of its own. C2 is in no template and falls
    // back to the global section.
    const DL::TClientSettingsData own(std::nullopt, 0, "C1", 0);
    const DL::TClientSettingsData other(std::nullopt, 0, "C2", 0);
    bool out = false;
    EXPECT_EQ(hub.IsSoftProhibitRepoByFirstPartSideAndTerm(&out, own, "TQBR", "GAZP", 'B', 0, 0, 0, 0x40, 0), MDL_OK);
    EXPECT_TRUE(out);
    // The client's map stands in for the global one as a whole and is not merged with it. SBER is
    // prohibited globally, yet C1 may trade it because the map of T1 names just GAZP.
    EXPECT_EQ(hub.IsSoftProhibitRepoByFirstPartSideAndTerm(&out, own, "TQBR", "SBER", 'B', 0, 0, 0, 0x40, 0), MDL_OK);
    EXPECT_FALSE(out);
    EXPECT_EQ(hub.IsSoftProhibitRepoByFirstPartSideAndTerm(&out, other, "TQBR", "SBER", 'B', 0, 0, 0, 0x40, 0), MDL_OK);
    EXPECT_TRUE(out);
}

namespace
{
// Nothing is checked here, so a test can build an impossible time such as 12:60 on purpose. The
// other fields stay zero.
std::tm At(int hour, int minute)
{
    std::tm time{};
    time.tm_hour = hour;
    time.tm_min = minute;
    return time;
}

// Each class covers a different shape: hours without leading zeros, an interval that crosses
// midnight, a trade account without a time, both together, and neither of them.
const char kTimes[] = "[RestrictSecurity]\n"
                      "CLS1_TIME_9:5,18:30=SEC1\n"
                      "CLS2_TIME_22:00,06:00=SEC1\n"
                      "CLS3_TRDACC_ACC1=SEC2\n"
                      "CLS4_TIME_10:00,12:00_TRDACC_ACC1=SEC1\n"
                      "CLS5=SEC5\n";

struct TimeQuestion
{
    const char* classCode;
    const char* secCode;
    const char* tradeAccount;
    int hour;
    int minute;
    bool restricted;
};
} // namespace

TEST(HubRestrictSecurity, RestrictedInsideItsIntervalBothEndsIncluded)
{
    TStorageHub hub{std::string(kTimes)};
    // The CLS2 interval runs from 22:00 to 06:00, so 23:15 and 05:59 are inside and 12:00 is
    // outside. Both ends count: 9:05 is restricted for CLS1 and 9:04 is not. A null security or a
    // trade account of 13 letters is answered as restricted and not as unknown.
    const TimeQuestion questions[] = {
        {"CLS2", "SEC1", "ACC9", 23, 15, true}, {"CLS2", "SEC1", "ACC9", 5, 59, true},
        {"CLS2", "SEC1", "ACC9", 6, 0, true},   {"CLS2", "SEC1", "ACC9", 22, 0, true},
        {"CLS2", "SEC1", "ACC9", 12, 0, false}, {"CLS2", "SEC2", "ACC9", 23, 15, false},
        {"CLS1", "SEC1", "ACC9", 9, 4, false},  {"CLS1", "SEC1", "ACC9", 9, 5, true},
        {"CLS3", "SEC2", "ACC1", 3, 0, true},   {"CLS3", "SEC2", "ACC2", 3, 0, false},
        {"CLS4", "SEC1", "ACC1", 11, 0, true},  {"CLS4", "SEC1", "ACC2", 11, 0, false},
        {"NONE", "SEC1", "ACC1", 11, 0, false}, {"CLS1", "SEC1", "ABCDEFGHIJKLM", 12, 0, true},
        {"CLS1", "SEC1", "", 12, 0, true},      {"CLS1", nullptr, "ACC1", 12, 0, true},
    };
    for (const TimeQuestion& q : questions)
    {
        const std::tm time = At(q.hour, q.minute);
        EXPECT_EQ(hub.IsSecurityTimeTrdaccRestricted(q.classCode, q.secCode, q.tradeAccount, &time), q.restricted)
            << (q.classCode ? q.classCode : "null") << " " << (q.secCode ? q.secCode : "null") << " " << q.tradeAccount
            << " " << q.hour << ":" << q.minute;
    }
    // A null time cannot be placed in an interval and is answered as restricted.
    EXPECT_TRUE(hub.IsSecurityTimeTrdaccRestricted("CLS1", "SEC1", "ACC1", nullptr));
    const std::tm bad = At(12, 60);
    // NONE is not in the library, so the restricted answer can come from nothing but the minute of
    // 60. The same question at noon is answered with false, which confirms it.
    EXPECT_TRUE(hub.IsSecurityTimeTrdaccRestrictedForUnitTests("NONE", "SEC1", "ACC1", &bad));
    const std::tm noon = At(12, 0);
    EXPECT_FALSE(hub.IsSecurityTimeTrdaccRestrictedForUnitTests("NONE", "SEC1", "ACC1", &noon));
    // These calls pass no time. Their answers must not depend on the hour at which the test runs,
    // so they use a class that is not listed and one whose entry has no interval.
    EXPECT_FALSE(hub.IsSecurityTimeTrdaccRestricted("NONE", "SEC1", "ACC1"));
    EXPECT_TRUE(hub.IsSecurityTimeTrdaccRestricted("CLS5", "SEC5", "ACC1"));
}

TEST(HubRestrictSecurity, IntervalsOfASecurity)
{
    TStorageHub hub{std::string(kTimes)};
    std::vector<DL::TTimeInterval> out;
    EXPECT_EQ(hub.GetTimeFromRestrictSecurity("CLS4", "SEC1", "ACC1", &out), MDL_OK);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(DL::TimeIntervalToStr(out[0]), "10:00,12:00");
    // The vector is emptied between calls so that each size check counts the result of a single
    // call.
    out.clear();
    EXPECT_EQ(hub.GetTimeFromRestrictSecurity("CLS4", "SEC1", "ACC2", &out), MDL_NOT_FOUND);
    EXPECT_TRUE(out.empty());
    // A null trade account does not filter, so the entry bound to ACC1 is found. ACC2 above was a
    // real account that did not match and got not found.
    EXPECT_EQ(hub.GetTimeFromRestrictSecurity("CLS4", "SEC1", nullptr, &out), MDL_OK);
    ASSERT_EQ(out.size(), 1u);
    out.clear();
    EXPECT_EQ(hub.GetTimeFromRestrictSecurity("CLS3", "SEC2", "", &out), MDL_OK);
    ASSERT_EQ(out.size(), 1u);
    // An entry without a time is handed out as the whole day, so callers always get an interval to
    // work with when the call succeeds.
    EXPECT_EQ(DL::TimeIntervalToStr(out[0]), "00:00,23:59");
    EXPECT_EQ(hub.GetTimeFromRestrictSecurity("NONE", "SEC1", "", &out), MDL_NOT_FOUND);
    EXPECT_EQ(hub.GetTimeFromRestrictSecurity("CLS1", "SEC1", "", nullptr), MDL_INVALID_ARGUMENT);
}

TEST(HubRestrictSecurity, AMarkedSlotIsNeverNarrowedAndEditsReadBack)
{
    TStorageHub hub{std::string(kTimes)};
    // An empty list with a null item pointer is accepted, so a call that has nothing to pass here
    // needs no storage for it.
    MDL_Array<char*> none{0, nullptr};
    CodeList all({"<ALL>"});
    CodeList two({"SEC2"});
    EXPECT_EQ(hub.AddSecurityListToGlobalRestrictSecurity(0, "CLS5", &none, false, 0, 0, 0, 0, &all.list), MDL_OK);
    EXPECT_EQ(hub.AddSecurityListToGlobalRestrictSecurity(0, "CLS5", &none, false, 0, 0, 0, 0, &two.list),
              MDL_ALREADY_EXISTS);
    // Read this method by its results, not by its name: it gives false for the class that has just
    // been marked, and true for a listed security as well as for a class the library does not
    // have.
    EXPECT_FALSE(hub.IsSecurityTimeRestrict("CLS5", "ANY"));
    EXPECT_TRUE(hub.IsSecurityTimeRestrict("CLS1", "SEC1"));
    EXPECT_TRUE(hub.IsSecurityTimeRestrict("NONE", "SEC1"));
    // A refused edit makes no class or interval either.
    CodeList tooLong({"ABCDEFGHIJKLM"});
    // CLS9 does not exist yet and the security code is refused. The class list below must still
    // end at CLS5, which shows that the codes are checked before a class or an interval is
    // created.
    EXPECT_EQ(hub.SetSecurityListToGlobalRestrictSecurity(0, "CLS9", &none, true, 1, 0, 2, 0, &tooLong.list),
              MDL_SECURITY_CODE_TOO_LONG);
    MDL_Array<char*>* classes = nullptr;
    ASSERT_EQ(hub.GetClassListFromGlobalRestrictSecurity(0, &classes), MDL_OK);
    EXPECT_EQ(Taken(hub, classes), (Strings{"CLS1", "CLS2", "CLS3", "CLS4", "CLS5"}));

    const std::string saved = Saved(hub);
    // The interval was read as 9:5 and is written with two digits in each place. The reload that
    // follows therefore starts from the padded form and must write the same bytes.
    EXPECT_TRUE(Holds(saved, "CLS1_TIME_09:05,18:30=SEC1")) << saved;
    EXPECT_TRUE(Holds(saved, "CLS5=<ALL>")) << saved;
    TStorageHub again{saved};
    EXPECT_EQ(Saved(again), saved);
    const std::tm time = At(23, 0);
    EXPECT_TRUE(again.IsSecurityTimeTrdaccRestricted("CLS2", "SEC1", "ACC1", &time));
}

namespace
{
// The first item of a class of the global allowed setting, as
// "settle codes>partners".
std::string AllowedItem(TStorageHub& hub, const char* classCode)
{
    // Both lists come from one call and belong to the caller, and Taken frees each of them while
    // its text is being built.
    MDL_Array<char*>* partners = nullptr;
    MDL_Array<char*>* settles = nullptr;
    EXPECT_EQ(hub.GetItemFromGlobalAllowedPartnersAndSettleCodes(classCode, &partners, &settles), MDL_OK);
    std::string text;
    for (const std::string& code : Taken(hub, settles))
        text += (text.empty() ? "" : ",") + code;
    text += ">";
    // The text already holds the settle codes and the separator here, so it can no longer be
    // tested for being empty. The remembered length tells whether a partner has been added, and
    // the first one gets no comma: X1,X2>P1,P2.
    const std::size_t head = text.size();
    for (const std::string& code : Taken(hub, partners))
        text += (text.size() == head ? "" : ",") + code;
    return text;
}
} // namespace

TEST(HubPartners, ItemsGrowAndShrinkByPartnerAndSettleCode)
{
    TStorageHub hub{std::string()};
    // Without a settle code the item covers all of them. Naming X1 in the next call adds partner
    // P2 but does not narrow the item, which still reads back as <ALL>.
    EXPECT_EQ(hub.AddItemToGlobalAllowedPartnersAndSettleCodes("SPBFUT", "P1", nullptr), MDL_OK);
    EXPECT_EQ(AllowedItem(hub, "SPBFUT"), "<ALL>>P1");
    EXPECT_EQ(hub.AddItemToGlobalAllowedPartnersAndSettleCodes("SPBFUT", "P2", "X1"), MDL_OK);
    EXPECT_EQ(AllowedItem(hub, "SPBFUT"), "<ALL>>P1,P2");

    TStorageHub other{std::string("[AllowedPartnersAndSettleCodes]\nCLS1,X1=P1\n")};
    // The new partner and settle code join the existing item, giving X1,X2>P1,P2, and do not form
    // a pair of their own. Removing P1 with X1 likewise takes one name out of each list and leaves
    // X2>P2.
    EXPECT_EQ(other.AddItemToGlobalAllowedPartnersAndSettleCodes("CLS1", "P2", "X2"), MDL_OK);
    EXPECT_EQ(AllowedItem(other, "CLS1"), "X1,X2>P1,P2");
    EXPECT_EQ(other.RemoveItemFromGlobalAllowedPartnersAndSettleCodes("CLS1", "P1", "X1"), MDL_OK);
    EXPECT_EQ(AllowedItem(other, "CLS1"), "X2>P2");
    const std::string saved = Saved(other);
    EXPECT_TRUE(Holds(saved, "CLS1,X2=P2")) << saved;
    TStorageHub again{saved};
    EXPECT_EQ(AllowedItem(again, "CLS1"), "X2>P2");
    EXPECT_EQ(Saved(again), saved);
}

TEST(HubPartners, AReplacementWithTwoEqualKeysKeepsTheOldSetting)
{
    TStorageHub hub{std::string("[AllowedPartnersAndSettleCodes]\nCLS1,X1=P1\n")};
    // The entries hold plain pointers into these strings, so the vector must keep its elements
    // where they are until the call is over.
    std::vector<std::string> partners{"P1", "P2"};
    std::vector<char*> pointers{partners[0].data(), partners[1].data()};
    MDL_PartnersAndSettleCodesRestrictions entries[2]{};
    for (int i = 0; i < 2; ++i)
    {
        std::snprintf(entries[i].classCode, sizeof entries[i].classCode, "CLS2");
        // Class, side and term are the same in both entries, and together they make the key. The
        // partner lists differ, P1 and P2, but that does not make the keys distinct.
        entries[i].operationSide = MDL_SIDE_ALL;
        entries[i].maxTerm = -1;
        entries[i].lsCP = {1, &pointers[i]};
    }
    const MDL_Array<MDL_PartnersAndSettleCodesRestrictions> list{2, entries};
    const std::string before = Saved(hub);
    EXPECT_EQ(hub.SetSettingsToGlobalAllowedPartnersAndSettleCodes(0, &list), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(Saved(hub), before);
    // The refused list does not mention CLS1, so a replacement that cleared the setting before
    // checking the new entries would have lost this item.
    EXPECT_EQ(AllowedItem(hub, "CLS1"), "X1>P1");
}

TEST(HubPartners, ADealAgainstASideMap)
{
    // The cache is given the address of this object and a reference to the reader. Both are
    // declared before it and are therefore destroyed after it.
    FakeHub services;
    const std::unique_ptr<TIniParser> reader = fromText("[AllowedPartnersAndSettleCodes]\n"
                                                        "CLS1,SC1_TERM_30=CP1\n"
                                                        "CLS2=<ALL>\n"
                                                        "CLS3,SC1_SIDE_S=CP1\n");
    DL::TCacheOfSecurityRestrictions cache(*reader, &services);
    struct Deal
    {
        const char* classCode;
        const char* settle;
        char side;
        int64_t term;
        const char* partner;
        bool ignoreTerm;
        bool reverseTerm;
        bool matches;
    };
    // The CLS1 limit is 30, so a term of 30 matches and 31 does not. Ignoring the term lets 31
    // through, and reversing it swaps the two results. CLS2 holds the mark and accepts any partner
    // and settle code, and CLS3 matches on the sell side alone.
    const Deal deals[] = {
        {"CLS1", "SC1", 'B', 30, "CP1", false, false, true},  {"CLS1", "SC1", 'B', 31, "CP1", false, false, false},
        {"CLS1", "SC2", 'B', 30, "CP1", false, false, false}, {"CLS1", "SC1", 'B', 31, "CP1", true, false, true},
        {"CLS1", "SC1", 'B', 31, "CP1", false, true, true},   {"CLS1", "SC1", 'B', 30, "CP1", false, true, false},
        {"CLS1", "SC1", 'B', 30, "CP2", false, false, false}, {"CLS2", "ANY", 'S', 99, "ANY", false, false, true},
        {"CLS3", "SC1", 'S', 0, "CP1", false, false, true},   {"CLS3", "SC1", 'B', 0, "CP1", false, false, false},
    };
    for (const Deal& deal : deals)
    {
        // The check works on a copy, which it may extend.
        DL::m_fromSideToMaxTerm sides =
            cache.GetGlobalSettings()->m_allowedPartnersAndSettleCodes.m_byClass.at(deal.classCode);
        // The outcome is whether the deal matches an entry of the map, so true means that the
        // settle code, side, term and partner were all found to fit.
        EXPECT_EQ(DL::PartnersAndSettleCodes_CheckRestriction(deal.settle, deal.side, deal.term, deal.partner,
                                                              deal.ignoreTerm, deal.reverseTerm, &sides),
                  deal.matches)
            << deal.classCode << " " << deal.settle << " " << deal.side << " " << deal.term << " " << deal.partner;
    }
}

TEST(HubBoardTables, CheckPriceBoardsRiskLimitingPricesAndRepoTerms)
{
    // The values are untidy on purpose: blanks and a repeated board, a class without boards, a
    // price followed by other text, a bare star and a price that is not a number.
    TStorageHub hub{std::string("[CheckPriceBoard]\n"
                                "TQBR= B1 , B2,B1\n"
                                "EQBR=\n"
                                "[FutRiskLimitingPrice]\n"
                                "SI*=10\n"
                                "SIH5=20 rest\n"
                                "*=5\n"
                                "RI*=abc\n")};
    ASSERT_NE(hub.GetCheckPriceBoard("tqbr"), nullptr);
    // The short form hands out the first board alone, while the extended one gives the full list,
    // trimmed and with the second B1 dropped. A class with an empty value answers null, just as a
    // null class code does.
    EXPECT_STREQ(hub.GetCheckPriceBoard("TQBR"), "B1");
    EXPECT_EQ(hub.GetCheckPriceBoardEx("TQBR"), (std::vector<std::string>{"B1", "B2"}));
    EXPECT_EQ(hub.GetCheckPriceBoard("EQBR"), nullptr);
    EXPECT_EQ(hub.GetCheckPriceBoard(nullptr), nullptr);

    struct Price
    {
        const char* code;
        bool found;
        double price;
    };
    // An exact code wins over a pattern, so SIH5 costs 20 and SIM5 takes 10 from SI*. The pattern
    // also fits SI itself. The bare star is no fallback, since S finds nothing. RI*=abc counts as
    // found with a price of 0, so found does not mean that the value was a valid number.
    const Price prices[] = {{"SIH5", true, 20}, {"SIM5", true, 10}, {"SI", true, 10}, {"SIM5*", true, 10},
                            {"S", false, 0},    {"", false, 0},     {"RIH5", true, 0}};
    for (const Price& p : prices)
    {
        // The price starts at a value that no row expects, so the 0 for RIH5 must have been
        // written by the call. Rows that are not found leave the price unchecked.
        double price = -1;
        EXPECT_EQ(hub.GetFutRiskLimitingPrice(p.code, price), p.found) << p.code;
        if (p.found)
        {
            EXPECT_EQ(price, p.price) << p.code;
        }
    }
    EXPECT_EQ(hub.GetRepoTermForRepoCCP("GCSW"), 14);
    EXPECT_EQ(hub.GetRepoTermForRepoCCP("FKFW"), 35);
    EXPECT_EQ(hub.GetRepoTermForRepoCCP("GCOY"), 365);
    // The codes are matched in their exact case: gcsw gets the same 1 as a code that is not known
    // at all.
    EXPECT_EQ(hub.GetRepoTermForRepoCCP("gcsw"), 1);
    EXPECT_EQ(hub.GetRepoTermForRepoCCP("NONE"), 1);
}

TEST(HubCounterparty, MaximumValueCheckFollowsEdits)
{
    TStorageHub hub{
        std::string("[RestrictMaxValueForSettlementCurrency]\n"
                    "SettlementCurrency_USD_ClassList_TQBR_Side_B=1000\n"
                    "[clT1_Restriction_Template]\n"
                    "Clients=C1\n"
                    "RestrictMaxValueForSettlementCurrency_SettlementCurrency_USD_ClassList_TQBR_Side_B=10\n")};
    const DL::TClientSettingsData other(std::nullopt, 0, "C2", 0);
    const DL::TClientSettingsData own(std::nullopt, 0, "C1", 0);
    double max = 0;
    // True means that the deal is over the limit, and the limit is handed back: 1500 is above
    // 1000, and 500 is not. For C1 the limit of 10 from its template is used instead, so the same
    // 500 is over.
    EXPECT_TRUE(hub.CheckRestrictMaxValueForSettlementCurrencySettings(other, "TQBR", 1500, 'B', "USD", 0, &max));
    EXPECT_EQ(max, 1000);
    EXPECT_FALSE(hub.CheckRestrictMaxValueForSettlementCurrencySettings(other, "TQBR", 500, 'B', "USD", 0, &max));
    EXPECT_FALSE(hub.CheckRestrictMaxValueForSettlementCurrencySettings(other, "TQBR", 1500, 'S', "USD", 0, &max));
    EXPECT_TRUE(hub.CheckRestrictMaxValueForSettlementCurrencySettings(own, "TQBR", 500, 'B', "USD", 0, &max));
    EXPECT_EQ(max, 10);
    // A side that is no side is never cleared.
    EXPECT_TRUE(hub.CheckRestrictMaxValueForSettlementCurrencySettings(other, "TQBR", 1, 'X', "USD", 0, &max));
    // A null limit pointer or a null class answers false even for 1500, unlike the bad side just
    // above, which answers true. Callers cannot take false here as proof that a limit was checked.
    EXPECT_FALSE(hub.CheckRestrictMaxValueForSettlementCurrencySettings(other, "TQBR", 1500, 'B', "USD", 0, nullptr));
    EXPECT_FALSE(hub.CheckRestrictMaxValueForSettlementCurrencySettings(other, nullptr, 1500, 'B', "USD", 0, &max));

    // A replacement is checked at once, without a reload.
    std::vector<std::string> classes{"TQBR"};
    std::vector<char*> pointers{classes[0].data()};
    MDL_RestrictMaxValue record{};
    // The record points at the class strings, and the array below points at the record. Changing
    // the side further down therefore changes what the next call sees without building a new list.
    record.lsClassCodes = {1, pointers.data()};
    record.side = MDL_SIDE_SELL;
    record.maxValue = 100;
    const MDL_Array<MDL_RestrictMaxValue> records{1, &record};
    EXPECT_EQ(hub.SetSCSettingsToGlobalRestrictMaxValueForSettlementCurrency("USD", 0, &records), MDL_OK);
    // The replacement takes the place of all records for the currency. The old buy limit of 1000
    // is gone, so 1500 passes, while a sale of 150 is now over the new limit of 100.
    EXPECT_FALSE(hub.CheckRestrictMaxValueForSettlementCurrencySettings(other, "TQBR", 1500, 'B', "USD", 0, &max));
    EXPECT_TRUE(hub.CheckRestrictMaxValueForSettlementCurrencySettings(other, "TQBR", 150, 'S', "USD", 0, &max));
    record.side = 0;
    EXPECT_EQ(hub.SetSCSettingsToGlobalRestrictMaxValueForSettlementCurrency("USD", 0, &records), MDL_NOT_ALLOWED);
    // The edit with side 0 was refused, and the sell limit from the earlier replacement must still
    // answer.
    EXPECT_TRUE(hub.CheckRestrictMaxValueForSettlementCurrencySettings(other, "TQBR", 150, 'S', "USD", 0, &max));
    EXPECT_EQ(hub.RemoveRestrictMaxValueForSettlementCurrencyFromGlobal(0), MDL_OK);
    EXPECT_FALSE(hub.CheckRestrictMaxValueForSettlementCurrencySettings(other, "TQBR", 150, 'S', "USD", 0, &max));

    ExpectSavedStable(hub);
}

TEST(HubMaxSettleDate, CheckAndRemoveAll)
{
    TStorageHub hub{std::string("[MaxSettleDateByAssetType]\n"
                                "ClassList_CETS_AssetType_SPOT_Side_B=20250301\n")};
    const DL::TClientSettingsData context(std::nullopt, 0, "C9", 0);
    struct Question
    {
        const char* classCode;
        int date;
        MDL_AssetType type;
        DL::ESide side;
        bool restricted;
    };
    // The date is compared as a year, month and day number and the limit itself is restricted:
    // 20250301 is, and 20250228 is not. Another side or class has no limit. A null class, a
    // negative date, an undefined side and an invalid asset type are all answered as restricted.
    const Question questions[] = {
        {"CETS", 20250301, MDL_ASSET_SPOT, DL::esBuy, true},   {"CETS", 20250228, MDL_ASSET_SPOT, DL::esBuy, false},
        {"CETS", 20250401, MDL_ASSET_SPOT, DL::esSell, false}, {"TQBR", 20250401, MDL_ASSET_SPOT, DL::esBuy, false},
        {nullptr, 20250401, MDL_ASSET_SPOT, DL::esBuy, true},  {"CETS", -1, MDL_ASSET_SPOT, DL::esBuy, true},
        {"CETS", 1, MDL_ASSET_SPOT, DL::esUndefined, true},    {"CETS", 1, MDL_ASSET_INVALID, DL::esBuy, true},
    };
    for (const Question& q : questions)
    {
        int date = q.date;
        MDL_AssetType type = q.type;
        DL::ESide side = q.side;
        EXPECT_EQ(hub.CheckRestrictMaxSettleDateByAssetTypeSettings(context, q.classCode, date, type, side),
                  q.restricted)
            << (q.classCode ? q.classCode : "null") << " " << q.date;
    }
    EXPECT_EQ(hub.RemoveAllMaxSettleDateByAssetTypeFromGlobal(), MDL_OK);
    int date = 20250301;
    MDL_AssetType type = MDL_ASSET_SPOT;
    DL::ESide side = DL::esBuy;
    EXPECT_FALSE(hub.CheckRestrictMaxSettleDateByAssetTypeSettings(context, "CETS", date, type, side));
    // The search uses the start of the name, so it finds a leftover header as well as a leftover
    // key.
    EXPECT_EQ(Saved(hub).find("MaxSettleDate"), std::string::npos);
}

TEST(HubProhibitRepo, SoftEntryOfASecurityByPartAndTerm)
{
    TStorageHub hub{std::string("[Soft_ProhibitREPOByFirstPartSideAndTerm]\n"
                                "SBER=TQBR,EQBR\n"
                                "SBER,B=<ALL>\n"
                                "SBER,S,7=<ALL>\n"
                                "SBER,S,30=SMAL\n"
                                "[clT1_Restriction_Template]\n"
                                "Clients=C1\n"
                                "Soft_ProhibitREPOByFirstPartSideAndTerm_GAZP=TQBR\n")};
    const DL::TClientSettingsData other(std::nullopt, 0, "C2", 0);
    const DL::TClientSettingsData own(std::nullopt, 0, "C1", 0);
    // The flag starts at 7, which is neither of the values the method writes, so a 0 or 1
    // afterwards must come from the call.
    int all = 7;
    // The set is handed out as a pointer to const and is not given to FreeMemory, unlike the
    // arrays of the other getters.
    const std::set<std::string>* classes = nullptr;
    ASSERT_EQ(hub.GetItemFromSoftProhibitRepoByFirstPartSideAndTerm(&all, &classes, other, "SBER", 0, ' ', 0, 0),
              MDL_OK);
    EXPECT_EQ(all, 0);
    ASSERT_NE(classes, nullptr);
    EXPECT_EQ(*classes, (std::set<std::string>{"EQBR", "TQBR"}));
    ASSERT_EQ(hub.GetItemFromSoftProhibitRepoByFirstPartSideAndTerm(&all, &classes, other, "SBER", 1, 'B', 0, 0),
              MDL_OK);
    EXPECT_EQ(all, 1);
    // A marked list without a term gives a set that is present but empty.
    EXPECT_TRUE(classes->empty());
    // A term: listed for every class, or the classes of exactly that term.
    ASSERT_EQ(hub.GetItemFromSoftProhibitRepoByFirstPartSideAndTerm(&all, &classes, other, "SBER", 1, 'S', 1, 7),
              MDL_OK);
    // For a marked term the set pointer is null, where a marked list without a term gave an empty
    // set. Callers must look at the flag before they use the pointer.
    EXPECT_EQ(all, 1);
    EXPECT_EQ(classes, nullptr);
    ASSERT_EQ(hub.GetItemFromSoftProhibitRepoByFirstPartSideAndTerm(&all, &classes, other, "SBER", 1, 'S', 1, 30),
              MDL_OK);
    EXPECT_EQ(all, 0);
    ASSERT_NE(classes, nullptr);
    EXPECT_EQ(*classes, (std::set<std::string>{"SMAL"}));
    // The term has to match exactly here. IsSoftProhibitRepoByFirstPartSideAndTerm treats 8 as
    // above an entry for 7, but this getter finds no entry for 8.
    EXPECT_EQ(hub.GetItemFromSoftProhibitRepoByFirstPartSideAndTerm(&all, &classes, other, "SBER", 1, 'S', 1, 8),
              MDL_NOT_FOUND);
    EXPECT_EQ(all, 0);
    EXPECT_EQ(classes, nullptr);
    // The client's own soft map, when it has one, stands for the global.
    EXPECT_EQ(hub.GetItemFromSoftProhibitRepoByFirstPartSideAndTerm(&all, &classes, own, "SBER", 0, ' ', 0, 0),
              MDL_NOT_FOUND);
    EXPECT_EQ(hub.GetItemFromSoftProhibitRepoByFirstPartSideAndTerm(&all, &classes, own, "GAZP", 0, ' ', 0, 0), MDL_OK);
    EXPECT_EQ(hub.GetItemFromSoftProhibitRepoByFirstPartSideAndTerm(&all, &classes, other, "GAZP", 0, ' ', 0, 0),
              MDL_NOT_FOUND);
    struct Refused
    {
        const char* secCode;
        int isSideExist;
        char side;
        int isRepoTermExist;
        int repoTerm;
        int32_t code;
    };
    // The flags accept 0 and 1 alone, the side letter has to be upper case, and a term must not be
    // negative once its flag is set.
    const Refused refused[] = {
        {nullptr, 0, ' ', 0, 0, MDL_INVALID_ARGUMENT},
        {"", 0, ' ', 0, 0, MDL_INVALID_ARGUMENT},
        {"SBER", 2, 'B', 0, 0, MDL_INVALID_ARGUMENT},
        {"SBER", 1, 'b', 0, 0, MDL_INVALID_ARGUMENT},
        {"SBER", 0, ' ', 2, 0, MDL_INVALID_ARGUMENT},
        {"SBER", 0, ' ', 1, -1, MDL_INVALID_ARGUMENT},
        {"ABCDEFGHIJKLM", 0, ' ', 0, 0, MDL_SECURITY_CODE_TOO_LONG},
    };
    for (const Refused& r : refused)
    {
        // The flag is set back before each row, so every refusal has to clear it again by itself.
        all = 7;
        EXPECT_EQ(hub.GetItemFromSoftProhibitRepoByFirstPartSideAndTerm(&all, &classes, other, r.secCode, r.isSideExist,
                                                                        r.side, r.isRepoTermExist, r.repoTerm),
                  r.code);
        EXPECT_EQ(all, 0);
    }
    EXPECT_EQ(hub.GetItemFromSoftProhibitRepoByFirstPartSideAndTerm(nullptr, &classes, other, "SBER", 0, ' ', 0, 0),
              MDL_INVALID_ARGUMENT);
    EXPECT_EQ(hub.GetItemFromSoftProhibitRepoByFirstPartSideAndTerm(&all, nullptr, other, "SBER", 0, ' ', 0, 0),
              MDL_INVALID_ARGUMENT);
    // This library has just the hard section. The soft getter does not fall back to it, although
    // SBER is listed there.
    TStorageHub none{std::string("[ProhibitREPOByFirstPartSideAndTerm]\nSBER=TQBR\n")};
    EXPECT_EQ(none.GetItemFromSoftProhibitRepoByFirstPartSideAndTerm(&all, &classes, other, "SBER", 0, ' ', 0, 0),
              MDL_NOT_FOUND);
}

namespace
{
// The class tqob is in lower case to show whether its spelling is kept, and the RestrictOpen line
// is there to show that it does not end up among the restricted securities.
const char kClientLines[] = "[clABC]\n"
                            "TQBR_RESTSECURITY=SBER\n"
                            "tqob_RESTSECURITY=OFZ1\n"
                            "EQBR_RestrictOpen=SBER\n"
                            "[clT1_Client_Template]\n"
                            "Clients=C1\n";

// Reads the parsed record through the cache, not the section text, so a test that uses it sees
// whether an edit of the lines has reached the record. A client without a record gives an empty
// map, and a mark on a list is not carried over.
std::map<std::string, std::set<std::string>> RestrictedOf(const TStorageHub& hub, const char* client)
{
    std::map<std::string, std::set<std::string>> lists;
    const DL::TClientSecurityRestrictions* record = hub.SecurityRestrictionsCache().GetClientSettings(client);
    if (record != nullptr)
        for (const auto& [classCode, list] : record->m_restrictedSecurities)
            lists[classCode] = list.rows;
    return lists;
}
} // namespace

TEST(HubClientRestrictedSecurities, EditsOfTheLinesReachTheParsedRestrictions)
{
    TStorageHub hub{std::string(kClientLines)};
    using Lists = std::map<std::string, std::set<std::string>>;
    EXPECT_EQ(RestrictedOf(hub, "ABC"), (Lists{{"TQBR", {"SBER"}}, {"tqob", {"OFZ1"}}}));
    EXPECT_EQ(hub.AddInstrForClassToClientSettingsRestrictedSecurity(0, "ABC", "TQBR", "LKOH"), MDL_OK);
    EXPECT_EQ(RestrictedOf(hub, "ABC"), (Lists{{"TQBR", {"LKOH", "SBER"}}, {"tqob", {"OFZ1"}}}));
    EXPECT_EQ(hub.RemoveInstrForClassFromClientSettingsRestrictedSecurity(0, "ABC", "tqob", "OFZ1"), MDL_OK);
    // Removing the last security takes the class out of the record too, so no empty tqob list
    // stays behind.
    EXPECT_EQ(RestrictedOf(hub, "ABC"), (Lists{{"TQBR", {"LKOH", "SBER"}}}));
    CodeList securities({"GAZP"});
    EXPECT_EQ(hub.SetInstrListForClassToClientSettingsRestrictedSecurity(0, "ABC", "SPBX", &securities.list), MDL_OK);
    // Setting the list for a class that had none adds it and leaves the other classes alone.
    EXPECT_EQ(RestrictedOf(hub, "ABC"), (Lists{{"SPBX", {"GAZP"}}, {"TQBR", {"LKOH", "SBER"}}}));
    // A refused edit leaves the lines and the parsed record as they were.
    EXPECT_EQ(hub.AddInstrForClassToClientSettingsRestrictedSecurity(0, "ABC", "TQBR", "SBER"), MDL_ALREADY_EXISTS);
    EXPECT_EQ(RestrictedOf(hub, "ABC"), (Lists{{"SPBX", {"GAZP"}}, {"TQBR", {"LKOH", "SBER"}}}));

    // What was edited reads back the same from the saved library.
    const std::string saved = Saved(hub);
    TStorageHub reloaded{saved};
    EXPECT_EQ(RestrictedOf(reloaded, "ABC"), RestrictedOf(hub, "ABC"));
    EXPECT_EQ(Saved(reloaded), saved);
}

TEST(HubRestrictOpenSecurity, EditsReadBackAndSurviveReload)
{
    TStorageHub hub{std::string(kClientLines)};
    // The place of the mark matters in this test. The client's list begins with it and reads back
    // as the mark alone, while the lists for the template and the global section have it second
    // and keep SBER beside it.
    CodeList all({"<ALL>", "SBER"});
    EXPECT_EQ(hub.SetInstrumentListForClassToRestrictOpenSecurityClientSettings("ABC", "tqbr", &all.list), MDL_OK);
    CodeList both({"SBER", "<ALL>"});
    EXPECT_EQ(hub.SetInstrumentListForClassToRestrictOpenSecurityClientTemplate("T1", "TQOB", &both.list), MDL_OK);
    EXPECT_EQ(hub.SetInstrumentListForClassToRestrictOpenSecurityGlobal("spbx", &both.list), MDL_OK);
    // Run on the edited hub and again on the reloaded one, so both must give the same answers.
    // Classes are asked for in another case than they were set in. A failed ASSERT leaves just
    // this lambda, and the test goes on after it.
    const auto check = [](TStorageHub& h)
    {
        MDL_Array<char*>* out = nullptr;
        ASSERT_EQ(h.GetInstrumentListForClassFromRestrictOpenSecurityClientSettings("ABC", "TQBR", &out), MDL_OK);
        EXPECT_EQ(Taken(h, out), Strings{"<ALL>"});
        ASSERT_EQ(h.GetClassListFromRestrictOpenSecurityClientSettings("ABC", &out), MDL_OK);
        // EQBR comes from the library line written as RestrictOpen, so the suffix is recognised in
        // mixed case.
        EXPECT_EQ(Taken(h, out), (Strings{"EQBR", "TQBR"}));
        ASSERT_EQ(h.GetInstrumentListForClassFromRestrictOpenSecurityClientTemplate("T1", "tqob", &out), MDL_OK);
        EXPECT_EQ(Taken(h, out), (Strings{"<ALL>", "SBER"}));
        ASSERT_EQ(h.GetInstrumentListForClassFromRestrictOpenSecurityGlobal("SPBX", &out), MDL_OK);
        EXPECT_EQ(Taken(h, out), (Strings{"<ALL>", "SBER"}));
    };
    check(hub);
    const DL::TClientSecurityRestrictions* record = hub.SecurityRestrictionsCache().GetClientSettings("ABC");
    ASSERT_NE(record, nullptr);
    // The getters above could be answered from the section lines, so the parsed record is checked
    // as well.
    EXPECT_TRUE(record->m_restrictOpenSecurities.GetElem("TQBR").isAll);
    const std::string saved = Saved(hub);
    EXPECT_TRUE(Holds(saved, "TQBR_RESTRICTOPEN=<ALL>")) << saved;
    EXPECT_TRUE(Holds(saved, "TQOB_RESTRICTOPEN=<ALL>,SBER")) << saved;
    EXPECT_TRUE(Holds(saved, "SPBX=<ALL>,SBER")) << saved;
    TStorageHub reloaded{saved};
    check(reloaded);
    EXPECT_EQ(Saved(reloaded), saved);
    // Emptying every class leaves no line behind.
    EXPECT_EQ(reloaded.RemoveClassFromRestrictOpenSecurityGlobal("Spbx"), MDL_OK);
    // The first call removed the class under another spelling, so the second finds nothing.
    EXPECT_EQ(reloaded.RemoveClassFromRestrictOpenSecurityGlobal("SPBX"), MDL_NOT_FOUND);
    EXPECT_EQ(Saved(reloaded).find("SPBX"), std::string::npos);
}

TEST(HubRestrictOpenSecurity, RendererWritesTheSuffixOutsideTheGlobalSection)
{
    TStorageHub hub{std::string("[RestrictOpenSecurity]\nTQBR=<ALL>\nEQBR=SBER,GAZP\n")};
    // The same global record is passed for each section type below, so the difference in the
    // output comes from the type argument and not from the data.
    const DL::TClientSecurityRestrictions* global = hub.SecurityRestrictionsCache().GetGlobalSettings();
    std::string text = "stale";
    hub.SettingToStrSectionRestrictOpenSecurity(&text, TIniParser::estGlobal, nullptr, global, false);
    EXPECT_EQ(text, "EQBR=GAZP,SBER\nTQBR=<ALL>\n");
    hub.SettingToStrSectionRestrictOpenSecurity(&text, TIniParser::estClient, nullptr, global, false);
    EXPECT_EQ(text, "EQBR_RESTRICTOPEN=GAZP,SBER\nTQBR_RESTRICTOPEN=<ALL>\n");
    // Without a record the renderer still clears the text, so the lines of the call before are not
    // taken for its result.
    hub.SettingToStrSectionRestrictOpenSecurity(&text, TIniParser::estClient, nullptr, nullptr, false);
    EXPECT_EQ(text, "");
}

// The engine asks about the securities of the collateral list as it stands
// after the edits, not as the library was read; a key too long for the list
// keeps its answer through every edit, a save and a reload.
TEST(HubCollateralShare, EditsReachTheEngineAndSurviveAReload)
{
    // The second key has 13 letters, too many for the list that the getter hands out, and it is
    // the reason why the section stays in use in the checks below.
    TStorageHub hub{std::string("[RestrictSecuritiesPropotionInCollateral]\nSBER=1\nABCDEFGHIJKLM=\n")};
    ASSERT_EQ(hub.AddSecurityToGlobalRestrictSecuritiesProportionInCollateral("GAZP"), MDL_OK);
    ASSERT_EQ(hub.RemoveSecurityFromGlobalRestrictSecuritiesProportionInCollateral("SBER"), MDL_OK);
    // Compares two views of one setting: the list handed to callers and the yes or no answer per
    // security. Codes from the fixed trio that are not listed must be answered with false, which
    // catches a removal that reached just one of the views.
    const auto check = [](TStorageHub& h, const Strings& listed)
    {
        MDL_Array<char*>* out = nullptr;
        ASSERT_EQ(h.GetGlobalRestrictSecuritiesProportionInCollateral(&out), MDL_OK);
        EXPECT_EQ(Taken(h, out), listed);
        for (const std::string& code : listed)
            EXPECT_TRUE(h.IsRestrictSecuritiesPropotionInCollateral(code)) << code;
        for (const char* gone : {"SBER", "GAZP", "LKOH"})
        {
            if (std::find(listed.begin(), listed.end(), gone) == listed.end())
            {
                EXPECT_FALSE(h.IsRestrictSecuritiesPropotionInCollateral(gone)) << gone;
            }
        }
        EXPECT_TRUE(h.IsRestrictSecuritiesPropotionInCollateral("ABCDEFGHIJKLM"));
        // This holds even for an empty list, because the long key alone keeps the restriction in
        // use.
        EXPECT_TRUE(h.IsRestrictSecuritiesPropotionInCollateralUsed());
    };
    check(hub, {"GAZP"});
    std::string saved = Saved(hub);
    TStorageHub reloaded{saved};
    check(reloaded, {"GAZP"});
    EXPECT_EQ(Saved(reloaded), saved);

    CodeList replaced({"LKOH", "SBER"});
    ASSERT_EQ(reloaded.SetGlobalRestrictSecuritiesProportionInCollateral(&replaced.list), MDL_OK);
    check(reloaded, {"LKOH", "SBER"});
    saved = Saved(reloaded);
    TStorageHub again{saved};
    check(again, {"LKOH", "SBER"});
    EXPECT_EQ(Saved(again), saved);

    // Emptied, the list leaves the engine only the key it cannot hold.
    CodeList none({});
    ASSERT_EQ(again.SetGlobalRestrictSecuritiesProportionInCollateral(&none.list), MDL_OK);
    check(again, {});
    // The same emptying without a long key: nothing is left, so the restriction is no longer in
    // use and the section goes from the saved text.
    TStorageHub plain{std::string("[RestrictSecuritiesPropotionInCollateral]\nSBER=\n")};
    ASSERT_EQ(plain.RemoveSecurityFromGlobalRestrictSecuritiesProportionInCollateral("SBER"), MDL_OK);
    EXPECT_FALSE(plain.IsRestrictSecuritiesPropotionInCollateralUsed());
    EXPECT_EQ(Saved(plain).find("RestrictSecuritiesPropotionInCollateral"), std::string::npos) << Saved(plain);
    // Adding a security after the section has gone must bring the restriction back into use in the
    // same hub, without a reload.
    ASSERT_EQ(plain.AddSecurityToGlobalRestrictSecuritiesProportionInCollateral("SBER"), MDL_OK);
    EXPECT_TRUE(plain.IsRestrictSecuritiesPropotionInCollateralUsed());
}
