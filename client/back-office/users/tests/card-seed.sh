# What the user card's server scripts share: the parts of their seeds and
# the run of their phase. Sourced after tests/server-steps.sh; the seeds need
# setup_run's database ($DB), the run its folder ($RUN, $PORT) and $TESTS.

# The SQL of user 42 "Petrov Ivan Sergeevich" with mode "vpb" and firm F1
# on class 910 of market 910, which also holds class 911.
card_class_rights_sql() {
    cat <<'SQL'
INSERT INTO dbo.MARKET (MARKET_ID, MARKET_NAME, DEF_FIRM_ID) VALUES (910, 'Rights market', 'F1');
INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, INFO, INFO_ENG, CURTAG, FLAGS, DISABLED,
    TYPE, SUBTYPE, BEHAVIOR, SPECIAL_BEHAVIOR) VALUES
    (910, 'RSHARES', 'Shares', 'Shares', '', 0, 'n', 1, 0, 0, 0),
    (911, 'RBONDS', 'Bonds', 'Bonds', '', 0, 'n', 1, 0, 0, 0);
INSERT INTO dbo.MARKET_SECURITY_CLASS (MARKET_ID, SECURITY_CLASS_ID) VALUES (910, 910), (910, 911);
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME, DISABLED)
    VALUES (42, 1, 'Ivan', 'Sergeevich', 'Petrov', 'n');
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) VALUES (42, 42, 'rs', 'n', 0);
INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) VALUES (42, 910, 'vpb');
INSERT INTO dbo.USER_SECC_FIRM (USER_ID, SECURITY_CLASS_ID, FIRM_ID, CLIENT_CODE) VALUES (42, 910, 'F1', '');
SQL
}

# The card's phase on hestor (korrin_run_phase), with the server's log
# named to the program.
#   card_run_phase LABEL VARIABLE=VALUE FILTER PASSED [SECONDS]
# PASSED: what the program's summary must show ("[  PASSED  ]" at least);
# SECONDS: a bound on the program's run, when the phase has its own.
card_run_phase() {
    local label=$1 phase=$2 filter=$3 passed=$4 limit=${5:-}
    local -a bound=()
    [[ -z $limit ]] || bound=(timeout "$limit")
    korrin_run_phase "$label" "$filter" "$passed" "$phase" KORRIN_HESTOR_LOG="$RUN/prog/hestor.log" "${bound[@]}"
}
