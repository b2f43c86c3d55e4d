// One part of the cases of the record table (RecordTableTest.cpp).
#include "RecordTableSupport.h"

namespace record_table
{
std::vector<RecordCase> RecordCases2()
{
    return {
        {"CInfoUserPermNews",
         []
         {
             Check<CInfoUserPermNews>({{{"m_state", "0"}, {"m_agencies", Empty}},
                                       nullptr,
                                       "",
                                       Eq<CInfoUserPermNews>(),
                                       {"m_agencies"},
                                       false});
         }},
        {"CInfoUserExtra",
         []
         {
             Check<CInfoUserExtra>({{{"m_userId", "-1"}, {"m_phone", E}, {"m_sms", E}, {"m_email", E}},
                                    nullptr,
                                    "",
                                    Eq<CInfoUserExtra>(),
                                    {"m_userId", "m_phone", "m_sms", "m_email"},
                                    false});
         }},
        {"CInfoMivo2Auth",
         []
         {
             Check<CInfoMivo2Auth>({TwoAuthDefaults,
                                    nullptr,
                                    "",
                                    Eq<CInfoMivo2Auth>(),
                                    {"m_uid", "m_methodId", "m_expireDays", "m_email", "m_smsPhone", "m_codeWord"},
                                    false});
         }},
        {"CInfoUser2Auth",
         [] {
             Check<CInfoUser2Auth>({TwoAuthDefaults, nullptr, "", nullptr, {}, false});
         }},
        {"CInfoRsaKey",
         []
         {
             Check<CInfoRsaKey>({{{"m_personId", "-1"},
                                  {"m_userId", "-1"},
                                  {"m_orgCode", "-1"},
                                  {"m_orgName", E},
                                  {"m_keyId", "-1"},
                                  {"m_rsaKeyId", E},
                                  {"m_rsaKey", E},
                                  {"m_keySecret", "\"n\""},
                                  {"m_keyDisabled", "\"n\""},
                                  {"m_keyBits", "0"},
                                  {"m_keyTime", "0"},
                                  {"m_assignDate", "0"},
                                  {"m_revokeDate", "0"},
                                  {"m_person", E}},
                                 FromInt<CInfoRsaKey>(),
                                 "m_keyId",
                                 Eq<CInfoRsaKey>(),
                                 {"m_personId", "m_userId", "m_orgCode", "m_orgName", "m_keyId", "m_rsaKeyId",
                                  "m_rsaKey", "m_keySecret", "m_keyDisabled", "m_keyBits", "m_keyTime", "m_assignDate",
                                  "m_revokeDate", "m_person"},
                                 false});
         }},
        {"CInfoVerbaKey",
         []
         {
             Check<CInfoVerbaKey>(
                 {{{"m_userId", "-1"},
                   {"m_orgCode", "-1"},
                   {"m_ref", "0"},
                   {"m_orgName", E},
                   {"m_verbaKeyId", E},
                   {"m_disabled", "\"n\""},
                   {"m_owner", E}},
                  FromInt<CInfoVerbaKey>(),
                  "m_userId",
                  Eq<CInfoVerbaKey>(),
                  {"m_userId", "m_orgCode", "m_ref", "m_orgName", "m_verbaKeyId", "m_disabled", "m_owner"},
                  false});
         }},
        {"CInfoWebUser",
         []
         {
             Check<CInfoWebUser>(
                 {{{"m_id", "-1"},         {"m_int1", "0"},  {"m_int2", "0"},  {"m_int3", "0"},  {"m_int4", "0"},
                   {"m_days", "365"},      {"m_int5", "0"},  {"m_int6", "0"},  {"m_int7", "0"},  {"m_int8", "0"},
                   {"m_int9", "0"},        {"m_int10", "0"}, {"m_int11", "0"}, {"m_int12", "0"}, {"m_text", E},
                   {"m_password", Marker}, {"m_text1", E},   {"m_text2", E},   {"m_text3", E},   {"m_text4", E},
                   {"m_name", E}},
                  FromInt<CInfoWebUser>(),
                  "m_id",
                  Eq<CInfoWebUser>(),
                  {"m_id",   "m_int1",     "m_int2",  "m_int3",  "m_int4",  "m_days",  "m_int5",
                   "m_int6", "m_int7",     "m_int8",  "m_int9",  "m_int10", "m_int11", "m_int12",
                   "m_text", "m_password", "m_text1", "m_text2", "m_text3", "m_text4", "m_name"},
                  true});
         }},
        {"CInfoWebAdmin",
         []
         {
             // The integer sets both keys; WebRecordsTest checks that constructor.
             Check<CInfoWebAdmin>({{{"m_id", "2147482647"},
                                    {"m_adminId", "2147482647"},
                                    {"m_login", E},
                                    {"m_value", "0"},
                                    {"m_value2", "0"},
                                    {"m_password", Marker}},
                                   nullptr,
                                   "",
                                   Eq<CInfoWebAdmin>(),
                                   {"m_login", "m_value", "m_password"},
                                   false});
         }},
        {"CInfoWebADMIN_IP",
         [] {
             Check<CInfoWebADMIN_IP>(
                 {{{"m_addresses", Empty}}, nullptr, "", Eq<CInfoWebADMIN_IP>(), {"m_addresses"}, false});
         }},
        {"CInfoWebSecPerm",
         []
         {
             Check<CInfoWebSecPerm>({{{"m_id", "-1"},
                                      {"m_int1", "0"},
                                      {"m_int2", "0"},
                                      {"m_int3", "0"},
                                      {"m_int4", "0"},
                                      {"m_text1", E},
                                      {"m_text2", E}},
                                     nullptr,
                                     "",
                                     Eq<CInfoWebSecPerm>(),
                                     {"m_id", "m_int1", "m_int2", "m_int3", "m_int4", "m_text1", "m_text2"},
                                     true});
         }},
        {"CInfoWebSYSPAR",
         []
         {
             Check<CInfoWebSYSPAR>({{{"m_int1", "0"}, {"m_int2", "0"}, {"m_text", E}, {"m_int3", "0"}},
                                    nullptr,
                                    "",
                                    Eq<CInfoWebSYSPAR>(),
                                    {"m_int1", "m_int2", "m_text", "m_int3"},
                                    false});
         }},
        {"CInfoWecRsaSecName",
         []
         {
             Check<CInfoWecRsaSecName>({{{"m_id", "-1"}, {"m_int1", "0"}, {"m_text", E}},
                                        nullptr,
                                        "",
                                        Eq<CInfoWecRsaSecName>(),
                                        {"m_id", "m_int1", "m_text"},
                                        true});
         }},
        {"CInfoWebClass",
         []
         {
             // The integer constructor takes only the empty row; WebRecordsTest checks it.
             Check<CInfoWebClass>({{{"m_key", E},
                                    {"m_code", E},
                                    {"m_desc", E},
                                    {"m_flag", "false"},
                                    {"m_typeThree", "false"},
                                    {"m_value", "10"}},
                                   nullptr,
                                   "",
                                   Eq<CInfoWebClass>(),
                                   {"m_code", "m_desc", "m_flag", "m_typeThree", "m_value"},
                                   true});
         }},
        {"CInfoWebClassImport",
         []
         {
             Check<CInfoWebClassImport>({{{"m_key", E},
                                          {"m_code", E},
                                          {"m_desc", E},
                                          {"m_flag", "false"},
                                          {"m_typeThree", "false"},
                                          {"m_value", "10"},
                                          {"m_import", "0"}},
                                         nullptr,
                                         "",
                                         Eq<CInfoWebClassImport>(),
                                         {"m_key", "m_code", "m_desc", "m_flag", "m_typeThree", "m_value", "m_import"},
                                         true});
         }},
        {"CInfoCryptoKey",
         []
         {
             Check<CInfoCryptoKey>(
                 {{{"m_orgCode", "-1"},
                   {"m_userId", "-1"},
                   {"m_cryptoType", "0"},
                   {"m_owner", E},
                   {"m_orgName", E},
                   {"m_subject", E},
                   {"m_number", E},
                   {"m_issuer", E},
                   {"m_email", E},
                   {"m_hashSum", E},
                   {"m_certText1", E},
                   {"m_certText2", E},
                   {"m_disabled", "\"n\""},
                   {"m_sign", "\"n\""},
                   {"m_cipher", "\"n\""},
                   {"m_beginDate", "0"},
                   {"m_endDate", "0"},
                   {"m_assignDate", "0"},
                   {"m_revokeDate", "0"}},
                  FromInt<CInfoCryptoKey>(),
                  "m_userId",
                  Eq<CInfoCryptoKey>(),
                  {"m_orgCode", "m_userId", "m_cryptoType", "m_number", "m_issuer", "m_hashSum", "m_certText1",
                   "m_certText2", "m_disabled", "m_sign", "m_cipher", "m_beginDate", "m_endDate"},
                  false});
         }},
        {"CInfoRsaSecurName",
         []
         {
             Check<CInfoRsaSecurName>({{{"m_userId", "2147482647"},
                                        {"m_rsaUserName", E},
                                        {"m_name", E},
                                        {"m_kind", "-1"},
                                        {"m_flags", "0"},
                                        {"m_validityTerm", "0"},
                                        {"m_validityMins", "0"},
                                        {"m_setTime", E},
                                        {"m_password", E},
                                        {"m_blockedUntil", NoTime}},
                                       FromInt<CInfoRsaSecurName>(),
                                       "m_userId",
                                       Eq<CInfoRsaSecurName>(),
                                       {"m_userId", "m_rsaUserName", "m_name", "m_kind", "m_flags", "m_validityTerm",
                                        "m_validityMins", "m_password", "m_blockedUntil"},
                                       true});
         }},
        {"CInfoUsersRole",
         []
         {
             // A right of value 0 counts as absent, and the classes count only
             // for a class scope other than -2 and -1: RoleRecordsTest.
             Check<CInfoUsersRole>({{{"m_roleId", "-1"},
                                     {"m_roleName", E},
                                     {"m_flags", "0"},
                                     {"m_users", Empty},
                                     {"m_classScope", "-2"},
                                     {"m_classes", Empty},
                                     {"m_perms", Empty}},
                                    FromInt<CInfoUsersRole>(),
                                    "m_roleId",
                                    Eq<CInfoUsersRole>(),
                                    {"m_roleId", "m_roleName", "m_flags", "m_users", "m_classScope"},
                                    false});
         }},
        {"CInfoTemplate",
         []
         {
             Check<CInfoTemplate>({{{"m_name", E},
                                    {"m_classPerms", Empty},
                                    {"m_marketPerms", Empty},
                                    {"m_codes", Empty},
                                    {"m_text1", E},
                                    {"m_text2", E},
                                    {"m_value", "0"},
                                    {"m_mode", "0"},
                                    {"m_perms", Empty},
                                    {"m_rolePerms", Empty},
                                    {"m_webState", "-1"},
                                    {"m_mivoState", "-1"},
                                    {"m_days", "-1"}},
                                   nullptr,
                                   "",
                                   nullptr,
                                   {},
                                   false});
         }},
        {"CLASS_PERMS_FIRMID",
         []
         {
             Check<CInfoTemplate::CLASS_PERMS_FIRMID>(
                 {{{"m_class", E}, {"m_perms", E}, {"m_firmId", E}}, nullptr, "", nullptr, {}, false});
         }},
    };
}
} // namespace record_table
