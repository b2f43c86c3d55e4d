#!/usr/bin/env bash
# Runs one Windows program of the cross build under wine64, in the wine
# prefix that the environment names (WINEPREFIX, one per build tree). The
# prefix is made on first use with wineboot; runs that start at once wait
# for the one that makes it. Wine's own messages are off (WINEDEBUG=-all)
# and the locale is ru_RU.UTF-8, so that the programs' ANSI code page is
# the Cyrillic one (1251) the servers use.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the wine prefix of the build tree}"
export WINEPREFIX WINEDEBUG=${WINEDEBUG:--all}
export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
WINE=${WINE64:-/usr/lib/wine/wine64}
[[ -x $WINE ]] || WINE=$(command -v wine64)

mkdir -p "$(dirname "$WINEPREFIX")"
(
    flock 9
    if [[ ! -f $WINEPREFIX/.hestor-ready ]]; then
        # Without .NET and HTML engines: on a display, wineboot would
        # otherwise offer to download them and wait for an answer.
        WINEDLLOVERRIDES="mscoree,mshtml=" "$WINE" wineboot -i >/dev/null 2>&1 || true
        "${WINESERVER:-$(dirname "$WINE")/wineserver}" -w || true
        [[ -f $WINEPREFIX/system.reg ]] || { echo "wine-run: wineboot made no prefix in $WINEPREFIX" >&2; exit 1; }
        touch "$WINEPREFIX/.hestor-ready"
    fi
) 9>"$WINEPREFIX.lock"

exec "$WINE" "$@"
