// One part of the cases of the record table (RecordTableTest.cpp).
#include "RecordTableSupport.h"

namespace record_table
{
// Builds the rows that RecordTableTest.cpp appends after those of RecordCases1 and RecordCases2,
// and returns them as a fresh vector. A row pairs a case name with a lambda, so building the list
// checks nothing; a check happens when the test calls run() on its parameter. Inside a row, Check
// gets the fields with the text of their expected defaults, a builder from an integer with the
// name of the field it fills, a comparer, the fields that comparer looks at, and a closing flag.
// Records listed without a comparer pass nullptr together with an empty list of compared fields.
std::vector<RecordCase> RecordCases3()
{
    // GoogleTest uses the first string of a row as the suffix of the test name, so it has to be
    // unique across all parts of the table and free of characters such as colons. That is why
    // nested types appear here under their bare names.
    return {
        {"MARKET_PERMS_FIRMID",
         []
         {
             // The market number starts at -1, not 0, so a default entry differs from one for
             // market 0. With no comparer given, this row covers the fields and their defaults but
             // no equality.
             Check<CInfoTemplate::MARKET_PERMS_FIRMID>(
                 {{{"m_market", "-1"}, {"m_perms", E}, {"m_firmId", E}}, nullptr, "", nullptr, {}, false});
         }},
        {"CClassRights",
         []
         {
             // Equality looks at all three fields, so two entries for the same class still differ
             // when only the rights or the firm differ.
             Check<CClassRights>({{{"m_class", E}, {"m_perms", E}, {"m_firmId", E}},
                                  nullptr,
                                  "",
                                  Eq<CClassRights>(),
                                  {"m_class", "m_perms", "m_firmId"},
                                  false});
         }},
        {"CTemplatesUsersRights",
         []
         {
             // The default of m_classRights is not blank: its text form is the two separators in
             // quotes. A default changed to a blank string would fail this row even though both
             // hold no rights entries.
             Check<CTemplatesUsersRights>(
                 {{{"m_name", E}, {"m_rights", Empty}, {"m_classRights", Quoted("||")}, {"m_value", "0"}},
                  nullptr,
                  "",
                  Eq<CTemplatesUsersRights>(),
                  {"m_name", "m_rights", "m_classRights", "m_value"},
                  false});
         }},
        {"CMarketPerm",
         []
         {
             // Both dates take part in equality along with the market, so the same market with
             // another period is a different entry.
             Check<CMarketPerm>({{{"m_marketId", "-1"}, {"m_beginDate", E}, {"m_endDate", E}},
                                 nullptr,
                                 "",
                                 Eq<CMarketPerm>(),
                                 {"m_marketId", "m_beginDate", "m_endDate"},
                                 true});
         }},
        {"CInfoMarketsPerm",
         []
         {
             // m_state is missing from the compared fields on purpose of this row: two records
             // that differ only in state must compare equal. The order of m_markets does not
             // matter either, which RoleRecordsTest.cpp checks with real entries.
             Check<CInfoMarketsPerm>({{{"m_state", "0"}, {"m_userId", "-1"}, {"m_markets", Empty}},
                                      nullptr,
                                      "",
                                      Eq<CInfoMarketsPerm>(),
                                      {"m_userId", "m_markets"},
                                      true});
         }},
        {"CMarketClientPerm",
         []
         {
             // The integer constructor fills m_marketId, the second field, and not m_id, which
             // keeps its default 0. Equality skips m_id as well, since that number is handed out
             // when the entry is added to a container and would make otherwise identical entries
             // differ.
             Check<CMarketClientPerm>(
                 {{{"m_id", "0"}, {"m_marketId", "-1"}, {"m_clientCode", E}, {"m_beginDate", E}, {"m_endDate", E}},
                  FromInt<CMarketClientPerm>(),
                  "m_marketId",
                  Eq<CMarketClientPerm>(),
                  {"m_marketId", "m_clientCode", "m_beginDate", "m_endDate"},
                  false});
         }},
        {"CInfoMarketsClientsPerm",
         []
         {
             // As with CInfoMarketsPerm, the state is listed with its default but does not count
             // for equality; the user and the client entries do.
             Check<CInfoMarketsClientsPerm>({{{"m_state", "0"}, {"m_userId", "-1"}, {"m_clientPerms", Empty}},
                                             nullptr,
                                             "",
                                             Eq<CInfoMarketsClientsPerm>(),
                                             {"m_userId", "m_clientPerms"},
                                             false});
         }},
        {"PERM_DESC",
         []
         {
             // Of the sixteen fields thirteen are compared; m_excFC, m_marketName and m_firmID2
             // are left out. A new field belongs in the first list at its place in the record, and
             // in the second only if operator== looks at it. Note the defaults that are not zero:
             // -1 for m_id and 1 for m_type.
             Check<PERM_DESC>({{{"m_id", "-1"},
                                {"m_qtyCodes", "0"},
                                {"m_behaviorSpecial", "0"},
                                {"m_behavior", "0"},
                                {"m_type", "1"},
                                {"m_subType", "0"},
                                {"m_code", E},
                                {"m_name", E},
                                {"m_firmCode", E},
                                {"m_excFC", E},
                                {"m_codeAtDealer", E},
                                {"m_marketName", E},
                                {"m_role", "0"},
                                {"m_mode", E},
                                {"m_firmID2", E},
                                {"m_tags", "tags 0"}},
                               nullptr,
                               "",
                               Eq<PERM_DESC>(),
                               {"m_id", "m_qtyCodes", "m_behaviorSpecial", "m_behavior", "m_type", "m_subType",
                                "m_code", "m_name", "m_firmCode", "m_codeAtDealer", "m_role", "m_mode", "m_tags"},
                               true});
         }},
        {"MARKET_STRING_MODES",
         []
         {
             // m_typesDiffer is expected as the word false while m_modeLevel is expected as 0, so
             // the text depends on the type of the field: turning the bool into an integer would
             // change what this row must say.
             Check<MARKET_STRING_MODES>({{{"m_modeLevel", "0"},
                                          {"m_modeLevelClass", E},
                                          {"m_typesDiffer", "false"},
                                          {"m_commonModes", E},
                                          {"m_partialModes", E}},
                                         nullptr,
                                         "",
                                         nullptr,
                                         {},
                                         false});
         }},
        {"ClassPermsDescription",
         []
         {
             // The type is nested in CInfoUserMarketsClasses, whose own row follows. Neither row
             // names a comparer.
             Check<CInfoUserMarketsClasses::ClassPermsDescription>(
                 {{{"m_desc", E}, {"m_value", "0"}, {"m_clientCodes", Empty}}, nullptr, "", nullptr, {}, false});
         }},
        {"CInfoUserMarketsClasses",
         []
         {
             // The four containers start empty and the value at 0, so a default record describes
             // no classes and no codes.
             Check<CInfoUserMarketsClasses>({{{"m_market", E},
                                              {"m_classes", Empty},
                                              {"m_marketCodes", Empty},
                                              {"m_partialCodes", Empty},
                                              {"m_commonCodes", Empty},
                                              {"m_value", "0"}},
                                             nullptr,
                                             "",
                                             nullptr,
                                             {},
                                             false});
         }},
        {"CLASS_MARKET_PERM_DESC",
         []
         {
             // Both fields are compared, so a difference in m_res alone is enough to make two
             // entries unequal.
             Check<CLASS_MARKET_PERM_DESC>({{{"m_perm", "0"}, {"m_res", "0"}},
                                            nullptr,
                                            "",
                                            Eq<CLASS_MARKET_PERM_DESC>(),
                                            {"m_perm", "m_res"},
                                            true});
         }},
        {"UserPermData",
         []
         {
             // The role counts in equality along with the right and its value. CInfoUsersRole
             // shows the effect: {2, 10, 0} and {3, 10, 0} make two roles unequal although both
             // values are 0.
             Check<UserPermData>({{{"m_roleId", "0"}, {"m_permId", "0"}, {"m_value", "0"}},
                                  nullptr,
                                  "",
                                  Eq<UserPermData>(),
                                  {"m_roleId", "m_permId", "m_value"},
                                  false});
         }},
        {"CZntPluginNameInfo",
         []
         {
             // m_dllType starts at 1, the one default here that is a number. All seven fields are
             // compared, the two view names included.
             Check<CZntPluginNameInfo>({{{"m_pluginFileName", E},
                                         {"m_fullPluginFileName", E},
                                         {"m_dbName", E},
                                         {"m_internalDBName", E},
                                         {"m_rusViewName", E},
                                         {"m_engViewName", E},
                                         {"m_dllType", "1"}},
                                        nullptr,
                                        "",
                                        Eq<CZntPluginNameInfo>(),
                                        {"m_pluginFileName", "m_fullPluginFileName", "m_dbName", "m_internalDBName",
                                         "m_rusViewName", "m_engViewName", "m_dllType"},
                                        false});
         }},
        {"CZntPluginInfo",
         []
         {
             // m_menuBindingId is the one field equality skips, so two records bound to different
             // menu entries are still equal. The default of m_names is a lone separator in quotes,
             // not a blank text.
             Check<CZntPluginInfo>(
                 {{{"m_hostValue1", "0"},
                   {"m_hostValue2", "0"},
                   {"m_hostFlag1", "0"},
                   {"m_hostFlag2", "0"},
                   {"m_hostFlag3", "0"},
                   {"m_names", Quoted("|")},
                   {"m_menuBindingId", "-1"}},
                  nullptr,
                  "",
                  Eq<CZntPluginInfo>(),
                  {"m_hostValue1", "m_hostValue2", "m_hostFlag1", "m_hostFlag2", "m_hostFlag3", "m_names"},
                  true});
         }},
        {"SEARCH_PARAMS",
         []
         {
             // m_firstSearch starts at 1 and is not compared: a search already under way equals a
             // fresh one with the same settings. m_searchDown also starts at 1 but does count.
             Check<SEARCH_PARAMS>({{{"m_searchFlag", "0"},
                                    {"m_matchWholeWord", "0"},
                                    {"m_firstSearch", "1"},
                                    {"m_numberFlag", "0"},
                                    {"m_searchDown", "1"},
                                    {"m_allColumns", "0"}},
                                   nullptr,
                                   "",
                                   Eq<SEARCH_PARAMS>(),
                                   {"m_searchFlag", "m_matchWholeWord", "m_numberFlag", "m_searchDown", "m_allColumns"},
                                   false});
         }},
        {"CReportInfo",
         []
         {
             // No comparer is given for this record; how its copies behave is tested in
             // ReportRecordsTest.cpp.
             Check<CReportInfo>({{{"m_reportType", "0"},
                                  {"m_text1", E},
                                  {"m_function", E},
                                  {"m_reportName", E},
                                  {"m_text4", E},
                                  {"m_text5", E},
                                  {"m_requestNumber", "0"},
                                  {"m_value1", "0"},
                                  {"m_value2", "0"}},
                                 nullptr,
                                 "",
                                 nullptr,
                                 {},
                                 false});
         }},
        {"PLUGIN_PERM",
         [] {
             // No comparer is named here, yet CInfoMivoModule does compare such entries when it
             // compares its map, by user and value and without the description.
             Check<PLUGIN_PERM>(
                 {{{"m_userId", "-1"}, {"m_desc", E}, {"m_value", "0"}}, nullptr, "", nullptr, {}, false});
         }},
        {"PERIOD_IN_SYSTIME",
         []
         {
             // Both ends are compared, but not down to the last member: ReportRecordsTest.cpp
             // shows that milliseconds and the day of the week are ignored, and that assigning an
             // equal period leaves the target untouched.
             Check<PERIOD_IN_SYSTIME>({{{"m_start", NoTime}, {"m_end", NoTime}},
                                       nullptr,
                                       "",
                                       Eq<PERIOD_IN_SYSTIME>(),
                                       {"m_start", "m_end"},
                                       true});
         }},
    };
}
} // namespace record_table
