// One part of the tables of the list families (test_list_commands.cpp).
#include "list_families.h"

namespace list_families
{

// Security restrictions and repo prohibitions by side and term.
const Family& RestrictionFamily()
{
    // The table is filled inside a lambda that is called at once, because many requests need
    // statements to set their fields, and the result is then const. The steps share stored state
    // from top to bottom: a getter expects what the setters above it wrote, so steps cannot be
    // reordered freely.
    static const Family family = []
    {
        // Steps are appended one by one as command name, request, expected code, expected text and
        // expected reply. Setters that should succeed give a text and no reply, getters that
        // should succeed put nullptr in the text slot and give a reply, and failing steps stop
        // after the code.
        Family f{"security restrictions", kBase, {}};
        // Fills the fields that the add, set, get and remove requests of the first setting have in
        // common. The parameter is auto& because those are separate types that merely share field
        // names. It does not touch the period fields or the list of securities, so each step sets
        // those itself.
        auto period = [](auto& r)
        {
            r.firmCode = "F1";
            r.classCode = "TQBR";
            r.lsTradeAccounts = {"ACC1"};
        };
        // The expected text carries the count 1 and the class, but not the code of the security. A
        // wrong security would thus not show in this text.
        f.steps.push_back({"AddSecurityListToGlobalRestrictSecurity",
                           Req<TDL_AddSecurityListToGlobalRestrictSecurity>(
                               [&](auto& r)
                               {
                                   period(r);
                                   r.lsSecurityCodes = {"SBER"};
                               }),
                           0, "AddSecurityListToGlobalRestrictSecurity,\"main\",,1,\"TQBR\","});
        // The set step names both securities again, including the one added above, and the getter
        // below expects exactly these two, each once.
        f.steps.push_back({"SetSecurityListToGlobalRestrictSecurity",
                           Req<TDL_SetSecurityListToGlobalRestrictSecurity>(
                               [&](auto& r)
                               {
                                   period(r);
                                   // Hour 25 and minute 70 are outside the clock, yet code 0 is
                                   // expected. isPeriodExists is not set here, so the times must
                                   // be ignored instead of checked.
                                   r.fromTimeHours = 25;
                                   r.tillTimeMinutes = 70;
                                   // The codes are deliberately out of alphabetical order, so that
                                   // the getter below can show that the list comes back sorted.
                                   r.lsSecurityCodes = {"SBER", "GAZP"};
                               }),
                           0, "SetSecurityListToGlobalRestrictSecurity,\"main\",\"TQBR\",1,,"});
        // The same command with the period switched on must fail. It also carries a shorter list,
        // so that a partial write would be noticed by the getter that follows.
        f.steps.push_back({"SetSecurityListToGlobalRestrictSecurity",
                           Req<TDL_SetSecurityListToGlobalRestrictSecurity>(
                               [&](auto& r)
                               {
                                   period(r);
                                   // This flag is what turns the check of the times on: hour 25
                                   // passed in the step above without it and must give 1003 with
                                   // it.
                                   r.isPeriodExists = true;
                                   r.fromTimeHours = 25;
                                   r.lsSecurityCodes = {"SBER"};
                               }),
                           1003});
        // Expects both securities in sorted order. If the rejected step had replaced the stored
        // list, just one would come back here.
        f.steps.push_back({"GetSecurityListFromGlobalRestrictSecurity",
                           Req<TDL_GetSecurityListFromGlobalRestrictSecurity>([&](auto& r) { period(r); }), 0, nullptr,
                           Req<TDL_GetSecurityListFromGlobalRestrictSecurity>(
                               [&](auto& r)
                               {
                                   period(r);
                                   r.lsSecurityCodes = {"GAZP", "SBER"};
                               })});
        // The classes are not written by a command of their own. TQBR is listed because the steps
        // above stored securities under it.
        f.steps.push_back({"GetClassListFromGlobalRestrictSecurity",
                           P(TDL_GetClassListFromGlobalRestrictSecurity{.firmCode = "F1"}), 0, nullptr,
                           P(TDL_GetClassListFromGlobalRestrictSecurity{.firmCode = "F1", .lsClassCodes = {"TQBR"}})});
        // Takes out one of the two stored securities. The request repeats the class and the trade
        // account through period, and the expected text again names the class and not the
        // security.
        f.steps.push_back({"RemoveSecurityListFromGlobalRestrictSecurity",
                           Req<TDL_RemoveSecurityListFromGlobalRestrictSecurity>(
                               [&](auto& r)
                               {
                                   period(r);
                                   r.lsSecurityCodes = {"GAZP"};
                               }),
                           0, "RemoveSecurityListFromGlobalRestrictSecurity,\"main\",\"TQBR\",1,,"});
        // Nearly the same removal as above, now aimed at the other settings scope, where this
        // table has not stored such a list. The expected code is 1019, not a success with nothing
        // done.
        f.steps.push_back({"RemoveSecurityListFromGlobalRestrictSecurity",
                           Req<TDL_RemoveSecurityListFromGlobalRestrictSecurity>(
                               [&](auto& r)
                               {
                                   period(r);
                                   // Scope 1 is the one that later texts print as "additional",
                                   // while requests that leave the field out print "main".
                                   r.settingsScope = 1;
                                   r.lsSecurityCodes = {"GAZP"};
                               }),
                           1019});

        // Here the restriction is keyed by the security and its side, and the classes are the
        // stored values. The text shows the count 2 and keeps the order of the request, TQBR
        // before SMAL.
        f.steps.push_back(
            {"SetClassListToGlobalSecurityRestricted",
             P(TDL_SetClassListToGlobalSecurityRestricted{.firmCode = "F1",
                                                          .settingsScope = 1,
                                                          .secCode = "SBER",
                                                          .isSideExist = 1,
                                                          .side = 'S',
                                                          .lsClassCodes = {"TQBR", "SMAL"}}),
             0, "SetClassListToGlobalSecurityRestricted,\"additional\",(\"SBER\",\"S\"),2,(\"TQBR\",\"SMAL\"),"});
        // The request has to repeat scope, security, flag and side to reach the entry written
        // above. The classes come back sorted, SMAL before TQBR, unlike in the text.
        f.steps.push_back({"GetClassListFromGlobalSecurityRestricted",
                           P(TDL_GetClassListFromGlobalSecurityRestricted{
                               .firmCode = "F1", .settingsScope = 1, .secCode = "SBER", .isSideExist = 1, .side = 'S'}),
                           0, nullptr,
                           P(TDL_GetClassListFromGlobalSecurityRestricted{.firmCode = "F1",
                                                                          .settingsScope = 1,
                                                                          .secCode = "SBER",
                                                                          .isSideExist = 1,
                                                                          .side = 'S',
                                                                          .lsClassCodes = {"SMAL", "TQBR"}})});
        // The side is filled in but isSideExist is not set. The text still prints the B from the
        // request, so the text alone does not tell whether a side was in force. The two adjacent
        // literals are joined by the compiler into one "<ALL>".
        f.steps.push_back(
            {"SetClassListToRestrictionTemplateSecurityRestricted",
             P(TDL_SetClassListToRestrictionTemplateSecurityRestricted{
                 .firmCode = "F1", .templateCode = "R1", .secCode = "GAZP", .side = 'B', .lsClassCodes = {"<ALL>"}}),
             0,
             "SetClassListToRestrictionTemplateSecurityRestricted,\"main\",(\"R1\",\"GAZP\",\"B\"),1,(\"<"
             "ALL>\"),"});
        // No side is given here and the entry is still found, which shows that the B of the setter
        // did not become part of the key. The value "<ALL>" comes back as it was stored and is not
        // expanded into a list of classes.
        f.steps.push_back({"GetClassListFromRestrictionTemplateSecurityRestricted",
                           P(TDL_GetClassListFromRestrictionTemplateSecurityRestricted{
                               .firmCode = "F1", .templateCode = "R1", .secCode = "GAZP"}),
                           0, nullptr,
                           P(TDL_GetClassListFromRestrictionTemplateSecurityRestricted{
                               .firmCode = "F1", .templateCode = "R1", .secCode = "GAZP", .lsClassCodes = {"<ALL>"}})});
        // No side character: the NUL stays in the line.
        f.steps.push_back(
            {"SetItemToGlobalSecurityRestricted",
             P(TDL_SetItemToGlobalSecurityRestricted{.firmCode = "F1", .secCode = "LKOH", .lsClassCodes = {"TQBR"}}), 0,
             std::string("SetItemToGlobalSecurityRestricted,\"main\",(\"LKOH\",\"") + '\0' + "\"),1,(\"TQBR\"),"});
        // Reads back the entry stored without a side, by leaving out the flag and the character in
        // the same way as the setter did.
        f.steps.push_back({"GetItemFromGlobalSecurityRestricted",
                           P(TDL_GetItemFromGlobalSecurityRestricted{.firmCode = "F1", .secCode = "LKOH"}), 0, nullptr,
                           P(TDL_GetItemFromGlobalSecurityRestricted{
                               .firmCode = "F1", .secCode = "LKOH", .lsClassCodes = {"TQBR"}})});
        // With the flag set, the side B belongs to the key, and the getter further down has to
        // pass both fields again.
        f.steps.push_back(
            {"SetItemToRestrictionTemplateSecurityRestricted",
             P(TDL_SetItemToRestrictionTemplateSecurityRestricted{.firmCode = "F1",
                                                                  .templateCode = "R1",
                                                                  .secCode = "LKOH",
                                                                  .isSideExist = 1,
                                                                  .side = 'B',
                                                                  .lsClassCodes = {"EQBR"}}),
             0, "SetItemToRestrictionTemplateSecurityRestricted,\"main\",(\"R1\",\"LKOH\",\"B\"),1,(\"EQBR\"),"});
        // The same key with no classes must give 1003. An empty list is an error for this command
        // and not a way to delete the entry.
        f.steps.push_back(
            {"SetItemToRestrictionTemplateSecurityRestricted",
             P(TDL_SetItemToRestrictionTemplateSecurityRestricted{
                 .firmCode = "F1", .templateCode = "R1", .secCode = "LKOH", .isSideExist = 1, .side = 'B'}),
             1003});
        // EQBR must still be there, so the rejected empty list has not overwritten or removed the
        // entry.
        f.steps.push_back(
            {"GetItemFromRestrictionTemplateSecurityRestricted",
             P(TDL_GetItemFromRestrictionTemplateSecurityRestricted{
                 .firmCode = "F1", .templateCode = "R1", .secCode = "LKOH", .isSideExist = 1, .side = 'B'}),
             0, nullptr,
             P(TDL_GetItemFromRestrictionTemplateSecurityRestricted{.firmCode = "F1",
                                                                    .templateCode = "R1",
                                                                    .secCode = "LKOH",
                                                                    .isSideExist = 1,
                                                                    .side = 'B',
                                                                    .lsClassCodes = {"EQBR"}})});

        // Entries of allowed securities are keyed by template and security alone, so the text has
        // two parts in the brackets where the restricted entries have three.
        f.steps.push_back({"SetItemToRestrictionTemplateSecurityAllowed",
                           P(TDL_SetItemToRestrictionTemplateSecurityAllowed{
                               .firmCode = "F1", .templateCode = "R1", .secCode = "SBER", .lsClassCodes = {"TQBR"}}),
                           0, "SetItemToRestrictionTemplateSecurityAllowed,\"main\",(\"R1\",\"SBER\"),1,(\"TQBR\"),"});
        // The getter needs just the template and the security, and expects the one class written
        // by the step above.
        f.steps.push_back({"GetItemFromRestrictionTemplateSecurityAllowed",
                           P(TDL_GetItemFromRestrictionTemplateSecurityAllowed{
                               .firmCode = "F1", .templateCode = "R1", .secCode = "SBER"}),
                           0, nullptr,
                           P(TDL_GetItemFromRestrictionTemplateSecurityAllowed{
                               .firmCode = "F1", .templateCode = "R1", .secCode = "SBER", .lsClassCodes = {"TQBR"}})});
        // Lists the securities that have an allowed entry under R1. The other securities that were
        // given restricted entries under the same template must not appear, so the two kinds of
        // entry are kept apart.
        f.steps.push_back(
            {"GetInstrumentListFromSecurityAllowedRestrictionTemplate",
             P(TDL_GetInstrumentListFromSecurityAllowedRestrictionTemplate{.firmCode = "F1", .templateCode = "R1"}), 0,
             nullptr,
             P(TDL_GetInstrumentListFromSecurityAllowedRestrictionTemplate{
                 .firmCode = "F1", .templateCode = "R1", .lsInstruments = {"SBER"}})});
        // The same query for firm F2 must give 11, even though the template code R1 is one that
        // the firm F1 query accepts.
        f.steps.push_back(
            {"GetInstrumentListFromSecurityAllowedRestrictionTemplate",
             P(TDL_GetInstrumentListFromSecurityAllowedRestrictionTemplate{.firmCode = "F2", .templateCode = "R1"}),
             11});
        // The text of this removal holds the firm and the template but no instrument, and the
        // place after the brackets stays empty. The step has to come after the two getters above,
        // which need the entry it deletes.
        f.steps.push_back({"RemoveInstrumentListFromSecurityAllowedRestrictionTemplate",
                           P(TDL_RemoveInstrumentListFromSecurityAllowedRestrictionTemplate{
                               .firmCode = "F1", .templateCode = "R1", .lsInstruments = {"SBER"}}),
                           0,
                           "RemoveInstrumentListFromSecurityAllowedRestrictionTemplate,\"main\",(\"F1\",\"R1\",),,"});
        // An exact repeat of the removal above. The entry is gone by now, so 1004 is expected; the
        // pair shows both that the first removal took effect and that a second one is reported.
        f.steps.push_back({"RemoveInstrumentListFromSecurityAllowedRestrictionTemplate",
                           P(TDL_RemoveInstrumentListFromSecurityAllowedRestrictionTemplate{
                               .firmCode = "F1", .templateCode = "R1", .lsInstruments = {"SBER"}}),
                           1004});

        // The helper appends its steps to the table at this point. The three request types are a
        // setter, a getter of classes and a getter of instruments for a class; the strings name
        // the place and the code of its owner.
        AddRestrictedSteps<TDL_SetInstrListForClassToClientTemplateRestrictedSecurity,
                           TDL_GetListOfClassesFromClientTemplateRestrictedSecurity,
                           TDL_GetListOfInstrumentsForClassFromClientTemplateRestrictedSecurity>(
            f.steps, "ClientTemplate", "T1");
        // The same steps for client settings, with C1 as the owner. The types have to be given in
        // the same order as above: setter, classes, instruments.
        AddRestrictedSteps<TDL_SetInstrListForClassToClientSettingsRestrictedSecurity,
                           TDL_GetListOfClassesFromClientSettingsRestrictedSecurity,
                           TDL_GetListOfInstrumentsForClassFromClientSettingsRestrictedSecurity>(
            f.steps, "ClientSettings", "C1");
        // The key now has a side and a repo term, each with its own flag. With both flags set the
        // text prints B and 7, the term as a quoted number.
        f.steps.push_back(
            {"SetItemToGlobalProhibitRepoByFirstPartSideAndTerm",
             P(TDL_SetItemToGlobalProhibitRepoByFirstPartSideAndTerm{.firmCode = "F1",
                                                                     .secCode = "SBER",
                                                                     .isSideExist = 1,
                                                                     .side = 'B',
                                                                     .isRepoTermExist = 1,
                                                                     .repoTerm = 7,
                                                                     .lsClassCodes = {"TQBR"}}),
             0, "SetItemToGlobalProhibitRepoByFirstPartSideAndTerm,\"main\",(\"SBER\",\"B\",\"7\"),1,(\"TQBR\"),"});
        // Both flags and both values are repeated, since side and term are each part of the key of
        // the stored entry.
        f.steps.push_back({"GetItemFromGlobalProhibitRepoByFirstPartSideAndTerm",
                           P(TDL_GetItemFromGlobalProhibitRepoByFirstPartSideAndTerm{.firmCode = "F1",
                                                                                     .secCode = "SBER",
                                                                                     .isSideExist = 1,
                                                                                     .side = 'B',
                                                                                     .isRepoTermExist = 1,
                                                                                     .repoTerm = 7}),
                           0, nullptr,
                           P(TDL_GetItemFromGlobalProhibitRepoByFirstPartSideAndTerm{.firmCode = "F1",
                                                                                     .secCode = "SBER",
                                                                                     .isSideExist = 1,
                                                                                     .side = 'B',
                                                                                     .isRepoTermExist = 1,
                                                                                     .repoTerm = 7,
                                                                                     .lsClassCodes = {"TQBR"}})});
        // With isRepoTermExist set, a term of -1 must give 1003. The later steps show that a term
        // of 0 is accepted with the flag, and a negative one without it.
        f.steps.push_back(
            {"SetItemToGlobalProhibitRepoByFirstPartSideAndTerm",
             P(TDL_SetItemToGlobalProhibitRepoByFirstPartSideAndTerm{
                 .firmCode = "F1", .secCode = "SBER", .isRepoTermExist = 1, .repoTerm = -1, .lsClassCodes = {"TQBR"}}),
             1003});
        // Neither flag is set, so side X and term -5 are not checked and the command succeeds. The
        // text prints both values as they came in.
        f.steps.push_back(
            {"SetItemToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
             P(TDL_SetItemToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm{.firmCode = "F1",
                                                                                  .templateCode = "R1",
                                                                                  .secCode = "SBER",
                                                                                  .side = 'X',
                                                                                  .repoTerm = -5,
                                                                                  .lsClassCodes = {"TQBR"}}),
             0,
             "SetItemToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm,\"main\",(\"R1\",\"SBER\",\"X\","
             "\"-5\"),1,(\"TQBR\"),"});
        // Finds the entry without side or term, which shows that X and -5 were not stored as part
        // of its key.
        f.steps.push_back({"GetItemFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
                           P(TDL_GetItemFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm{
                               .firmCode = "F1", .templateCode = "R1", .secCode = "SBER"}),
                           0, nullptr,
                           P(TDL_GetItemFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm{
                               .firmCode = "F1", .templateCode = "R1", .secCode = "SBER", .lsClassCodes = {"TQBR"}})});
        // A term of 0 with the flag set is a real term. The side is missing, so the text contains
        // a NUL character; the pieces are joined as std::string because a plain C string would end
        // at that character and lose the rest of the line.
        f.steps.push_back(
            {"SetClassListToGlobalProhibitRepoByFirstPartSideAndTerm",
             P(TDL_SetClassListToGlobalProhibitRepoByFirstPartSideAndTerm{.firmCode = "F1",
                                                                          .settingsScope = 1,
                                                                          .secCode = "GAZP",
                                                                          .isRepoTermExist = 1,
                                                                          .repoTerm = 0,
                                                                          .lsClassCodes = {"EQBR"}}),
             0,
             std::string("SetClassListToGlobalProhibitRepoByFirstPartSideAndTerm,\"additional\",(\"GAZP\",\"") + '\0' +
                 "\",\"0\"),1,(\"EQBR\"),"});
        // The flag must be repeated along with the term 0, as the field would hold 0 even if it
        // had never been filled in.
        f.steps.push_back(
            {"GetClassListFromGlobalProhibitRepoByFirstPartSideAndTerm",
             P(TDL_GetClassListFromGlobalProhibitRepoByFirstPartSideAndTerm{
                 .firmCode = "F1", .settingsScope = 1, .secCode = "GAZP", .isRepoTermExist = 1, .repoTerm = 0}),
             0, nullptr,
             P(TDL_GetClassListFromGlobalProhibitRepoByFirstPartSideAndTerm{.firmCode = "F1",
                                                                            .settingsScope = 1,
                                                                            .secCode = "GAZP",
                                                                            .isRepoTermExist = 1,
                                                                            .repoTerm = 0,
                                                                            .lsClassCodes = {"EQBR"}})});
        // This time the side is set and the term is not, yet the text ends its key with "0". A
        // missing term and a real term of 0 therefore look the same in the text.
        f.steps.push_back(
            {"SetClassListToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
             P(TDL_SetClassListToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm{.firmCode = "F1",
                                                                                       .settingsScope = 1,
                                                                                       .templateCode = "R1",
                                                                                       .secCode = "GAZP",
                                                                                       .isSideExist = 1,
                                                                                       .side = 'S',
                                                                                       .lsClassCodes = {"EQBR"}}),
             0,
             "SetClassListToRestrictionTemplateProhibitRepoByFirstPartSideAndTerm,\"additional\",(\"R1\","
             "\"GAZP\",\"S\",\"0\"),1,(\"EQBR\"),"});
        // Reads the entry back by its side S, with the term flag left out as in the setter.
        f.steps.push_back(
            {"GetClassListFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm",
             P(TDL_GetClassListFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm{.firmCode = "F1",
                                                                                         .settingsScope = 1,
                                                                                         .templateCode = "R1",
                                                                                         .secCode = "GAZP",
                                                                                         .isSideExist = 1,
                                                                                         .side = 'S'}),
             0, nullptr,
             P(TDL_GetClassListFromRestrictionTemplateProhibitRepoByFirstPartSideAndTerm{.firmCode = "F1",
                                                                                         .settingsScope = 1,
                                                                                         .templateCode = "R1",
                                                                                         .secCode = "GAZP",
                                                                                         .isSideExist = 1,
                                                                                         .side = 'S',
                                                                                         .lsClassCodes = {"EQBR"}})});
        // For this command the side is a number and not a character: 3 is printed as "3". The
        // class is part of the key and the securities are the values, the reverse of the commands
        // above.
        f.steps.push_back(
            {"SetSecurityListToRestrictionTemplateRestrictRepoByFirstPartSide",
             P(TDL_SetSecurityListToRestrictionTemplateRestrictRepoByFirstPartSide{
                 .firmCode = "F1", .templateCode = "R1", .classCode = "TQBR", .side = 3, .lsSecurityCodes = {"SBER"}}),
             0,
             "SetSecurityListToRestrictionTemplateRestrictRepoByFirstPartSide,\"main\",(\"R1\",\"TQBR\",\"3\"),"
             "1,(\"SBER\"),"});
        // Side 1 must be rejected with 1003, although template, class and security are the same as
        // in the accepted step above.
        f.steps.push_back(
            {"SetSecurityListToRestrictionTemplateRestrictRepoByFirstPartSide",
             P(TDL_SetSecurityListToRestrictionTemplateRestrictRepoByFirstPartSide{
                 .firmCode = "F1", .templateCode = "R1", .classCode = "TQBR", .side = 1, .lsSecurityCodes = {"SBER"}}),
             1003});
        // The key is template, class and side 3, and the security written before the rejected step
        // is expected.
        f.steps.push_back(
            {"GetSecurityListFromRestrictionTemplateRestrictRepoByFirstPartSide",
             P(TDL_GetSecurityListFromRestrictionTemplateRestrictRepoByFirstPartSide{
                 .firmCode = "F1", .templateCode = "R1", .classCode = "TQBR", .side = 3}),
             0, nullptr,
             P(TDL_GetSecurityListFromRestrictionTemplateRestrictRepoByFirstPartSide{.firmCode = "F1",
                                                                                     .templateCode = "R1",
                                                                                     .classCode = "TQBR",
                                                                                     .side = 3,
                                                                                     .lsSecurityCodes = {"SBER"}})});
        // The finished table initialises the static when the lambda returns; nothing can be added
        // to it afterwards because the static is const.
        return f;
    }();
    return family;
}

// Rest-order volume entries and the removals of position, order-size and
// settle-date settings.
const Family& RemovalFamily()
{
    // As in the table above, a lambda fills the steps during the first call. Most of the work here
    // is in pairs that run one command twice and expect a different code the second time.
    static const Family family = []
    {
        Family f{"removals", kBase, {}};
        // Fills one complete entry with two classes, one instrument and two percentages. Steps
        // that need something else call it first and then change single fields.
        auto volume = [](auto& r)
        {
            r.firmCode = "F1";
            r.classList = {"TQBR", "EQBR"};
            r.instrList = {"SBER"};
            // The percentages appear in the text with six decimals, 50 as "50.000000" and 150 as
            // "150.000000", so a change of number format would break the expected lines. An alert
            // value above 100 is accepted.
            r.restPercent = 50;
            r.alertPercent = 150;
        };
        // The first four steps belong together: adding the entry works, adding it again gives
        // 1016, removing it works and removing it again gives 1004. A removal names the classes
        // and the instrument but no percentages, so those are not needed to find the entry. The
        // empty third value in the first text is the valuation class, which volume leaves unset.
        f.steps = {
            {"AddSettingsToGlobalRestOrdVolumeByAvgTurnover",
             Req<TDL_AddSettingsToGlobalRestOrdVolumeByAvgTurnover>([&](auto& r) { volume(r); }), 0,
             "AddSettingsToGlobalRestOrdVolumeByAvgTurnover,\"main\",(TQBR,EQBR:[SBER]),1,(\"50.000000\",\"150."
             "000000\","
             "\"\"),"},
            {"AddSettingsToGlobalRestOrdVolumeByAvgTurnover",
             Req<TDL_AddSettingsToGlobalRestOrdVolumeByAvgTurnover>([&](auto& r) { volume(r); }), 1016},
            {"RemoveSettingsFromGlobalRestOrdVolumeByAvgTurnover",
             P(TDL_RemoveSettingsFromGlobalRestOrdVolumeByAvgTurnover{
                 .firmCode = "F1", .classList = {"TQBR", "EQBR"}, .instrList = {"SBER"}}),
             0, "RemoveSettingsFromGlobalRestOrdVolumeByAvgTurnover,\"main\",(TQBR,EQBR:[SBER]),1,,"},
            {"RemoveSettingsFromGlobalRestOrdVolumeByAvgTurnover",
             P(TDL_RemoveSettingsFromGlobalRestOrdVolumeByAvgTurnover{
                 .firmCode = "F1", .classList = {"TQBR", "EQBR"}, .instrList = {"SBER"}}),
             1004},
            {"AddSettingsToRestrictionTemplateRestOrdVolumeByAvgTurnover",
             Req<TDL_AddSettingsToRestrictionTemplateRestOrdVolumeByAvgTurnover>(
                 [&](auto& r)
                 {
                     volume(r);
                     // The entry goes into the additional scope, so the removal that follows must
                     // carry scope 1 as well.
                     r.settingsScope = 1;
                     r.templateCode = "R1";
                     // Fills the third value of the text, which is empty in the global steps where
                     // no valuation class is given.
                     r.valuationClass = "TQBR";
                 }),
             0,
             "AddSettingsToRestrictionTemplateRestOrdVolumeByAvgTurnover,\"additional\",(R1(TQBR,EQBR:[SBER])),1,(\"50."
             "000000\",\"150.000000\",\"TQBR\"),"},
            {"RemoveSettingsFromRestrictionTemplateRestOrdVolumeByAvgTurnover",
             P(TDL_RemoveSettingsFromRestrictionTemplateRestOrdVolumeByAvgTurnover{.firmCode = "F1",
                                                                                   .templateCode = "R1",
                                                                                   .settingsScope = 1,
                                                                                   .classList = {"TQBR", "EQBR"},
                                                                                   .instrList = {"SBER"}}),
             0,
             "RemoveSettingsFromRestrictionTemplateRestOrdVolumeByAvgTurnover,\"additional\",(R1(TQBR,EQBR:[SBER])),1,"
             ","},
            {"AddSettingsToGlobalRestOrdVolumeByAvgTurnover",
             Req<TDL_AddSettingsToGlobalRestOrdVolumeByAvgTurnover>(
                 [&](auto& r)
                 {
                     volume(r);
                     // Has to come after volume, which would otherwise put the two classes back.
                     // The other fields stay filled, so the empty class list is the one thing that
                     // can explain the expected 1003.
                     r.classList = {};
                 }),
             1003},
            {"RemoveMaxPositionLimitFromGlobal",
             P(TDL_RemoveMaxPositionLimitFromGlobal{.firmCode = "F1", .lsInstruments = {"SBER"}}), 1004},
            {"RemoveMaxPositionLimitFromGlobal",
             P(TDL_RemoveMaxPositionLimitFromGlobal{.firmCode = "F1", .settingsScope = 1, .lsInstruments = {"SBER"}}),
             1019},
            {"RemoveMaxPositionLimitFromRestrictionTemplate",
             P(TDL_RemoveMaxPositionLimitFromRestrictionTemplate{
                 .firmCode = "F1", .templateCode = "", .lsInstruments = {"SBER"}}),
             1003},
            {"RemoveMinOrderQtyFromGlobal", P(TDL_RemoveMinOrderQtyFromGlobal{.firmCode = "F1", .settingsScope = 1}),
             1019},
            {"RemoveMinOrderValueFromGlobal",
             P(TDL_RemoveMinOrderValueFromGlobal{.firmCode = "F1", .lsClasses = {"TQBR"}}), 1004},
            {"RemoveMinOrderQtyFromRestrictionTemplate",
             P(TDL_RemoveMinOrderQtyFromRestrictionTemplate{.firmCode = "F1", .templateCode = "NONE"}), 1015},
            {"RemoveMinOrderValueFromRestrictionTemplate",
             P(TDL_RemoveMinOrderValueFromRestrictionTemplate{
                 .firmCode = "F1", .templateCode = "R1", .lsClasses = {"TQBR"}}),
             1004},
            {"RemoveMaxSettleDateByAssetTypeFromGlobal",
             P(TDL_StringArrayStringsAndTwoInt{
                 .firmCode = "F1", .lsStrings = {"TQBR"}, .intValue1 = 1, .intValue2 = 2}),
             1004},
            {"RemoveMaxSettleDateByAssetTypeFromRestrictionTemplate",
             P(TDL_TwoStringArrayStringsAndTwoInt{.firmCode = "F1", .lsStrings = {"TQBR"}}), 1003},
        };
        // The removals at the end of the table are all expected to fail. With nothing stored they
        // give 1004, but scope 1 gives 1019, an empty template code 1003 and the unknown template
        // NONE 1015. RemoveMinOrderQtyFromGlobal names no classes either and must still give 1019,
        // so the scope decides the code there.
        return f;
    }();
    return family;
}
} // namespace list_families
