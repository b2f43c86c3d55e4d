#!/usr/bin/env bash
# quiet-odbcinst.sh DIR: writes DIR/odbcinst.ini, the system's driver list
# with the drivers' logs off, for ODBCSYSINI=DIR.
#
# Debian's /etc/odbcinst.ini turns the PostgreSQL driver's communication log
# on (CommLog=1). CommLog=0 in a connection string turns it off for that
# connection only: the driver falls back to the global setting when its last
# connection closes, and logs that close, so every process that connected
# still leaves /tmp/psqlodbc_<program>_<user><pid>.log. The global setting is
# read from the odbcinst.ini that ODBCSYSINI names.
#
# With HESTOR_DRIVER_LOG_DIR set (a test run sets it, see driver-logs.sh),
# each driver also writes whatever it still logs into that folder instead of
# /tmp, where the run can tell its own processes' logs from anyone else's.
set -euo pipefail
dir=${1:?usage: quiet-odbcinst.sh DIR}
mkdir -p "$dir"
tmp=$(mktemp "$dir/odbcinst.ini.XXXXXX")
if [[ -r /etc/odbcinst.ini ]]; then
    sed -E 's/^([[:space:]]*)(CommLog|Debug)[[:space:]]*=.*/\1\2=0/I' /etc/odbcinst.ini |
        bash "$(dirname "${BASH_SOURCE[0]}")/driver-logs.sh" logdir >"$tmp"
fi
chmod 0644 "$tmp"
mv "$tmp" "$dir/odbcinst.ini"
