# Sourced by the test scripts that start a server: claim_free_port sets PORT
# to a TCP port that nothing listens on and that no other test process of
# the machine holds, the way the test programs claim theirs
# (Common/tests/ports): a port only probed free can be taken by another test
# between the probe and the server's bind, and a port of the system's range
# of source ports can become some outgoing connection's source port. So the
# port comes from 10000-19999, below that range, and is claimed with a lock
# on /tmp/hestor-test-ports/<port>, held on a descriptor of this shell until
# it exits.
claim_free_port() {
    local dir=/tmp/hestor-test-ports first p fd
    read -r first _ < /proc/sys/net/ipv4/ip_local_port_range || first=0
    PORT=""
    if ((first >= 20000)) && { mkdir -p -m 1777 "$dir" 2>/dev/null || [[ -d $dir ]]; }; then
        for _ in $(seq 1 400); do
            p=$((10000 + RANDOM % 10000))
            exec {fd}>>"$dir/$p" || continue
            if flock -n "$fd" && [[ -z $(ss -Hltn "sport = :$p" 2>/dev/null) ]]; then
                PORT=$p
                CLAIMED_PORT_FD=$fd
                return 0
            fi
            exec {fd}>&-
        done
    fi
    # A machine whose source ports start low: a port free now is the best left.
    for _ in $(seq 1 200); do
        p=$((20000 + RANDOM % 30000))
        if [[ -z $(ss -Hltn "sport = :$p" 2>/dev/null) ]]; then PORT=$p; return 0; fi
    done
    return 1
}
