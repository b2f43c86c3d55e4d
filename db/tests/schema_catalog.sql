-- Every table and routine the modules use, with the columns they name and
-- the parameters they bind, checked against the catalog of the connected
-- database. Fails (psql ON_ERROR_STOP) listing everything that is missing
-- or different, so a change that drops or reshapes one of them is caught.

CREATE TEMP TABLE expected_tables (tab text, cols text);
INSERT INTO expected_tables VALUES
 ('dbo.users', 'user_id,person_id,mode,disabled,behavior,group_id,begin_date,end_date,trader_of,crypto_type,auth_id'),
 ('dbo.person', 'person_id,org_id,person_first_name,person_middle_name,person_last_name,disabled,person_address'),
 ('dbo.organization', 'org_id,org_code,org_name,org_jur_addr,org_el_addr'),
 ('dbo.user_extra_info', 'user_id,info,phone,sms,email'),
 ('dbo.user_login_info', 'user_id,last_login,last_ip,last_success,last_error_code'),
 ('dbo.user_links', 'linked_user_id,master_user_id'),
 ('dbo.clients_of', 'client,trader_org'),
 ('dbo.msg_groups', 'user_id,msg_group'),
 ('dbo.user_ip_address', 'user_id,ip_address'),
 ('dbo.rsa_securid_user_name', 'user_id,kind,rsa_user_name,password,flags,validity_term,validity_mins,set_time,blocked_till'),
 ('dbo.rsa_key', 'key_id,person_id,rsa_key_id,key_secret,key_bits,key_time,rsa_key,key_disabled,assign_date,revoke_date'),
 ('dbo.crypto_pro_key', 'user_id,certificate_number,certificate_issuer,certificate_subject,cipher,sign,disabled,hash_sum,crypto_type,begin_date,end_date,assign_date,revoke_date'),
 ('dbo.verba_key', 'user_id,verba_key_id,disabled'),
 ('dbo.mivo_2auth_methods', 'uid,methid,expiredays'),
 ('dbo.mivo_2auth_pwd_delivery', 'uid,sendmethodid,email,smsphone,codeword'),
 ('dbo.mivo_2auth_providers', 'platformid,authid,authscenario,description,descriptioneng,priority'),
 ('dbo.user_2auth_providers', 'userid,platformid,authid,authscenario'),
 ('dbo.mivo_2auth_sms', 'smsphone,generated,serverpassword,uid'),
 ('dbo.mivo_2auth_users_cfg_info', 'uid,methid,lastused,lastconfirmed,lastnotconfirmed,serverpassword,userpassword,confirmed'),
 ('dbo.mivo_2auth_users_cfg_history', 'uid,userpassword,actiontime,confirmed'),
 ('dbo.user_secc_perm', 'user_id,security_class_id,mode'),
 ('dbo.user_secc_firm', 'user_id,security_class_id,firm_id,client_code'),
 ('dbo.user_secc_client', 'user_id,security_class_id,client_code'),
 ('dbo.user_secc_client_cache', 'user_id,security_class_id,client_code'),
 ('dbo.user_secc_tags', 'user_id,security_class_id,tag_id,value'),
 ('dbo.user_na_perm', 'user_id,news_agency_code'),
 ('dbo.user_market_perm', 'user_id,market_id,begin_date,end_date'),
 ('dbo.user_market_client_perm', 'user_id,market_id,client_code,begin_date,end_date'),
 ('dbo.user_plugin_perms', 'user_id,module_type,module_id,perm_id,value'),
 ('dbo.roles', 'role_id,role_name,flags'),
 ('dbo.role_perms', 'role_id,perm_id,value'),
 ('dbo.user_roles', 'role_id,user_id'),
 ('dbo.role_classes', 'role_id,security_class_id'),
 ('dbo.user_traderolegroups', 'group_id,role_id'),
 ('dbo.user_traderolesconflicts', 'role_id,conflict_role_id'),
 ('dbo.security_class', 'security_class_id,security_class_code,info,info_eng,curtag,flags,disabled,type,subtype,behavior,special_behavior'),
 ('dbo.market', 'market_id,market_name,def_firm_id'),
 ('dbo.market_security_class', 'market_id,security_class_id'),
 ('dbo.news_agency', 'news_agency_code,news_agency_name'),
 ('dbo.org_connection', 'org_id,max_connection'),
 ('dbo.vendle_connection', 'user_id,max_connection'),
 ('dbo.vendle_admin', 'vendle_id,admin_id,perms'),
 ('dbo.base_link', 'base_id,enabled,data_type,base_type,conn_type,max_conn,auth_type,login,password,usecoding,server_name,base_name,file_path,param1,param2,param3,param4'),
 ('dbo.plugins_info', 'module_type,module_id,module_kind,module_name'),
 ('dbo.plugins_description_info', 'module_type,module_id,locale_id,module_description'),
 ('dbo.plugin_perms_info', 'module_id,module_type,perm_id,desc,locale_id'),
 ('dbo.calendars', 'calendarid,calendarname'),
 ('dbo.calendar_dates', 'calendarid,date,datetype'),
 ('dbo.calendar_group_classes', 'groupclassesid,groupclassesname'),
 ('dbo.calendar_group_classes_members', 'groupclassesid,classid'),
 ('dbo.calendar_links', 'linkid,linkpriority,calendarid,currencycode,classid,groupclassesid'),
 ('dbo.calendar_securities', 'linkid,securitycode,securitytype'),
 ('dbo.security_tags', 'tag_id,tag_name_ru,tag_name_en,value_type'),
 ('dbo.security_tags_enums', 'tag_id,enum_index,enum_value_ru,enum_value_en'),
 ('dbo.trans', 'trans_id,user_id,trans_type,session_id,trans_status,server_time,reply_time,ts_number,exchange_number,client_code,trans_data,pure_trans_data,pure_trans_data1,trans_reply_data,scale,co_scale,qty_scale,onbehalf_uid,parent_trans_id,licensed'),
 ('dbo.trans_desc', 'trans_id,sessionid,class_id,fields_num,flags,trans_description,trans_description_eng,trans_info,trans_info_ex'),
 ('dbo.trans_field_desc', 'trans_id,sessionid,class_id,field_no,field_name,field_desc,field_desc_eng,field_size,field_type,flags,default_value,enum_count,enum_values,enum_values_eng'),
 ('dbo.trans_data', 'trans_id,part,trans_data1,trans_data2,trans_data3,trans_data4,pure_trans_data1,pure_trans_data2,pure_trans_data3,pure_trans_data4'),
 ('dbo.sessions', 'sessionid,tradedate'),
 ('dbo.stop_orders', 'stop_order_id,user_id,set_time,run_time,kill_time,expiry_date,status,trans_id,stop_type,trade_time,trade_id,activate_time,active_from_time,active_to_time,cancelled_user_id,reply_data,condition,scale,co_scale,co_class_code,co_security_code,so_order_flags,stop_price,stop_price2,offset,spread,co_order_price,linked_order,order_flags,co_order_volume,user_class_perms,class_code,sec_code,operation,price,volume,trdacc_id,firm_id,brokerref,client_code,generated_trans_id,result_order_num'),
 ('dbo.mssg', 'mssg_id,send_time,deliv_time,mssg,flags,from_user,to_user'),
 ('dbo.depo_limit', 'firm_id,client_code,set_time,msec,openbal,openlimit,limit_kind,user_id,wa_price_currcode,trdaccid,security_id,awg_price'),
 ('dbo.money_limit', 'firm_id,client_code,set_time,msec,openbal,openlimit,limit_kind,user_id,currcode,tag,leverage,qty_scale'),
 ('dbo.depo_limit_correction', 'firm_id,client_code,set_time,msec,openbal,openlimit,currentbal,currentlimit,limit_kind,user_seq,status,flags,user_id,wa_price_currcode,trdaccid,security_id,awg_price'),
 ('dbo.money_limit_correction', 'firm_id,client_code,set_time,msec,openbal,openlimit,currentbal,currentlimit,limit_kind,user_seq,status,flags,user_id,currcode,tag,qty_scale'),
 ('dbo.user_connect', 'user_id,trade_date,trade_time'),
 ('dbo.client_settings_profile', 'user_id,client_code,firm_id,set_time,commission_templ,marginal_templ,restriction_templ,complex_sec_mask,change_type'),
 ('dbo.dbupdates', 'script_num,update_date,majversion,minversion'),
 ('audit.audit_log', 'id,action_time,action_id,action,admin_uid,user_uid,db_user,action_details,action_parameter0,action_parameter1,action_parameter2,action_parameter3,action_parameter4,action_parameter5,action_parameter6,action_parameter7,action_parameter8,action_parameter9,action_parameter10,action_parameter11,action_parameter12,action_parameter13,action_parameter14,action_parameter15,action_parameter16,action_parameter17,action_parameter18,action_parameter19,blob'),
 ('audit.audit_texts', 'text_id,lang_id,text'),
 ('audit.audit_action_definitions_2', 'id,name,caption,description,template,parameter0_name,parameter1_name,parameter2_name,parameter3_name,parameter4_name,parameter5_name,parameter6_name,parameter7_name,parameter8_name,parameter9_name,parameter10_name,parameter11_name,parameter12_name,parameter13_name,parameter14_name,parameter15_name,parameter16_name,parameter17_name,parameter18_name,parameter19_name,parameter_blob_name,action_group'),
 ('dbo.verba_key_vb', 'user_id,person_first_name,person_middle_name,person_last_name,org_code,org_name,verba_key_id,disabled');

-- name, number of call parameters, positions of the INOUT parameters, and
-- what a call returns (void, a scalar type, record, or a set of rows).
CREATE TEMP TABLE expected_routines (fn text, nargs int, inout text, result text);
INSERT INTO expected_routines VALUES
 ('dbo.write_audit_event', 24, '', 'int4'),
 ('dbo.db_is_user_admin', 2, '2', 'int4'),
 ('dbo.db_is_user_trader', 2, '2', 'int4'),
 ('dbo.db_reset_user_admin_perms', 1, '', 'void'),
 ('dbo.db_reset_user_trade_perms', 1, '', 'void'),
 ('dbo._gasettraderoles', 2, '', 'void'),
 ('dbo._ganewroleperm', 5, '1', 'int4'),
 ('dbo.updateclientcodes', 4, '', 'void'),
 ('dbo.uscperm_copy', 2, '', 'void'),
 ('dbo.db_get_last_login_information', 5, '2,3,4,5', 'record'),
 ('dbo.db_store_last_login_information', 5, '', 'void'),
 ('dbo.org_ins', 5, '5', 'int4'),
 ('dbo.person_ins', 5, '5', 'int4'),
 ('dbo.user_ins', 13, '2,13', 'record'),
 ('dbo.rsa_ins', 16, '14', 'int4'),
 ('dbo.base_link_ins', 17, '17', 'int4'),
 ('dbo.db_reset_user_lock_info', 1, '', 'void'),
 ('dbo.gma_newcalendar', 2, '1', 'int4'),
 ('dbo.gma_delcalendar', 1, '', 'void'),
 ('dbo.gma_newcalendarlink', 6, '1', 'int4'),
 ('dbo.gma_delcalendarlink', 1, '', 'void'),
 ('dbo.gma_newgroupclasses', 2, '1', 'int4'),
 ('dbo.gma_delgroupclasses', 1, '', 'void'),
 ('dbo.security_class_ins', 11, '11', 'int4'),
 ('dbo.market_ins', 3, '3', 'int4'),
 ('dbo.role_ins', 3, '2', 'int4'),
 ('dbo.clientcode_filter', 2, '', 'set'),
 ('dbo.db_get_user_2auth_report', 3, '', 'set'),
 ('dbo.report_inactive_users', 1, '', 'set'),
 ('audit.audit_get_lang_action_definitions', 1, '', 'set'),
 ('audit.audit_select_log_count_proc', 28, '', 'set'),
 ('audit.audit_select_log_proc', 30, '', 'set'),
 ('audit.audit_select_log_proc_full', 32, '', 'set'),
 ('audit.audit_select_log_prev_deallib_open', 1, '', 'set');

CREATE TEMP TABLE problems (what text);

INSERT INTO problems
SELECT 'missing table ' || e.tab
FROM expected_tables AS e
WHERE to_regclass(e.tab) IS NULL;

INSERT INTO problems
SELECT 'missing column ' || e.tab || '.' || c
FROM expected_tables AS e
CROSS JOIN LATERAL unnest(string_to_array(e.cols, ',')) AS c
WHERE to_regclass(e.tab) IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM pg_attribute AS a
                  WHERE a.attrelid = to_regclass(e.tab) AND a.attname = c
                    AND a.attnum > 0 AND NOT a.attisdropped);

-- Writers address the rows of every table but the view through a key.
INSERT INTO problems
SELECT 'no primary key on ' || e.tab
FROM expected_tables AS e
JOIN pg_class AS t ON t.oid = to_regclass(e.tab)
WHERE t.relkind = 'r'
  AND NOT EXISTS (SELECT 1 FROM pg_index AS i WHERE i.indrelid = t.oid AND i.indisprimary);

INSERT INTO problems
SELECT 'missing routine ' || e.fn
FROM expected_routines AS e
WHERE NOT EXISTS (SELECT 1 FROM pg_proc AS p JOIN pg_namespace AS n ON n.oid = p.pronamespace
                  WHERE n.nspname || '.' || p.proname = e.fn);

INSERT INTO problems
SELECT format('routine %s: %s parameters, INOUT at [%s], returns %s, kind %s, search_path %s; expected %s, [%s], %s, a function with its own search_path',
              e.fn, p.pronargs,
              COALESCE((SELECT string_agg(m.ord::text, ',' ORDER BY m.ord)
                        FROM unnest(p.proargmodes) WITH ORDINALITY AS m(mode, ord) WHERE m.mode = 'b'), ''),
              CASE WHEN p.proretset THEN 'set' ELSE p.prorettype::regtype::text END,
              p.prokind, COALESCE(array_to_string(p.proconfig, ' '), 'unset'),
              e.nargs, e.inout, e.result)
FROM expected_routines AS e
JOIN pg_proc AS p ON true
JOIN pg_namespace AS n ON n.oid = p.pronamespace AND n.nspname || '.' || p.proname = e.fn
WHERE p.pronargs <> e.nargs
   OR COALESCE((SELECT string_agg(m.ord::text, ',' ORDER BY m.ord)
                FROM unnest(p.proargmodes) WITH ORDINALITY AS m(mode, ord) WHERE m.mode = 'b'), '') <> e.inout
   OR (CASE WHEN p.proretset THEN 'set'
            ELSE (SELECT t.typname FROM pg_type AS t WHERE t.oid = p.prorettype) END) <> e.result
   OR p.prokind <> 'f'
   OR NOT EXISTS (SELECT 1 FROM unnest(p.proconfig) AS s WHERE s LIKE 'search\_path=%');

-- Parameters bound as small integers arrive as integer literals when the
-- driver inlines them: a smallint parameter would not be found.
INSERT INTO problems
SELECT 'routine ' || n.nspname || '.' || p.proname || ' has a smallint parameter'
FROM pg_proc AS p JOIN pg_namespace AS n ON n.oid = p.pronamespace
WHERE n.nspname = 'dbo' AND 'int2'::regtype = ANY (p.proargtypes::oid[]);

-- One routine per name: overloads would make inlined literals ambiguous.
INSERT INTO problems
SELECT 'routine ' || n.nspname || '.' || p.proname || ' is overloaded'
FROM pg_proc AS p JOIN pg_namespace AS n ON n.oid = p.pronamespace
WHERE n.nspname = 'dbo'
GROUP BY n.nspname, p.proname HAVING count(*) > 1;

INSERT INTO problems
SELECT 'missing collation dbo.cyrillic_general_cs_as'
WHERE NOT EXISTS (SELECT 1 FROM pg_collation AS c JOIN pg_namespace AS n ON n.oid = c.collnamespace
                  WHERE n.nspname = 'dbo' AND c.collname = 'cyrillic_general_cs_as');

INSERT INTO problems
SELECT 'database time zone is ' || current_setting('TimeZone')
WHERE current_setting('TimeZone') <> 'UTC';

-- Seed data of a first start.
INSERT INTO problems
SELECT 'the newest DBUPDATES row is not 16.0 with script 195 or later'
WHERE NOT EXISTS (SELECT 1 FROM (SELECT * FROM dbo.DBUPDATES ORDER BY SCRIPT_NUM DESC LIMIT 1) AS d
                  WHERE d.MajVersion = 16 AND d.MinVersion = 0 AND d.SCRIPT_NUM >= 195);
INSERT INTO problems
SELECT 'missing system role ' || r FROM unnest(ARRAY[1000, 1001]) AS r
WHERE NOT EXISTS (SELECT 1 FROM dbo.ROLES WHERE ROLE_ID = r);
INSERT INTO problems
SELECT 'missing two-factor platform ' || p FROM unnest(ARRAY[1, 6]) AS p
WHERE NOT EXISTS (SELECT 1 FROM dbo.MIVO_2AUTH_PROVIDERS WHERE platformId = p);

-- Every event carries its action's id, and the readers' index exists.
INSERT INTO problems
SELECT 'audit events without an action id: ' || count(*)
FROM audit.AUDIT_LOG WHERE action_id IS NULL HAVING count(*) > 0;
INSERT INTO problems
SELECT 'missing index on audit.audit_log (action_id, action_time)'
WHERE NOT EXISTS (SELECT 1 FROM pg_index AS i
                  WHERE i.indrelid = 'audit.audit_log'::regclass
                    AND pg_get_indexdef(i.indexrelid) LIKE '%(action_id, action_time)');

DO $$
DECLARE
    v text;
BEGIN
    SELECT string_agg(what, E'\n' ORDER BY what) INTO v FROM problems;
    IF v IS NOT NULL THEN
        RAISE EXCEPTION E'schema check failed:\n%', v;
    END IF;
END;
$$;

SELECT 'schema check passed: ' || (SELECT count(*) FROM expected_tables) || ' tables, '
       || (SELECT count(*) FROM expected_routines) || ' routines' AS result;
