#!/usr/bin/env bash
# The PostgreSQL driver's log files of one test run.
#
#   eval "$(driver-logs.sh start)"  makes the run's log folder and a driver
#                                   list that logs as the system's does but
#                                   into that folder; prints the exports
#                                   (HESTOR_DRIVER_LOG_DIR, ODBCSYSINI) for
#                                   the run's shell
#   driver-logs.sh logdir           a filter: the driver list on standard
#                                   input with each driver section writing
#                                   its logs into HESTOR_DRIVER_LOG_DIR
#   driver-logs.sh check            fails, naming the files, when the run's
#                                   folder holds any driver log
#   driver-logs.sh clean            removes the run's two folders
#
# Every connection of ours runs with the quiet driver list of its cluster
# (quiet-odbcinst.sh) and carries CommLog=0 in its connection string: such
# a process writes no log at all. The run's own driver list keeps the
# system's settings but has the communication log on in every driver, even
# where the system's list turns it off (HESTOR_SYSTEM_ODBCINST names another
# system list, for the script's own test), so a process of
# the run that connects without the quiet list, or a connection that turns
# the log on, leaves a file in the run's folder, with the connection string
# it used and its password in it. Logs of other programs on the machine stay
# in /tmp and are none of the run's business.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

case ${1:-} in
start)
    logs=$(mktemp -d /tmp/hestor-driver-logs.XXXXXX)
    list=$(mktemp -d /tmp/hestor-driver-list.XXXXXX)
    chmod 0755 "$list"
    system_list=${HESTOR_SYSTEM_ODBCINST:-/etc/odbcinst.ini}
    if [[ -r $system_list ]]; then
        # The communication log is on in every driver section whatever the
        # system's list says: a machine whose list has it off would let a
        # connection without the quiet list pass the check unseen.
        HESTOR_DRIVER_LOG_DIR=$logs "$here/driver-logs.sh" logdir <"$system_list" |
            awk '/^[[:space:]]*[Cc][Oo][Mm][Mm][Ll][Oo][Gg][[:space:]]*=/ { next }
                 { print }
                 /^[[:space:]]*[Dd][Rr][Ii][Vv][Ee][Rr][[:space:]]*=/ { print "CommLog=1" }' >"$list/odbcinst.ini"
    else
        : >"$list/odbcinst.ini"
    fi
    chmod 0644 "$list/odbcinst.ini"
    printf 'export HESTOR_DRIVER_LOG_DIR=%q ODBCSYSINI=%q\n' "$logs" "$list"
    ;;
logdir)
    if [[ -z ${HESTOR_DRIVER_LOG_DIR:-} ]]; then
        cat
    else
        # A Logdir line of the system's own is replaced; every driver
        # section (one with a Driver= line) gets one.
        awk -v dir="$HESTOR_DRIVER_LOG_DIR" '
            /^[[:space:]]*[Ll][Oo][Gg][Dd][Ii][Rr][[:space:]]*=/ { next }
            { print }
            /^[[:space:]]*[Dd][Rr][Ii][Vv][Ee][Rr][[:space:]]*=/ { print "Logdir=" dir }'
    fi
    ;;
check)
    logs=${HESTOR_DRIVER_LOG_DIR:?driver-logs.sh check: no run log folder (HESTOR_DRIVER_LOG_DIR)}
    found=$(find "$logs" -type f 2>/dev/null | sort)
    if [[ -n $found ]]; then
        echo "FAIL: processes of this run left PostgreSQL driver logs (a connection without the quiet driver list, or with the log on):"
        # The names only: a log holds the connection's password.
        while IFS= read -r f; do
            echo "  $(basename "$f")"
        done <<<"$found"
        exit 1
    fi
    ;;
clean)
    [[ -z ${HESTOR_DRIVER_LOG_DIR:-} ]] || rm -rf "$HESTOR_DRIVER_LOG_DIR"
    [[ -z ${ODBCSYSINI:-} || $ODBCSYSINI != /tmp/hestor-driver-list.* ]] || rm -rf "$ODBCSYSINI"
    ;;
*)
    echo "usage: driver-logs.sh start|logdir|check|clean" >&2
    exit 2
    ;;
esac
