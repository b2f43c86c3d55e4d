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
set -euo pipefail
dir=${1:?usage: quiet-odbcinst.sh DIR}
mkdir -p "$dir"
tmp=$(mktemp "$dir/odbcinst.ini.XXXXXX")
if [[ -r /etc/odbcinst.ini ]]; then
    sed -E 's/^([[:space:]]*)(CommLog|Debug)[[:space:]]*=.*/\1\2=0/I' /etc/odbcinst.ini >"$tmp"
fi
chmod 0644 "$tmp"
mv "$tmp" "$dir/odbcinst.ini"
