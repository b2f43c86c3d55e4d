#!/usr/bin/env bash
# Lays out the program folder scripts/run.sh starts the server from and
# everything a first log-on needs. Run by run.sh, and by the first log-on
# test against a throwaway cluster.
#
#   setup-run.sh --bin DIR --run DIR --port PORT --db NAME --db-login NAME
#                --db-host HOST --db-port PORT --pg-socket DIR [--admin-rights yes]
#
# --bin is the build's program folder, --run the run folder (made 0700);
# the program folder is <run>/prog, a fresh copy of --bin. --db-host and
# --db-port are the database the server connects to over TCP; --pg-socket
# (with --db-port) is where the cluster's superuser postgres connects
# without a password, to look at the database and add the password log-on
# row. The database login's password is <run>/db-password, made by the
# caller. With --admin-rights yes (run.sh) the first administrator also gets
# a role with the back office's and the audit log's rights, so that a person
# can work at once; the tests give their own rights and leave it out.
#
# Made once in the run folder and reused by every later run, all mode 0600:
#   tls/server.crt, tls/server.key   self-signed certificate (localhost,
#                                    127.0.0.1) and key of the TLS provider
#                                    "OpenSSL_Provider", named in the
#                                    program folder's hestor.ini
#   admin/admin.key                  the first administrator's private key
#                                    (Ed25519, PEM) for the provider
#                                    "Mrypto32"
#   admin/admin-key.ini              its public half as the
#                                    administrator-creation tool reads it
#   admin/password                   the first administrator's password
#   admin/logon                      the administrator's log-on name, only
#                                    while the database holds him (a kept
#                                    database made by another run folder
#                                    does not)
#   client.ini                       settings of a client: the key file, the
#                                    certificate to trust, the server name
#   Tarvel.ini                       the client program's settings (the
#                                    server, the log-on name, the
#                                    certificate to trust)
#   kevra.entries                    the password store's entries (the
#                                    database password), KEVRA_ENTRIES_FILE
# On a database without users the first administrator is created with the
# server's own tool (hestor -set-admin-right) and gets the password log-on
# row of the login "administrator"; a notice then tells, once, where the key
# and the password are and which port to connect to. No password or key
# ever goes on a command line or into a settings file.
set -euo pipefail

die() { echo "setup-run: $*" >&2; exit 1; }

BIN="" RUN="" PORT="" DB_NAME="" DB_LOGIN="" DB_HOST="" DB_PORT="" PG_SOCKET="" ADMIN_RIGHTS=no
while (($#)); do
    (($# >= 2)) || die "$1 needs a value"
    case $1 in
        --bin) BIN=$2 ;;
        --run) RUN=$2 ;;
        --port) PORT=$2 ;;
        --db) DB_NAME=$2 ;;
        --db-login) DB_LOGIN=$2 ;;
        --db-host) DB_HOST=$2 ;;
        --db-port) DB_PORT=$2 ;;
        --pg-socket) PG_SOCKET=$2 ;;
        --admin-rights) ADMIN_RIGHTS=$2 ;;
        *) die "unknown argument: $1" ;;
    esac
    shift 2
done
[[ -n $BIN && -n $RUN && -n $PORT && -n $DB_NAME && -n $DB_LOGIN && -n $DB_HOST && -n $DB_PORT && -n $PG_SOCKET ]] ||
    die "usage: setup-run.sh --bin DIR --run DIR --port PORT --db NAME --db-login NAME --db-host HOST --db-port PORT --pg-socket DIR"
[[ $PORT =~ ^[0-9]+$ && $DB_PORT =~ ^[0-9]+$ ]] || die "ports are numbers"
[[ $DB_NAME =~ ^[a-z_][a-z0-9_]{0,62}$ ]] || die "--db must be a lower-case name"
[[ -x $BIN/hestor ]] || die "no program in $BIN (build first)"
[[ -s $RUN/db-password ]] || die "no database password in $RUN/db-password"

ADMIN_LOGIN=administrator
PROG=$RUN/prog
TLS=$RUN/tls
ADMIN=$RUN/admin
mkdir -p "$RUN" "$TLS" "$ADMIN"
# The driver list of the run, whose drivers keep no log files: the server
# started from the run folder (scripts/run.sh) and the tool below take it
# through ODBCSYSINI.
bash "$(dirname "${BASH_SOURCE[0]}")/quiet-odbcinst.sh" "$RUN/odbc"
export ODBCSYSINI=$RUN/odbc
chmod 0700 "$RUN" "$TLS" "$ADMIN"
umask 077

# --- the program folder -----------------------------------------------------
# Firm libraries stored through the server are kept over a new copy of the
# program folder; the example library is copied only where none is.
LIBS_KEPT=
if [[ -d $PROG/dealerlibs ]]; then
    LIBS_KEPT=$(mktemp -d "$RUN/dealerlibs.XXXXXX")
    cp -a "$PROG/dealerlibs/." "$LIBS_KEPT/"
fi
# Programs and libraries are hard links to the build's own where both folders
# are on one file system: the test suite lays out dozens of run folders at
# once, and a sanitized build's programs come to a gigabyte a folder. Nothing
# writes into a program (a linker replaces its output rather than writing
# into it); every other file (settings, firm libraries, texts) is a copy of
# its own, as the server and the tests rewrite those in place.
rm -rf "$PROG"
mkdir -p "$PROG"
if cp -al "$BIN/." "$PROG/" 2>/dev/null; then
    (cd "$BIN" && find . -type f ! -perm -u+x ! -name '*.so' ! -name '*.so.*' -print0) |
        while IFS= read -r -d '' REL; do cp -a --remove-destination "$BIN/$REL" "$PROG/$REL"; done
else
    rm -rf "$PROG"
    mkdir -p "$PROG"
    cp -a "$BIN/." "$PROG/"
fi
if [[ -n $LIBS_KEPT ]]; then
    cp -a "$LIBS_KEPT/." "$PROG/dealerlibs/"
    rm -rf "$LIBS_KEPT"
fi
rm -f "$PROG"/instance-*.ini
INSTANCE=$PROG/instance-$PORT.ini
cat > "$INSTANCE" <<INI
; The instance of scripts/run.sh: the database $DB_NAME.
[connect]
Name=Main
check_tmo=30

[DB]
Driver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so
Server=$DB_HOST
Port=$DB_PORT
Base=$DB_NAME
User=$DB_LOGIN
ConcurrentLinks=4
; Debian's odbcinst.ini turns the driver's communication log on: without
; these every start leaves a log file in /tmp.
AdditionalParameters=CommLog=0;Debug=0

[DealerLibraryOptions]
MivoIni=mivo.ini
INI

# --- the TLS provider's certificate, made once --------------------------------
if [[ ! -s $TLS/server.crt || ! -s $TLS/server.key ]]; then
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 \
        -subj "/CN=localhost" -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
        -keyout "$TLS/server.key.tmp" -out "$TLS/server.crt.tmp" 2>/dev/null ||
        die "openssl could not make the server certificate"
    mv "$TLS/server.key.tmp" "$TLS/server.key"
    mv "$TLS/server.crt.tmp" "$TLS/server.crt"
fi

# hestor.ini names one instance, this one, and the certificate.
sed -i '/^\[Instances\]/,$d' "$PROG/hestor.ini"
printf '[TLS Connection Settings]\nCertificateFile=%s\nPrivateKeyFile=%s\n\n[Instances]\n%s=%s\n' \
    "$TLS/server.crt" "$TLS/server.key" "$PORT" "$(basename "$INSTANCE")" >> "$PROG/hestor.ini"

ENTRIES=$RUN/kevra.entries
printf 'hestor\tDB.Password\t%s\t%s\n' "$INSTANCE" "$(cat "$RUN/db-password")" > "$ENTRIES"
export KEVRA_ENTRIES_FILE=$ENTRIES

# --- the first administrator's key and password, made once -------------------
if [[ ! -s $ADMIN/admin.key ]]; then
    openssl genpkey -algorithm ed25519 -out "$ADMIN/admin.key.tmp" 2>/dev/null || die "openssl could not make the key"
    mv "$ADMIN/admin.key.tmp" "$ADMIN/admin.key"
    rm -f "$ADMIN/admin-key.ini"
fi
if [[ ! -s $ADMIN/admin-key.ini ]]; then
    public_hex=$(openssl pkey -in "$ADMIN/admin.key" -pubout -outform DER | od -An -v -tx1 | tr -d ' \n')
    key_id=$(openssl pkey -in "$ADMIN/admin.key" -pubout -outform DER | sha256sum | cut -c1-16 | tr 'a-f' 'A-F')
    printf '[Key]\nKEYID=%s\nSECRET=0\nBITS=256\nTIME=%s\nKEY=%s\n' "$key_id" "$(date +%s)" "${public_hex^^}" \
        > "$ADMIN/admin-key.ini"
fi
KEY_ID=$(sed -n 's/^KEYID=//p' "$ADMIN/admin-key.ini")
[[ $KEY_ID =~ ^[0-9A-F]{16}$ ]] || die "no key id in $ADMIN/admin-key.ini"
if [[ ! -s $ADMIN/password ]]; then
    openssl rand -hex 12 > "$ADMIN/password.tmp"
    mv "$ADMIN/password.tmp" "$ADMIN/password"
fi
[[ $(cat "$ADMIN/password") =~ ^[0-9a-f]+$ ]] || die "$ADMIN/password is not the password this script made"

cat > "$RUN/client.ini" <<INI
; A client of the server of scripts/run.sh on port $PORT: the first
; administrator ("$ADMIN_LOGIN") logs on with the password of
; $ADMIN/password over TLS, or with the key below.
[Security Providers]
ConnectionProvider=OpenSSL_Provider

[TLS Connection Settings]
CAFile=$TLS/server.crt
ServerName=localhost

[Mrypto32]
KeyFile=$ADMIN/admin.key
INI

# The settings of the client program tarvel, which run.sh puts beside it as
# "Tarvel.ini": the same provider settings, the server to offer in its
# log-on dialog and the first administrator's log-on name. The password is
# typed, never written here.
cat > "$RUN/Tarvel.ini" <<INI
; The client of the server of scripts/run.sh on port $PORT: log on as
; "$ADMIN_LOGIN" with the password of $ADMIN/password.
[Connect]
Address=127.0.0.1
Port=$PORT

[General]
User=$ADMIN_LOGIN
; The back office and the audit log, beside the program.
Plugins=korrin,auditor

; The audit plug-in's requests go to the server's audit module.
[Plugin auditor]
Database=MIVO_AUDIT

[Security Providers]
ConnectionProvider=OpenSSL_Provider

[TLS Connection Settings]
CAFile=$TLS/server.crt
ServerName=localhost
INI

# --- the database -------------------------------------------------------------
# As the cluster's superuser over its socket; statements come on standard
# input, so that no value is seen on a command line.
as_pg() {
    if [[ $(id -u) -eq 0 ]]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}
PSQL=psql
[[ -x /usr/lib/postgresql/15/bin/psql ]] && PSQL=/usr/lib/postgresql/15/bin/psql
sql() {
    as_pg "$PSQL" -X -q -t -A -v ON_ERROR_STOP=1 -h "$PG_SOCKET" -p "$DB_PORT" -U postgres -d "$DB_NAME"
}
admin_user() {
    sql <<SQL
SELECT U.USER_ID FROM dbo.RSA_KEY K JOIN dbo.USERS U ON U.PERSON_ID = K.PERSON_ID
WHERE K.RSA_KEY_ID = '$KEY_ID' AND K.KEY_DISABLED = 'n' ORDER BY U.USER_ID LIMIT 1;
SQL
}

created=0
users=$(sql <<<"SELECT count(*) FROM dbo.USERS;")
if [[ $users == 0 ]]; then
    (cd "$PROG" && ./hestor -set-admin-right -instance="$PORT" -MIVO-key-filename="$ADMIN/admin-key.ini" </dev/null >/dev/null)
    [[ -n $(admin_user) ]] || die "the administrator-creation tool made no administrator; see $PROG/hestor.log:
$(grep -a 'ERROR' "$PROG/hestor.log" 2>/dev/null | tail -5)"
    created=1
fi
ADMIN_ID=$(admin_user)
if [[ -n $ADMIN_ID ]]; then
    # The password log-on row of the administrator (kind 1: the password is
    # checked by the server), unless he has one.
    sql <<SQL
INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME, PASSWORD, SET_TIME)
VALUES ($ADMIN_ID, 1, '$ADMIN_LOGIN', '$(cat "$ADMIN/password")', now())
ON CONFLICT DO NOTHING;
SQL
    # The run's administrator may open and edit the example firm library:
    # the dealer-library module right (2, read) and the libraries' right
    # (137, view and edit), through a role of its own.
    sql <<SQL
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (1100, 'Dealer libraries', 0) ON CONFLICT DO NOTHING;
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) SELECT 1100, 2, 1
WHERE NOT EXISTS (SELECT 1 FROM dbo.ROLE_PERMS WHERE ROLE_ID = 1100 AND PERM_ID = 2);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) SELECT 1100, 137, 3
WHERE NOT EXISTS (SELECT 1 FROM dbo.ROLE_PERMS WHERE ROLE_ID = 1100 AND PERM_ID = 137);
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) SELECT 1100, $ADMIN_ID
WHERE NOT EXISTS (SELECT 1 FROM dbo.USER_ROLES WHERE ROLE_ID = 1100 AND USER_ID = $ADMIN_ID);
SQL
    echo "$ADMIN_LOGIN" > "$ADMIN/logon"
elif [[ $users != 0 ]]; then
    rm -f "$ADMIN/logon"
    echo "setup-run: the database $DB_NAME has users already and none holds the key of $ADMIN/admin.key;"
    echo "setup-run: no first administrator was made (log on as one of its users)."
fi
if [[ -n $ADMIN_ID && $ADMIN_RIGHTS == yes ]]; then
    # And works in the back office and reads the audit log from the start:
    # the main module's right (1), the right of every command of the back
    # office's menus (view and edit) and the audit log's right (7, read),
    # through a second role; rights given there before are left as they are.
    back_office_rights="101 102 103 218 222 219 220 221 128 129 130 131 132 133 134 104 105 106 107 108 109 110 111
        153 113 114 115 116 152 117 118 119 120 121 122 123 124 125 126 127 158 223 135 136"
    rows="(1101, 1, 3), (1101, 7, 1)"
    for right in $back_office_rights; do
        rows+=", (1101, $right, 3)"
    done
    sql <<SQL
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (1101, 'Run administrator', 0) ON CONFLICT DO NOTHING;
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE)
SELECT r.ROLE_ID, r.PERM_ID, r.VALUE FROM (VALUES $rows) AS r (ROLE_ID, PERM_ID, VALUE)
WHERE NOT EXISTS (SELECT 1 FROM dbo.ROLE_PERMS p WHERE p.ROLE_ID = r.ROLE_ID AND p.PERM_ID = r.PERM_ID);
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) SELECT 1101, $ADMIN_ID
WHERE NOT EXISTS (SELECT 1 FROM dbo.USER_ROLES WHERE ROLE_ID = 1101 AND USER_ID = $ADMIN_ID);
SQL
fi

if ((created)); then
    cat <<TEXT

First log-on: the server listens on port $PORT (127.0.0.1).
  administrator "$ADMIN_LOGIN" (user $ADMIN_ID)
  password:         $ADMIN/password  (log-on over TLS, provider OpenSSL_Provider)
  key:              $ADMIN/admin.key  (provider Mrypto32)
  server certificate to trust: $TLS/server.crt (server name localhost)
  client settings:  $RUN/client.ini
These are kept in $RUN (readable by root only) and reused by every later run.

TEXT
fi
