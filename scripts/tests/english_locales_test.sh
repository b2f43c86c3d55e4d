#!/usr/bin/env bash
# The English locales install-deps.sh sets up (one per English language id
# the events library knows): each is listed by `locale -a`, can be set
# without a complaint and writes English month names; the ones glibc has no
# definition for take en_GB's dates, and their definition files build
# without a single message (no "syntax error: not inside a locale definition
# section"). Needs install-deps.sh to have run.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/english-locales.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
failures=0
checked=0
built=()
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

regions_line=$(grep -m1 '^english_regions=(' "$ROOT/scripts/install-deps.sh")
[[ -n $regions_line ]] || { echo "FAIL: no english_regions in install-deps.sh"; exit 1; }
eval "$regions_line"

available=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/-//g')
# 27 September 1972, 00:00 UTC.
stamp=86400000
gb_date=$(LC_ALL=en_GB.UTF-8 TZ=UTC date -d "@$stamp" +%x 2>&1)

for region in "${english_regions[@]}"; do
    name=en_$region
    checked=$((checked + 1))
    if ! grep -qx "${name,,}.utf8" <<<"$available"; then
        fail "$name.UTF-8 is not listed by locale -a"
        continue
    fi
    complaint=$(LC_ALL=$name.UTF-8 locale 2>&1 >/dev/null)
    [[ -z $complaint ]] || fail "$name.UTF-8 cannot be set: $complaint"
    month=$(LC_ALL=$name.UTF-8 TZ=UTC date -d "@$stamp" +%B 2>&1)
    [[ $month == September ]] || fail "$name.UTF-8 writes the month as \"$month\""

    definition=/usr/local/share/i18n/locales/$name
    [[ -e /usr/share/i18n/locales/$name ]] && continue
    if [[ ! -e $definition ]]; then
        fail "$name has neither glibc's definition nor one of install-deps.sh"
        continue
    fi
    date_text=$(LC_ALL=$name.UTF-8 TZ=UTC date -d "@$stamp" +%x 2>&1)
    [[ $date_text == "$gb_date" ]] || fail "$name.UTF-8 writes the date as \"$date_text\", en_GB as \"$gb_date\""
    # Each definition builds in the background: a build takes seconds, and
    # several side by side keep the check short on a busy machine.
    (
        localedef -i "$definition" -f UTF-8 "$WORK/$name.UTF-8" >"$WORK/$name.messages" 2>&1
        echo $? >"$WORK/$name.status"
    ) &
    built+=("$name")
done
wait
for name in "${built[@]}"; do
    definition=/usr/local/share/i18n/locales/$name
    status=$(cat "$WORK/$name.status")
    messages=$(cat "$WORK/$name.messages")
    ((status == 0)) || fail "localedef of $definition failed ($status)"
    [[ -z $messages ]] || fail "localedef of $definition says: $messages"
done

echo "english locales: $checked checked, $failures failures"
((failures == 0))
