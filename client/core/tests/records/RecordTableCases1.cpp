// One part of the cases of the record table (RecordTableTest.cpp).
#include "RecordTableSupport.h"

namespace record_table
{
std::vector<RecordCase> RecordCases1()
{
    return {
        {"CInfoMarket",
         []
         {
             Check<CInfoMarket>({{{"m_id", "-1"}, {"m_name", E}, {"m_defFirmId", E}},
                                 FromInt<CInfoMarket>(),
                                 "m_id",
                                 Eq<CInfoMarket>(),
                                 {"m_id", "m_name", "m_defFirmId"},
                                 true});
         }},
        {"CInfoNews",
         [] {
             Check<CInfoNews>({{{"m_name", E}, {"m_code", E}}, FromInt<CInfoNews>(), "", nullptr, {}, false});
         }},
        {"CInfoSecClass",
         []
         {
             Check<CInfoSecClass>({SecClassDefaults, FromInt<CInfoSecClass>(), "m_id", StringsEq<CInfoSecClass>(),
                                   SecClassTexts, false});
         }},
        {"CInfoSecClassInternal",
         []
         {
             Check<CInfoSecClassInternal>({Plus(SecClassDefaults, {"m_disabled", "\"n\""}),
                                           FromInt<CInfoSecClassInternal>(), "m_id", StringsEq<CInfoSecClassInternal>(),
                                           Plus(SecClassTexts, "m_disabled"), false});
         }},
        {"CInfoDataSource",
         []
         {
             Check<CInfoDataSource>(
                 {{{"m_baseId", "2147482647"},
                   {"m_enabled", "1"},
                   {"m_dataType", E},
                   {"m_baseType", E},
                   {"m_connType", E},
                   {"m_maxConn", "5"},
                   {"m_authType", E},
                   {"m_login", E},
                   {"m_password", Marker},
                   {"m_useCoding", "0"},
                   {"m_serverName", E},
                   {"m_baseName", E},
                   {"m_filePath", E},
                   {"m_param1", E},
                   {"m_param2", E},
                   {"m_param3", E},
                   {"m_param4", E}},
                  FromInt<CInfoDataSource>(),
                  "m_baseId",
                  Eq<CInfoDataSource>(),
                  {"m_enabled", "m_dataType", "m_baseType", "m_connType", "m_maxConn", "m_authType", "m_login",
                   "m_password", "m_useCoding", "m_serverName", "m_baseName", "m_filePath"},
                  true});
         }},
        {"CInfoMivoModule",
         []
         {
             Check<CInfoMivoModule>({{{"m_moduleId", "-1"},
                                      {"m_moduleType", "0"},
                                      {"m_kind", "-1"},
                                      {"m_name", E},
                                      {"m_userId", "-1"},
                                      {"m_value", "0"},
                                      {"m_perms", Empty},
                                      {"m_desc", E}},
                                     FromInt<CInfoMivoModule>(),
                                     "m_userId",
                                     Eq<CInfoMivoModule>(),
                                     {"m_moduleId", "m_moduleType", "m_kind", "m_userId", "m_value", "m_perms"},
                                     false});
         }},
        {"CInfoRestrictVENDLE",
         []
         {
             Check<CInfoRestrictVENDLE>({{{"m_userId", "-1"}, {"m_maxConnection", "0"}, {"m_name", E}},
                                         FromInt<CInfoRestrictVENDLE>(),
                                         "m_userId",
                                         nullptr,
                                         {},
                                         false});
         }},
        {"CInfoRestrictOrg",
         []
         {
             Check<CInfoRestrictOrg>(
                 {{{"m_orgId", "-1"}, {"m_orgCode", "-1"}, {"m_maxConnection", "0"}, {"m_orgName", E}},
                  FromInt<CInfoRestrictOrg>(),
                  "m_orgId",
                  nullptr,
                  {},
                  false});
         }},
        {"CInfoSendMsg",
         []
         {
             Check<CInfoSendMsg>({{{"m_client", "-1"}, {"m_traderOrgs", Empty}, {"m_backRights", "0"}},
                                  FromInt<CInfoSendMsg>(),
                                  "m_client",
                                  Eq<CInfoSendMsg>(),
                                  {"m_client", "m_traderOrgs", "m_backRights"},
                                  true});
         }},
        {"DATE_INFO",
         []
         {
             Check<DATE_INFO>({{{"m_on", "0"}, {"m_inYears", "0"}, {"m_count", "0"}},
                               nullptr,
                               "",
                               Eq<DATE_INFO>(),
                               {"m_on", "m_inYears", "m_count"},
                               false});
         }},
        {"CInfoAuthorityValidity",
         []
         {
             Check<CInfoAuthorityValidity>({{{"m_dateEnd", E}, {"m_onRsa", "0/0/0"}, {"m_onCert", "0/0/0"}},
                                            nullptr,
                                            "",
                                            Eq<CInfoAuthorityValidity>(),
                                            {"m_dateEnd", "m_onRsa", "m_onCert"},
                                            true});
         }},
        {"CInfoRefresh",
         [] {
             Check<CInfoRefresh>({{{"m_uid", "2147482647"}, {"m_refresh", "false"}}, nullptr, "", nullptr, {}, false});
         }},
        {"CInfoAddressIP",
         []
         {
             Check<CInfoAddressIP>({{{"m_userId", "-1"}, {"m_addresses", Empty}},
                                    nullptr,
                                    "",
                                    Eq<CInfoAddressIP>(),
                                    {"m_userId", "m_addresses"},
                                    false});
         }},
        {"CInfoClientCode",
         [] {
             Check<CInfoClientCode>({{{"m_codes", Empty}}, nullptr, "", Eq<CInfoClientCode>(), {"m_codes"}, true});
         }},
        {"CInfoUserSecClient",
         []
         {
             Check<CInfoUserSecClient>({{{"m_userId", "-1"}, {"m_clientCodes", Empty}},
                                        nullptr,
                                        "",
                                        Eq<CInfoUserSecClient>(),
                                        {"m_clientCodes"},
                                        false});
         }},
        {"CLASS_FIRMID_CLIENT_CODE",
         []
         {
             Check<FirmEntry>({{{"m_classId", "-1"}, {"m_firmId", E}, {"m_clientCode", E}},
                               nullptr,
                               "",
                               Eq<FirmEntry>(),
                               {"m_classId", "m_firmId", "m_clientCode"},
                               false});
         }},
        {"CInfoUserSecFirm",
         []
         {
             Check<CInfoUserSecFirm>({{{"m_userId", "-1"}, {"m_firms", Empty}},
                                      nullptr,
                                      "",
                                      Eq<CInfoUserSecFirm>(),
                                      {"m_userId", "m_firms"},
                                      true});
         }},
        {"CLASS_PERMS",
         []
         {
             Check<CLASS_PERMS>({{{"m_classId", "-1"}, {"m_perms", E}},
                                 nullptr,
                                 "",
                                 Eq<CLASS_PERMS>(),
                                 {"m_classId", "m_perms"},
                                 false});
         }},
        {"CInfoUserSecPerm",
         []
         {
             Check<CInfoUserSecPerm>({{{"m_state", "0"}, {"m_userId", "-1"}, {"m_classPerms", Empty}},
                                      nullptr,
                                      "",
                                      Eq<CInfoUserSecPerm>(),
                                      {"m_userId", "m_classPerms"},
                                      false});
         }},
    };
}
} // namespace record_table
