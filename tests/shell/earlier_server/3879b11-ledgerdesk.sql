-- The one way an account set's logins reach the server's roles.
--
-- Run by a PostgreSQL superuser once in every database the program uses (its
-- catalog and each account set's), as the README shows. It makes the role
-- ledgerdesk_keeper, which no one logs in as and which alone may create
-- roles, and the schema "ledgerdesk" of functions that run with its rights.
-- Each function checks who calls it (the login of the session), works only
-- on the roles of the account set named as the current database, and
-- refuses every role that was not made for that set: each role made here
-- carries a comment naming its set and kind, which no account-set login can
-- write. Names are quoted with format('%I'), values with format('%L'), and
-- every function runs with a fixed search_path. What they refuse they
-- refuse with SQLSTATE LD000 and a message for the operator.
--
-- Roles of an account set "<set>":
--   <set>          its logins' role (no login), named as its database, which
--                  alone may connect to it (pg_hba.conf's "samerole");
--   <set>-working  the rights of its operators who are not stopped (no
--                  login; no database or operator role can have that name);
--   <set>_00000    its administrator, owner of its database and tables;
--   <set>_<code>   each other operator (code: letters and digits, lower-cased).

-- What this session does comes from this file alone, whatever defaults the
-- database carries: an account set's administrator owns its database and
-- may give it a search_path (and with it operators and functions of their
-- own), a role to take on, or text rules that change what a literal means.
-- So the path is fixed before any statement that looks a name up, the
-- session acts as the superuser who connected, and every object a
-- statement here names outside the functions' bodies (which run with a
-- fixed path of their own) is named with its schema.
SET search_path = pg_catalog, pg_temp;
SET ROLE NONE;
SET standard_conforming_strings = on;
SET transform_null_equals = off;
SET check_function_bodies = on;
SET statement_timeout = 0;
SET lock_timeout = 0;
SET default_transaction_read_only = off;
SET client_min_messages = warning;

-- The keeper, and the schema of its functions, which nobody but the keeper
-- (or a superuser) may own or have anything in: a schema or an object there
-- that an account set's login made (a login an earlier set-up gave
-- CREATEROLE could) would run its own code as whoever calls it.
DO $$
DECLARE
    v_foreign pg_catalog.text;
BEGIN
    IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles
                    WHERE rolname OPERATOR(pg_catalog.=) 'ledgerdesk_keeper') THEN
        CREATE ROLE ledgerdesk_keeper NOLOGIN CREATEROLE;
    END IF;
    SELECT pg_catalog.string_agg(o.what, ', ' ORDER BY o.what) INTO v_foreign
      FROM (SELECT 'schema ledgerdesk' AS what, n.nspowner AS owner, true AS ours_kind
              FROM pg_catalog.pg_namespace n WHERE n.nspname OPERATOR(pg_catalog.=) 'ledgerdesk'
            UNION ALL
            SELECT 'function ' OPERATOR(pg_catalog.||) p.oid::pg_catalog.regprocedure::pg_catalog.text,
                   p.proowner, p.prokind OPERATOR(pg_catalog.=) ANY (ARRAY['f', 'p']::pg_catalog."char"[])
              FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid OPERATOR(pg_catalog.=) p.pronamespace
             WHERE n.nspname OPERATOR(pg_catalog.=) 'ledgerdesk'
            UNION ALL
            SELECT 'relation ' OPERATOR(pg_catalog.||) c.relname, c.relowner, false
              FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid OPERATOR(pg_catalog.=) c.relnamespace
             WHERE n.nspname OPERATOR(pg_catalog.=) 'ledgerdesk'
            UNION ALL
            SELECT 'type ' OPERATOR(pg_catalog.||) t.typname, t.typowner, false
              FROM pg_catalog.pg_type t JOIN pg_catalog.pg_namespace n ON n.oid OPERATOR(pg_catalog.=) t.typnamespace
             WHERE n.nspname OPERATOR(pg_catalog.=) 'ledgerdesk'
            UNION ALL
            SELECT 'operator ' OPERATOR(pg_catalog.||) o.oprname, o.oprowner, false
              FROM pg_catalog.pg_operator o JOIN pg_catalog.pg_namespace n ON n.oid OPERATOR(pg_catalog.=) o.oprnamespace
             WHERE n.nspname OPERATOR(pg_catalog.=) 'ledgerdesk'
            UNION ALL
            SELECT 'collation ' OPERATOR(pg_catalog.||) c.collname, c.collowner, false
              FROM pg_catalog.pg_collation c JOIN pg_catalog.pg_namespace n ON n.oid OPERATOR(pg_catalog.=) c.collnamespace
             WHERE n.nspname OPERATOR(pg_catalog.=) 'ledgerdesk'
            UNION ALL
            SELECT 'conversion ' OPERATOR(pg_catalog.||) c.conname, c.conowner, false
              FROM pg_catalog.pg_conversion c JOIN pg_catalog.pg_namespace n ON n.oid OPERATOR(pg_catalog.=) c.connamespace
             WHERE n.nspname OPERATOR(pg_catalog.=) 'ledgerdesk'
            UNION ALL
            SELECT 'text search configuration ' OPERATOR(pg_catalog.||) c.cfgname, c.cfgowner, false
              FROM pg_catalog.pg_ts_config c JOIN pg_catalog.pg_namespace n ON n.oid OPERATOR(pg_catalog.=) c.cfgnamespace
             WHERE n.nspname OPERATOR(pg_catalog.=) 'ledgerdesk'
            UNION ALL
            SELECT 'text search dictionary ' OPERATOR(pg_catalog.||) d.dictname, d.dictowner, false
              FROM pg_catalog.pg_ts_dict d JOIN pg_catalog.pg_namespace n ON n.oid OPERATOR(pg_catalog.=) d.dictnamespace
             WHERE n.nspname OPERATOR(pg_catalog.=) 'ledgerdesk'
            UNION ALL
            SELECT 'extension ' OPERATOR(pg_catalog.||) e.extname, e.extowner, false
              FROM pg_catalog.pg_extension e JOIN pg_catalog.pg_namespace n ON n.oid OPERATOR(pg_catalog.=) e.extnamespace
             WHERE n.nspname OPERATOR(pg_catalog.=) 'ledgerdesk') o
     WHERE NOT o.ours_kind
        OR NOT EXISTS (SELECT FROM pg_catalog.pg_roles r
                        WHERE r.oid OPERATOR(pg_catalog.=) o.owner
                          AND (r.rolsuper OR r.rolname OPERATOR(pg_catalog.=) 'ledgerdesk_keeper'));
    IF v_foreign IS NOT NULL THEN
        RAISE EXCEPTION '模式 ledgerdesk 中有不是由本程序的服务器文件建立的对象,请由超级用户删除后再运行此文件: %', v_foreign
            USING ERRCODE = 'LD000';
    END IF;
END
$$;

CREATE SCHEMA IF NOT EXISTS ledgerdesk AUTHORIZATION ledgerdesk_keeper;
ALTER SCHEMA ledgerdesk OWNER TO ledgerdesk_keeper;
REVOKE ALL ON SCHEMA ledgerdesk FROM PUBLIC;
GRANT USAGE ON SCHEMA ledgerdesk TO PUBLIC;

-- The comment a role of account set p_set of kind p_kind carries.
CREATE OR REPLACE FUNCTION ledgerdesk.mark(p_set pg_catalog.text,
                                           p_kind pg_catalog.text) RETURNS pg_catalog.text
    LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp
    AS $$ SELECT 'ledgerdesk account set ' || p_set || ': ' || p_kind $$;

-- False when role p_role does not exist, true when it exists and carries the
-- mark p_mark; any other existing role (another set's, one made by hand, a
-- predefined one, one with a server right) is refused.
CREATE OR REPLACE FUNCTION ledgerdesk.marked_role(p_role pg_catalog.text,
                                                  p_mark pg_catalog.text) RETURNS pg_catalog.bool
    LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    r record;
BEGIN
    SELECT oid, rolsuper, rolcreaterole, rolcreatedb, rolreplication, rolbypassrls INTO r
        FROM pg_roles WHERE rolname = p_role;
    IF NOT FOUND THEN
        RETURN false;
    END IF;
    IF r.rolsuper OR r.rolcreaterole OR r.rolcreatedb OR r.rolreplication OR r.rolbypassrls
       OR starts_with(p_role, 'pg_') OR shobj_description(r.oid, 'pg_authid') IS DISTINCT FROM p_mark THEN
        RAISE EXCEPTION '数据库服务器上已有登录名 %,它不属于此账套,不能使用!', p_role USING ERRCODE = 'LD000';
    END IF;
    RETURN true;
END
$$;

-- The account set (the current database) whose administrator is the
-- session's login; refuses every other caller.
CREATE OR REPLACE FUNCTION ledgerdesk.administered_set() RETURNS pg_catalog.text
    LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_set text := current_database();
BEGIN
    IF session_user::text <> v_set || '_00000' THEN
        RAISE EXCEPTION '只有此账套的系统管理员可以管理此账套的操作员!' USING ERRCODE = 'LD000';
    END IF;
    IF NOT ledgerdesk.marked_role(session_user::text, ledgerdesk.mark(v_set, 'operator 00000'))
       OR NOT ledgerdesk.marked_role(v_set, ledgerdesk.mark(v_set, 'logins'))
       OR NOT ledgerdesk.marked_role(v_set || '-working', ledgerdesk.mark(v_set, 'working operators')) THEN
        RAISE EXCEPTION '只有此账套的系统管理员可以管理此账套的操作员!' USING ERRCODE = 'LD000';
    END IF;
    RETURN v_set;
END
$$;

CREATE OR REPLACE FUNCTION ledgerdesk.operator_role(p_code pg_catalog.text) RETURNS pg_catalog.text
    LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    IF p_code IS NULL OR p_code !~ '^[A-Za-z0-9]{1,14}$' THEN
        RAISE EXCEPTION '操作员编号不能作为数据库登录名: %', p_code USING ERRCODE = 'LD000';
    END IF;
    -- A role named as a database is that database's set's logins' role (or
    -- a template's, or the server's): never an operator of this one.
    IF EXISTS (SELECT FROM pg_database WHERE datname = current_database() || '_' || lower(p_code)) THEN
        RAISE EXCEPTION '数据库服务器上已有登录名 %,它不属于此账套,不能使用!', current_database() || '_' || lower(p_code)
            USING ERRCODE = 'LD000';
    END IF;
    RETURN current_database() || '_' || lower(p_code);
END
$$;

-- The password clause: the program sends only the server's verifier of a
-- password (never the password); NULL leaves the role without one.
CREATE OR REPLACE FUNCTION ledgerdesk.password_clause(p_verifier pg_catalog.text,
                                                      p_valid_until pg_catalog.timestamptz) RETURNS pg_catalog.text
    LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    IF p_verifier IS NOT NULL
       AND p_verifier !~ '^SCRAM-SHA-256\$[0-9]+:[A-Za-z0-9+/=]+\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$' THEN
        RAISE EXCEPTION '密码的形式不对' USING ERRCODE = 'LD000';
    END IF;
    RETURN CASE WHEN p_verifier IS NULL THEN 'PASSWORD NULL' ELSE format('PASSWORD %L', p_verifier) END
        || format(' VALID UNTIL %L', COALESCE(p_valid_until::text, 'infinity'));
END
$$;

-- An operator's login role, a member of the set's logins' role, and of its
-- working operators' role when it may log in.
CREATE OR REPLACE FUNCTION ledgerdesk.create_operator(p_code pg_catalog.text, p_verifier pg_catalog.text,
                                                      p_can_login pg_catalog.bool,
                                                      p_valid_until pg_catalog.timestamptz) RETURNS pg_catalog.void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_set text := ledgerdesk.administered_set();
    v_role text := ledgerdesk.operator_role(p_code);
    v_mark text := ledgerdesk.mark(v_set, 'operator ' || lower(p_code));
BEGIN
    IF lower(p_code) = '00000' OR ledgerdesk.marked_role(v_role, v_mark) THEN
        RAISE EXCEPTION '数据库服务器上已有此操作员的登录名: %', v_role USING ERRCODE = 'LD000';
    END IF;
    EXECUTE format('CREATE ROLE %I %s %s', v_role, CASE WHEN p_can_login THEN 'LOGIN' ELSE 'NOLOGIN' END,
                   ledgerdesk.password_clause(p_verifier, p_valid_until));
    EXECUTE format('COMMENT ON ROLE %I IS %L', v_role, v_mark);
    EXECUTE format('GRANT %I TO %I', v_set, v_role);
    IF p_can_login THEN
        EXECUTE format('GRANT %I TO %I', v_set || '-working', v_role);
    END IF;
END
$$;

-- The operator's role when it is this set's; refuses every other.
CREATE OR REPLACE FUNCTION ledgerdesk.own_operator(p_set pg_catalog.text,
                                                   p_code pg_catalog.text) RETURNS pg_catalog.text
    LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_role text := ledgerdesk.operator_role(p_code);
BEGIN
    IF NOT ledgerdesk.marked_role(v_role, ledgerdesk.mark(p_set, 'operator ' || lower(p_code))) THEN
        RAISE EXCEPTION '数据库服务器上没有此操作员的登录名: %', v_role USING ERRCODE = 'LD000';
    END IF;
    RETURN v_role;
END
$$;

-- The role of operator p_code of the caller's set, for its administrator
-- alone; p_not_administrator, when given, refuses the administrator's own.
CREATE OR REPLACE FUNCTION ledgerdesk.managed_operator(p_code pg_catalog.text,
                                                       p_not_administrator pg_catalog.text) RETURNS pg_catalog.text
    LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_role text := ledgerdesk.own_operator(ledgerdesk.administered_set(), p_code);
BEGIN
    IF lower(p_code) = '00000' AND p_not_administrator IS NOT NULL THEN
        RAISE EXCEPTION '%', p_not_administrator USING ERRCODE = 'LD000';
    END IF;
    RETURN v_role;
END
$$;

CREATE OR REPLACE FUNCTION ledgerdesk.drop_operator(p_code pg_catalog.text) RETURNS pg_catalog.void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    EXECUTE format('DROP ROLE %I', ledgerdesk.managed_operator(p_code, '系统管理员不能删除!'));
END
$$;

-- Stops an operator (no login, and out of the working operators' role, so
-- that a session already open loses its access at its next statement) or
-- lets them work again.
CREATE OR REPLACE FUNCTION ledgerdesk.set_operator_login(p_code pg_catalog.text,
                                                         p_can_login pg_catalog.bool) RETURNS pg_catalog.void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_role text := ledgerdesk.managed_operator(p_code, '系统管理员不能停用!');
    v_working text := current_database() || '-working';
BEGIN
    IF p_can_login THEN
        EXECUTE format('ALTER ROLE %I LOGIN', v_role);
        EXECUTE format('GRANT %I TO %I', v_working, v_role);
    ELSE
        EXECUTE format('ALTER ROLE %I NOLOGIN', v_role);
        EXECUTE format('REVOKE %I FROM %I', v_working, v_role);
    END IF;
END
$$;

CREATE OR REPLACE FUNCTION ledgerdesk.set_operator_password(p_code pg_catalog.text,
                                                            p_verifier pg_catalog.text,
                                                            p_valid_until pg_catalog.timestamptz) RETURNS pg_catalog.void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_role text := ledgerdesk.managed_operator(p_code, NULL);
BEGIN
    IF p_verifier IS NULL THEN
        RAISE EXCEPTION '密码不能为空' USING ERRCODE = 'LD000';
    END IF;
    EXECUTE format('ALTER ROLE %I %s', v_role, ledgerdesk.password_clause(p_verifier, p_valid_until));
END
$$;

-- The session's own operator changes their password; it no longer expires.
CREATE OR REPLACE FUNCTION ledgerdesk.change_own_password(p_verifier pg_catalog.text) RETURNS pg_catalog.void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_set text := current_database();
    v_role text := session_user::text;
    v_code text;
BEGIN
    IF p_verifier IS NULL OR left(v_role, length(v_set) + 1) <> v_set || '_' THEN
        RAISE EXCEPTION '只能修改自己的密码!' USING ERRCODE = 'LD000';
    END IF;
    v_code := substr(v_role, length(v_set) + 2);
    PERFORM ledgerdesk.own_operator(v_set, v_code);
    EXECUTE format('ALTER ROLE %I %s', v_role, ledgerdesk.password_clause(p_verifier, NULL));
END
$$;

-- The administrator gives up a membership the server's administrator gave
-- them for a move (of the earlier shared login): it only takes rights away.
CREATE OR REPLACE FUNCTION ledgerdesk.leave_role(p_role pg_catalog.text) RETURNS pg_catalog.void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    PERFORM ledgerdesk.administered_set();
    IF pg_has_role(session_user, p_role, 'MEMBER') THEN
        EXECUTE format('REVOKE %I FROM %I', p_role, session_user);
    END IF;
END
$$;

-- Refuses every caller but a superuser of the server.
CREATE OR REPLACE FUNCTION ledgerdesk.require_superuser() RETURNS pg_catalog.void
    LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    IF NOT (SELECT rolsuper FROM pg_roles WHERE rolname = session_user) THEN
        RAISE EXCEPTION '只有数据库服务器的超级用户可以建立账套的登录名' USING ERRCODE = 'LD000';
    END IF;
END
$$;

-- Makes the role p_role (no login) carrying p_mark, unless it is there with
-- that mark already.
CREATE OR REPLACE FUNCTION ledgerdesk.ensure_set_role(p_role pg_catalog.text,
                                                      p_mark pg_catalog.text) RETURNS pg_catalog.void
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    IF NOT ledgerdesk.marked_role(p_role, p_mark) THEN
        EXECUTE format('CREATE ROLE %I NOLOGIN', p_role);
        EXECUTE format('COMMENT ON ROLE %I IS %L', p_role, p_mark);
    END IF;
END
$$;

-- Refuses the existing role p_role for account set p_set unless it is a
-- member of the roles p_groups alone and, when p_members is true, has no
-- members but this set's operators (none otherwise): a role made ahead of
-- time, with its mark, by a login that once held CREATEROLE may hide a
-- member or a membership of that login's choosing.
CREATE OR REPLACE FUNCTION ledgerdesk.require_confined(p_role pg_catalog.text, p_set pg_catalog.text,
                                                       p_groups pg_catalog.text[],
                                                       p_members pg_catalog.bool) RETURNS pg_catalog.void
    LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    IF EXISTS (SELECT FROM pg_auth_members a JOIN pg_roles g ON g.oid = a.roleid JOIN pg_roles r ON r.oid = a.member
                WHERE r.rolname = p_role AND g.rolname <> ALL (p_groups))
       OR EXISTS (SELECT FROM pg_auth_members a JOIN pg_roles g ON g.oid = a.roleid JOIN pg_roles r ON r.oid = a.member
                   WHERE g.rolname = p_role
                     AND (NOT p_members
                          OR NOT starts_with(COALESCE(shobj_description(r.oid, 'pg_authid'), ''),
                                             ledgerdesk.mark(p_set, 'operator ')))) THEN
        RAISE EXCEPTION '数据库服务器上已有登录名 %,它不属于此账套,不能使用!', p_role USING ERRCODE = 'LD000';
    END IF;
END
$$;

-- Run by the server's superuser in a new account set's database: the
-- logins' and working operators' roles and the administrator's login with
-- their password.
CREATE OR REPLACE FUNCTION ledgerdesk.add_account_set(p_password pg_catalog.text) RETURNS pg_catalog.void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_set text := current_database();
    v_admin text := current_database() || '_00000';
BEGIN
    PERFORM ledgerdesk.require_superuser();
    IF v_set !~ '^[a-z][a-z0-9_]{0,47}$' THEN
        RAISE EXCEPTION '数据库名称不合法: %', v_set USING ERRCODE = 'LD000';
    END IF;
    IF p_password IS NULL OR length(p_password) < 8 THEN
        RAISE EXCEPTION '系统管理员的密码至少要有8个字符' USING ERRCODE = 'LD000';
    END IF;
    PERFORM ledgerdesk.ensure_set_role(v_set, ledgerdesk.mark(v_set, 'logins'));
    PERFORM ledgerdesk.ensure_set_role(v_set || '-working', ledgerdesk.mark(v_set, 'working operators'));
    PERFORM ledgerdesk.require_confined(v_set, v_set, ARRAY[]::text[], true);
    PERFORM ledgerdesk.require_confined(v_set || '-working', v_set, ARRAY[]::text[], true);
    IF ledgerdesk.marked_role(v_admin, ledgerdesk.mark(v_set, 'operator 00000')) THEN
        PERFORM ledgerdesk.require_confined(v_admin, v_set, ARRAY[v_set, 'ledgerdesk_catalog'], false);
        EXECUTE format('ALTER ROLE %I LOGIN PASSWORD %L', v_admin, p_password);
    ELSE
        EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L', v_admin, p_password);
        EXECUTE format('COMMENT ON ROLE %I IS %L', v_admin, ledgerdesk.mark(v_set, 'operator 00000'));
    END IF;
    EXECUTE format('GRANT %I TO %I', v_set, v_admin);
    IF EXISTS (SELECT FROM pg_roles WHERE rolname = 'ledgerdesk_catalog') THEN
        EXECUTE format('GRANT ledgerdesk_catalog TO %I', v_admin);
    END IF;
END
$$;

-- What the working operators may do on each table of an account set,
-- decided table by table from what the program's operator commands write:
-- 'write' (read, add, change, delete), 'append' (read and add: the
-- operation log), 'settings' (every row read, and written only where the
-- server's row policy lets: the numbering of goods, staff, partners and
-- goods structures, and the cost method), 'read', 'none'. Every list an
-- administrator's command reads to decide what it changes (the data
-- clearing's items, the rights tree), and what the administrator keeps
-- (operators, roles, version, company, the goods' own columns), is
-- 'read'; the initial passwords' hashes, which no operator's command
-- reads on a server (the server checks the passwords), are 'none', as the
-- operators' own password column is; a table named nowhere here is read
-- only.
CREATE OR REPLACE FUNCTION ledgerdesk.operator_table_rights() RETURNS TABLE (tablename pg_catalog.text,
                                                            rights pg_catalog.text)
    LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp
    AS $$
    -- What the administrator keeps, and the lists its commands obey.
    SELECT t, 'read' FROM unnest(ARRAY['sp_czyb', 'sp_jsqxb', 'sp_xtqxb', 'sp_xtbb', 'sp_gsxxb',
                                       'sp_sjqkb', 'sp_sp_columnb']) t
    UNION ALL
    -- The operation log, the system settings, the initial passwords.
    VALUES ('sp_czrzb', 'append'), ('sp_szb', 'settings'), ('sp_czycsmmb', 'none')
    UNION ALL
    SELECT t, 'write' FROM unnest(ARRAY[
        -- Numbers, report templates, grid layouts, entry and picker settings.
        'sp_lsh', 'sp_reportb', 'sp_jmwgxslb', 'sp_kdszb',
        -- Master data: staff, departments, partners and their contacts,
        -- warehouses, and the dictionaries kept in 基础资料.
        'sp_ryb', 'sp_bmb', 'sp_wldwb', 'sp_wldw_lxrb', 'sp_ckb', 'sp_flb', 'sp_dwb', 'sp_jzfsb', 'sp_zffsb',
        'sp_zhxxb', 'sp_bbyhlb', 'sp_rklbb', 'sp_cklbb', 'sp_dqb', 'sp_hyb', 'sp_wldwflb', 'sp_wldwlyb',
        'sp_kctzyyb',
        -- Goods, their units, barcodes, customers' and suppliers' prices,
        -- and the cost method the stocktake chooses.
        'sp_spb', 'sp_sp_dwb', 'sp_sp_txmb', 'sp_sp_khb', 'sp_sp_gysb', 'sp_sp_gqtb', 'sp_spcbjsfsb',
        -- Stock and its ledger, written by the documents' audits.
        'sp_spkcb', 'sp_spkclslsb', 'sp_kcczjlb',
        -- The documents, each header with its lines.
        'sp_cgjhb', 'sp_cgjhjlb', 'sp_xschb', 'sp_xschjlb', 'sp_fkdb', 'sp_fkdjlb', 'sp_fkdjl02b', 'sp_skdb',
        'sp_skdjlb', 'sp_skdjl02b', 'sp_cgsqb', 'sp_cgsqjlb', 'sp_cgddb', 'sp_cgddjlb', 'sp_xsbjb', 'sp_xsbjjlb',
        'sp_xsddb', 'sp_xsddjlb', 'sp_sprkb', 'sp_sprkjlb', 'sp_spckb', 'sp_spckjlb', 'sp_spgzb', 'sp_spgzjlb',
        'sp_zzycxb', 'sp_zzycxjlb', 'sp_zzycxjl02b', 'sp_sppdb', 'sp_sppdjlb', 'sp_jrdb', 'sp_jrdjlb',
        'sp_jrghdb', 'sp_jrghdjlb', 'sp_jcdb', 'sp_jcdjlb', 'sp_jcghdb', 'sp_jcghdjlb', 'sp_zsdb', 'sp_zsdjlb',
        'sp_hzdb', 'sp_hzdjlb', 'sp_wfjgrkb', 'sp_wfjgrkjlb', 'sp_wfjgckb', 'sp_wfjgckjlb', 'sp_spdbb',
        'sp_spdbjlb', 'sp_kctzb', 'sp_kctzjlb', 'sp_lydb', 'sp_lydjlb', 'sp_lyghdb', 'sp_lyghdjlb', 'sp_lldb',
        'sp_lldjlb', 'sp_llghdb', 'sp_llghdjlb', 'sp_scrkb', 'sp_scrkjlb']) t
$$;

-- The rights of the account set's working operators (of its logins' role
-- where the server's administrator never made that role) on each of its
-- tables, one by one, as operator_table_rights says; the password column
-- of the operators' table is not readable at all. Runs with the caller's
-- rights: the set's administrator (the tables' owner) in each step that
-- makes or changes tables and at each of their logins, or the server's
-- superuser. It reads the server's catalogs alone and changes grants and
-- the settings' policies, so it evaluates nothing a set's login made.
CREATE OR REPLACE FUNCTION ledgerdesk.grant_operator_rights() RETURNS pg_catalog.void
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_set text := current_database();
    v_group text := current_database() || '-working';
    v_keys text[] := ARRAY['spbh', 'rybh', 'wldwbh', 'gzbh', 'spcbjsfs'];
    v_own text;
    t record;
BEGIN
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = v_group) THEN
        v_group := v_set;
    END IF;
    FOR t IN SELECT p.tablename, COALESCE(r.rights, 'read') AS rights
               FROM pg_tables p LEFT JOIN ledgerdesk.operator_table_rights() r ON r.tablename = p.tablename
              WHERE p.schemaname = 'public' ORDER BY p.tablename LOOP
        EXECUTE format('REVOKE ALL ON public.%I FROM %I', t.tablename, v_group);
        IF t.tablename = 'sp_czyb' THEN
            EXECUTE format('GRANT SELECT (%s) ON public.%I TO %I',
                           (SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) FROM pg_attribute
                             WHERE attrelid = format('public.%I', t.tablename)::regclass AND attnum > 0
                               AND NOT attisdropped AND lower(attname) <> 'mm'),
                           t.tablename, v_group);
        ELSIF t.rights IN ('write', 'settings') THEN
            EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON public.%I TO %I', t.tablename, v_group);
        ELSIF t.rights = 'append' THEN
            EXECUTE format('GRANT SELECT, INSERT ON public.%I TO %I', t.tablename, v_group);
        ELSIF t.rights = 'none' THEN
            NULL;
        ELSE
            EXECUTE format('GRANT SELECT ON public.%I TO %I', t.tablename, v_group);
        END IF;
    END LOOP;
    -- What 修改 changes of a custom column's definition (its caption, width,
    -- order, default, flags and common values) is the operators' to change;
    -- its code and kind, which name and type the column of sp_spb that the
    -- administrator's steps add and drop, stay theirs.
    IF to_regclass('public.sp_sp_columnb') IS NOT NULL THEN
        EXECUTE format('GRANT UPDATE (zdmc, xskd, px, mrz, bt, zdjzbxs, bxwcyz, cyz) ON public.sp_sp_columnb TO %I',
                       v_group);
    END IF;
    -- Numbers are drawn, never set back.
    EXECUTE format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM %I', v_group);
    EXECUTE format('GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO %I', v_group);
    IF to_regclass('public.sp_szb') IS NULL THEN
        RETURN;
    END IF;
    -- The policies are made again only when they are missing or name other
    -- rows: changing them locks the table against every PC for a moment.
    -- The server shows the write policy's list as
    -- "... ANY (ARRAY['spbh'::character varying, ...])".
    IF (SELECT relrowsecurity FROM pg_class WHERE oid = 'public.sp_szb'::regclass)
       AND EXISTS (SELECT FROM pg_policies WHERE schemaname = 'public' AND tablename = 'sp_szb'
                      AND policyname = 'operators_read' AND qual = 'true' AND v_group::name = ANY (roles))
       AND EXISTS (SELECT FROM pg_policies p WHERE schemaname = 'public' AND tablename = 'sp_szb'
                      AND policyname = 'operators_write' AND v_group::name = ANY (roles)
                      AND (SELECT bool_and(strpos(p.qual, quote_literal(k) || '::') > 0) FROM unnest(v_keys) k)
                      AND length(p.qual) - length(replace(p.qual, '''', '')) = 2 * cardinality(v_keys)) THEN
        RETURN;
    END IF;
    v_own := format('gjz IN (%s)', (SELECT string_agg(quote_literal(k), ', ') FROM unnest(v_keys) k));
    ALTER TABLE public.sp_szb ENABLE ROW LEVEL SECURITY;
    DROP POLICY IF EXISTS operators_read ON public.sp_szb;
    DROP POLICY IF EXISTS operators_write ON public.sp_szb;
    EXECUTE format('CREATE POLICY operators_read ON public.sp_szb FOR SELECT TO %I USING (true)', v_group);
    EXECUTE format('CREATE POLICY operators_write ON public.sp_szb FOR ALL TO %I USING (%s) WITH CHECK (%s)',
                   v_group, v_own, v_own);
END
$$;

-- Holds the role p_role to its place: no server right, a member of the
-- roles p_groups alone, and with no members but p_members. What a login
-- holding CREATEROLE once gave it (other roles, predefined ones included,
-- and members of its own) goes.
CREATE OR REPLACE FUNCTION ledgerdesk.confine_role(p_role pg_catalog.text, p_groups pg_catalog.text[],
                                                   p_members pg_catalog.text[]) RETURNS pg_catalog.void
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    m record;
BEGIN
    EXECUTE format('ALTER ROLE %I NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS', p_role);
    FOR m IN SELECT g.rolname AS grp, r.rolname AS mem, pg_get_userbyid(a.grantor) AS grantor
               FROM pg_auth_members a JOIN pg_roles g ON g.oid = a.roleid JOIN pg_roles r ON r.oid = a.member
              WHERE (r.rolname = p_role AND g.rolname <> ALL (p_groups))
                 OR (g.rolname = p_role AND r.rolname <> ALL (p_members)) LOOP
        EXECUTE format('REVOKE %I FROM %I GRANTED BY %I', m.grp, m.mem, m.grantor);
    END LOOP;
END
$$;

-- Takes the existing role p_role as the account set's, with the mark
-- p_mark, refusing a predefined role and one that carries any other mark;
-- then confines it (see confine_role).
CREATE OR REPLACE FUNCTION ledgerdesk.adopt_role(p_role pg_catalog.text, p_mark pg_catalog.text,
                                                 p_groups pg_catalog.text[],
                                                 p_members pg_catalog.text[]) RETURNS pg_catalog.void
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_mark text := (SELECT shobj_description(oid, 'pg_authid') FROM pg_roles WHERE rolname = p_role);
BEGIN
    IF starts_with(p_role, 'pg_') OR (v_mark IS NOT NULL AND v_mark <> p_mark) THEN
        RAISE EXCEPTION '数据库服务器上已有登录名 %,它不属于此账套,不能使用!', p_role USING ERRCODE = 'LD000';
    END IF;
    EXECUTE format('COMMENT ON ROLE %I IS %L', p_role, p_mark);
    PERFORM ledgerdesk.confine_role(p_role, p_groups, p_members);
END
$$;

-- Drops the group an earlier set-up made every administrator a member of,
-- once it has no member left and owns nothing.
CREATE OR REPLACE FUNCTION ledgerdesk.drop_former_admins() RETURNS pg_catalog.void
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    IF EXISTS (SELECT FROM pg_roles WHERE rolname = 'ledgerdesk_admins')
       AND NOT EXISTS (SELECT FROM pg_auth_members a JOIN pg_roles g ON g.oid = a.roleid
                        WHERE g.rolname = 'ledgerdesk_admins') THEN
        BEGIN
            DROP ROLE ledgerdesk_admins;
        EXCEPTION WHEN dependent_objects_still_exist THEN
            RAISE NOTICE 'ledgerdesk_admins still owns objects or rights in another database and stays';
        END;
    END IF;
END
$$;

-- Refuses, unless the relation p_table is a plain table owned by p_owner
-- with no rule, no trigger of its owner's, no row policy and columns of the
-- server's own types alone: only then does reading it (or writing it, where
-- the caller has checked that too) run nothing its owner wrote. The caller
-- holds it locked before asking, so nothing changes it until the
-- transaction ends.
CREATE OR REPLACE FUNCTION ledgerdesk.require_plain_table(p_table pg_catalog.text,
                                                          p_owner pg_catalog.text) RETURNS pg_catalog.void
    LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_rel oid := to_regclass(p_table);
BEGIN
    IF v_rel IS NULL
       OR NOT EXISTS (SELECT FROM pg_class c WHERE c.oid = v_rel AND c.relkind = 'r' AND NOT c.relrowsecurity
                        AND c.relowner = to_regrole(p_owner))
       OR EXISTS (SELECT FROM pg_rewrite WHERE ev_class = v_rel)
       OR EXISTS (SELECT FROM pg_trigger WHERE tgrelid = v_rel AND NOT tgisinternal)
       OR EXISTS (SELECT FROM pg_policy WHERE polrelid = v_rel)
       OR EXISTS (SELECT FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid
                   WHERE a.attrelid = v_rel AND a.attnum > 0 AND NOT a.attisdropped
                     AND t.typnamespace <> 'pg_catalog'::regnamespace) THEN
        RAISE EXCEPTION '表 % 不是 % 的普通数据表(它是视图,或带有规则、触发器、行安全策略或自定义类型),请由超级用户检查后再运行',
            p_table, p_owner USING ERRCODE = 'LD000';
    END IF;
END
$$;

-- The roles on the server that a login which once held CREATEROLE could
-- have made or shaped and that the adoption in progress does not take over
-- (p_taken), comma-separated, or NULL when there is none: every role
-- holding a membership that neither a superuser nor ledgerdesk_keeper
-- granted (an earlier administrator's work), save an earlier set's own
-- operator in its own logins' role, granted by its own administrator;
-- every role carrying the mark of a set whose database does not exist;
-- and every role named as a database that is not an account set's own
-- logins' role.
CREATE OR REPLACE FUNCTION ledgerdesk.unadoptable_roles(p_taken pg_catalog.text[]) RETURNS pg_catalog.text
    LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp
    AS $$
    SELECT string_agg(DISTINCT s.rolname, ', ' ORDER BY s.rolname) FROM (
        SELECT r.rolname::text AS rolname
          FROM pg_auth_members a JOIN pg_roles r ON r.oid = a.member JOIN pg_roles g ON g.oid = a.roleid
         WHERE NOT EXISTS (SELECT FROM pg_roles k WHERE k.oid = a.grantor
                             AND (k.rolsuper OR k.rolname = 'ledgerdesk_keeper'))
           AND NOT (starts_with(r.rolname, g.rolname || '_')
                    AND pg_get_userbyid(a.grantor) = g.rolname || '_00000'
                    AND EXISTS (SELECT FROM pg_database d WHERE d.datname = g.rolname
                                  AND pg_get_userbyid(d.datdba) = g.rolname || '_00000')
                    AND NOT EXISTS (SELECT FROM pg_database d WHERE d.datname = r.rolname))
        UNION ALL
        SELECT r.rolname FROM pg_roles r
         WHERE shobj_description(r.oid, 'pg_authid') ~ '^ledgerdesk account set '
           AND NOT EXISTS (SELECT FROM pg_database d
                            WHERE starts_with(shobj_description(r.oid, 'pg_authid'),
                                              'ledgerdesk account set ' || d.datname || ': '))
        UNION ALL
        SELECT r.rolname FROM pg_roles r JOIN pg_database d ON d.datname = r.rolname
         WHERE NOT r.rolsuper AND r.rolname <> 'ledgerdesk_catalog'
           AND pg_get_userbyid(d.datdba) <> r.rolname || '_00000') s
     WHERE s.rolname <> ALL (p_taken)
$$;

-- Run once by the server's superuser in the database of an account set
-- that an earlier set-up made (its administrator holding CREATEROLE and a
-- member of ledgerdesk_admins, its roles unmarked, its operators granted
-- every table), after the catalog's step: brings it under the rules above
-- in one transaction, or refuses with nothing changed. Only roles that are
-- really this set's are taken: its logins' role (a member of no other role,
-- so no other set's operator), its administrator and the operators its
-- table sp_czyb lists (each a member of its logins' role); a role another
-- set has marked is refused.
CREATE OR REPLACE FUNCTION ledgerdesk.adopt_account_set() RETURNS pg_catalog.void
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_set text := current_database();
    v_admin text := current_database() || '_00000';
    v_working text := current_database() || '-working';
    v_members text[] := ARRAY[]::text[];
    v_workers text[] := ARRAY[]::text[];
    v_others text;
    v_role text;
    o record;
BEGIN
    PERFORM ledgerdesk.require_superuser();
    IF to_regclass('public.sp_czyb') IS NULL THEN
        RAISE EXCEPTION '数据库 % 不是账套数据库', v_set USING ERRCODE = 'LD000';
    END IF;
    -- The operators' table is the administrator's: it is read only once it
    -- is known to run nothing of theirs, and it stays as read until the end.
    PERFORM ledgerdesk.require_plain_table('public.sp_czyb', v_admin);
    LOCK TABLE public.sp_czyb IN SHARE MODE;
    PERFORM ledgerdesk.require_plain_table('public.sp_czyb', v_admin);
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = v_set)
       OR EXISTS (SELECT FROM pg_auth_members a JOIN pg_roles r ON r.oid = a.member WHERE r.rolname = v_set) THEN
        RAISE EXCEPTION '数据库服务器上已有登录名 %,它不属于此账套,不能使用!', v_set USING ERRCODE = 'LD000';
    END IF;
    -- The operators with a role: codes of letters and digits alone, since
    -- any other could name a role of another set.
    FOR o IN SELECT r.rolname, c.sfty FROM ONLY public.sp_czyb c JOIN pg_roles r ON r.rolname = v_set || '_' || lower(c.czybh)
              WHERE c.czybh ~ '^[A-Za-z0-9]{1,14}$' ORDER BY c.czybh LOOP
        IF NOT EXISTS (SELECT FROM pg_auth_members a JOIN pg_roles g ON g.oid = a.roleid
                         JOIN pg_roles r ON r.oid = a.member WHERE g.rolname = v_set AND r.rolname = o.rolname)
           OR EXISTS (SELECT FROM pg_database WHERE datname = o.rolname) THEN
            RAISE EXCEPTION '数据库服务器上已有登录名 %,它不属于此账套,不能使用!', o.rolname USING ERRCODE = 'LD000';
        END IF;
        v_members := v_members || o.rolname::text;
        IF o.rolname <> v_admin AND o.sfty IS DISTINCT FROM 'Y' THEN
            v_workers := v_workers || o.rolname::text;
        END IF;
    END LOOP;
    IF NOT v_admin = ANY (v_members) THEN
        RAISE EXCEPTION '数据库服务器上没有系统管理员的登录名: %', v_admin USING ERRCODE = 'LD000';
    END IF;
    IF (SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = v_set) <> v_admin THEN
        RAISE EXCEPTION '账套数据库 % 不属于系统管理员的登录名 %,请按说明设置数据库服务器!', v_set, v_admin
            USING ERRCODE = 'LD000';
    END IF;
    v_others := ledgerdesk.unadoptable_roles(ARRAY[v_set, v_admin, v_working] || v_members);
    IF v_others IS NOT NULL THEN
        RAISE EXCEPTION '数据库服务器上有以前的系统管理员可能建立或改动过的登录名,请先删除它们或收回它们的成员资格: %', v_others
            USING ERRCODE = 'LD000';
    END IF;
    PERFORM ledgerdesk.ensure_set_role(v_working, ledgerdesk.mark(v_set, 'working operators'));
    PERFORM ledgerdesk.confine_role(v_working, ARRAY[]::text[], v_workers);
    PERFORM ledgerdesk.adopt_role(v_set, ledgerdesk.mark(v_set, 'logins'), ARRAY[]::text[], v_members);
    EXECUTE format('ALTER ROLE %I NOLOGIN', v_set);
    PERFORM ledgerdesk.adopt_role(v_admin, ledgerdesk.mark(v_set, 'operator 00000'),
                                  ARRAY[v_set, 'ledgerdesk_catalog'], ARRAY[]::text[]);
    FOREACH v_role IN ARRAY v_members LOOP
        CONTINUE WHEN v_role = v_admin;
        PERFORM ledgerdesk.adopt_role(v_role, ledgerdesk.mark(v_set, 'operator ' || substr(v_role, length(v_set) + 2)),
                                      CASE WHEN v_role = ANY (v_workers) THEN ARRAY[v_set, v_working] ELSE ARRAY[v_set] END,
                                      ARRAY[]::text[]);
        IF v_role = ANY (v_workers) THEN
            EXECUTE format('GRANT %I TO %I', v_working, v_role);
        ELSE
            EXECUTE format('ALTER ROLE %I NOLOGIN', v_role);
        END IF;
    END LOOP;
    EXECUTE format('REVOKE ALL ON DATABASE %I FROM PUBLIC', v_set);
    EXECUTE format('GRANT CONNECT ON DATABASE %I TO %I', v_set, v_set);
    -- What the earlier set-up granted the logins' role on every table (views
    -- included) and sequence goes; the working operators' role gets this
    -- version's rights.
    FOR v_role IN SELECT relname FROM pg_class
                   WHERE relnamespace = 'public'::regnamespace AND relkind IN ('r', 'p', 'v', 'm', 'f') LOOP
        EXECUTE format('REVOKE ALL ON public.%I FROM %I', v_role, v_set);
    END LOOP;
    EXECUTE format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM %I', v_set);
    PERFORM ledgerdesk.grant_operator_rights();
    PERFORM ledgerdesk.drop_former_admins();
END
$$;

-- Gives every routine of the schema to the keeper: run at the end of this
-- file and of server/catalog.sql.
CREATE OR REPLACE PROCEDURE ledgerdesk.keep_functions()
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    f regprocedure;
BEGIN
    FOR f IN SELECT p.oid FROM pg_proc p WHERE p.pronamespace = 'ledgerdesk'::regnamespace
                                            AND p.prokind IN ('f', 'p') LOOP
        EXECUTE format('ALTER ROUTINE %s OWNER TO ledgerdesk_keeper', f);
    END LOOP;
END
$$;
CALL ledgerdesk.keep_functions();

-- The helpers run only inside the functions above; each of those checks its
-- caller itself. The working operators' rights are granted with the
-- caller's own rights, so anyone may call that one.
REVOKE ALL ON ALL ROUTINES IN SCHEMA ledgerdesk FROM PUBLIC;
GRANT EXECUTE ON FUNCTION ledgerdesk.create_operator(pg_catalog.text, pg_catalog.text, pg_catalog.bool, pg_catalog.timestamptz),
    ledgerdesk.drop_operator(pg_catalog.text), ledgerdesk.set_operator_login(pg_catalog.text, pg_catalog.bool),
    ledgerdesk.set_operator_password(pg_catalog.text, pg_catalog.text, pg_catalog.timestamptz), ledgerdesk.change_own_password(pg_catalog.text),
    ledgerdesk.leave_role(pg_catalog.text), ledgerdesk.grant_operator_rights(),
    ledgerdesk.operator_table_rights() TO PUBLIC;
