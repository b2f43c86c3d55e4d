#!/usr/bin/env bash
# Creates the main database and its login and loads the schema files
# db/main/NNN_*.sql in order. Safe to run again on a loaded database: every
# file is re-runnable and keeps the data it finds.
#
#   load.sh --database NAME --login NAME [--host H] [--port P]
#           [--admin-user U] [--admin-db D] [--schema-dir DIR]
#
# The login's password comes from the environment variable
# HESTOR_DB_LOGIN_PASSWORD (never from the command line, where other users
# of the machine could read it). When it is empty the login is created
# without a password (or keeps the one it has).
# The administrator connection uses the usual libpq variables for anything
# not given here (PGPASSWORD, PGSSLMODE, ...). It must be allowed to create
# roles and databases.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SCHEMA_DIR=$HERE/main
HOST=${PGHOST:-}
PORT=${PGPORT:-5432}
ADMIN=${PGUSER:-postgres}
ADMIN_DB=postgres
DATABASE=""
LOGIN=""

die() { echo "load.sh: $*" >&2; exit 1; }

while (($#)); do
    case $1 in
        --database | --login | --host | --port | --admin-user | --admin-db | --schema-dir)
            (($# >= 2)) || die "$1 needs a value" ;;
    esac
    case $1 in
        --database) DATABASE=${2:-}; shift 2 ;;
        --login) LOGIN=${2:-}; shift 2 ;;
        --host) HOST=${2:-}; shift 2 ;;
        --port) PORT=${2:-}; shift 2 ;;
        --admin-user) ADMIN=${2:-}; shift 2 ;;
        --admin-db) ADMIN_DB=${2:-}; shift 2 ;;
        --schema-dir) SCHEMA_DIR=${2:-}; shift 2 ;;
        *) die "unknown argument: $1" ;;
    esac
done

# Names go into statements as identifiers: only plain lower-case names are
# accepted, so nothing typed here can change a statement.
name_ok() { [[ $1 =~ ^[a-z_][a-z0-9_]{0,62}$ ]]; }
name_ok "$DATABASE" || die "--database must be a lower-case name (letters, digits, _)"
name_ok "$LOGIN" || die "--login must be a lower-case name (letters, digits, _)"
[[ $PORT =~ ^[0-9]+$ ]] || die "--port must be a number"

PSQL=psql
if [[ -x /usr/lib/postgresql/15/bin/psql ]]; then
    PSQL=/usr/lib/postgresql/15/bin/psql
fi

files=()
while IFS= read -r f; do
    files+=("$f")
done < <(find "$SCHEMA_DIR" -maxdepth 1 -type f -name '[0-9][0-9][0-9]_*.sql' | LC_ALL=C sort)
((${#files[@]})) || die "no schema files in $SCHEMA_DIR"

args=(-X -q -v ON_ERROR_STOP=1 -p "$PORT" -U "$ADMIN")
[[ -n $HOST ]] && args+=(-h "$HOST")

# Login and database. The password is read by psql from the environment and
# quoted by psql itself.
"$PSQL" "${args[@]}" -d "$ADMIN_DB" <<EOF
\getenv login_password HESTOR_DB_LOGIN_PASSWORD
SELECT 'CREATE ROLE $LOGIN LOGIN'
WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '$LOGIN') \gexec
\if :{?login_password}
SELECT :'login_password' <> '' AS have_password \gset
\if :have_password
ALTER ROLE $LOGIN WITH LOGIN PASSWORD :'login_password';
\endif
\endif
SELECT 'CREATE DATABASE $DATABASE OWNER $LOGIN ENCODING ''UTF8'' TEMPLATE template0'
WHERE NOT EXISTS (SELECT 1 FROM pg_database WHERE datname = '$DATABASE') \gexec
ALTER DATABASE $DATABASE SET timezone TO 'UTC';
EOF

# Schema files, as the login so that it owns every object, in one
# transaction: a failing file leaves the database as it was.
file_args=()
for f in "${files[@]}"; do
    file_args+=(-f "$f")
done
(cd "$SCHEMA_DIR" && "$PSQL" "${args[@]}" -d "$DATABASE" --single-transaction \
    -c "SET ROLE $LOGIN" -c "SET client_min_messages TO warning" "${file_args[@]}")

echo "load.sh: loaded ${#files[@]} schema files into $DATABASE"
