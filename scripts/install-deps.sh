#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run,
# and generates the locales the system uses. Safe to run again: packages
# already present are left alone and apt is only consulted when something
# is missing.
set -euo pipefail

if [[ $(id -u) -ne 0 ]]; then
    SUDO=sudo
else
    SUDO=
fi

PACKAGES=(
    # toolchain
    build-essential g++ cmake ninja-build pkg-config clang libclang-rt-14-dev ccache
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    # libraries
    zlib1g-dev libzip-dev libssl-dev
    libboost-filesystem-dev libboost-thread-dev libboost-date-time-dev
    libboost-system-dev libboost-regex-dev libjemalloc-dev
    # database
    unixodbc unixodbc-dev odbc-postgresql postgresql-15 postgresql-client-15
    # the client's presenter (platform/qt): Qt 6 Widgets, its offscreen
    # platform for tests and screenshots, and fonts to draw text with there
    # (PT Sans, the dialog font: its average width is the dialog units' one)
    qt6-base-dev qt6-qpa-plugins fonts-dejavu-core fonts-paratype
    # the browser control's drawing peer in the presenter: Qt WebEngine
    qt6-webengine-dev
    # the Windows cross build and its tests: mingw-w64 (posix threads, for
    # std::thread), windres for the resources, wine64 to run the test
    # programs, Xvfb for the screen test
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 xvfb xauth
    # the client program on a real X server: key and mouse events (XTEST)
    # and pictures of the screen
    xdotool imagemagick
    # tools the tests drive
    libxml2-dev libpng-dev
    locales python3 python3-openpyxl libxml2-utils elfutils gdb xz-utils bzip2
    gzip tar file binutils procps iproute2 p7zip-full openssl strace
    # time zones the date and time tests run in
    tzdata
    # the desktop's opener (xdg-open) the client hands saved reports to
    xdg-utils
    # headless spreadsheet conversion (soffice --headless --convert-to csv)
    libreoffice-calc-nogui
    # benchmarks only: the comparison writer of bench/bench_sxl.cpp
    libxlsxwriter-dev
    # benchmarks only: the comparison logger of bench/bench_ravek_writer.cpp
    libspdlog-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "install-deps: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Locales: the servers keep text in windows-1251 and talk UTF-8 to some peers.
want_locales=("ru_RU.CP1251 CP1251" "ru_RU.UTF-8 UTF-8" "en_US.UTF-8 UTF-8")
# The events library formats dates in the UTF-8 locale of each English
# language id it knows (kerbo/src/DateTime.cpp).
english_regions=(GB AU CA NZ IE ZA JM BZ TT ZW PH HK IN MY SG AE)
for region in "${english_regions[@]}"; do
    want_locales+=("en_$region.UTF-8 UTF-8")
done
# glibc has no definition for some of them: they get one of their own that
# takes every category from en_GB (English names, day before month), in the
# local folder locale-gen looks in first, so that a later locale-gen keeps
# building them. A definition names its comment and escape characters
# before anything else (localedef reads nothing but those two before the
# first category); one written otherwise by an earlier version of this
# script is written anew and its locale built again.
local_defs=/usr/local/share/i18n/locales
regen=0
local_definition() {
    printf 'comment_char %%\nescape_char /\n\n%% %s: every category as en_GB.\n\n' "$1"
    for category in LC_IDENTIFICATION LC_CTYPE LC_COLLATE LC_TIME LC_NUMERIC LC_MONETARY \
        LC_MESSAGES LC_PAPER LC_NAME LC_ADDRESS LC_TELEPHONE LC_MEASUREMENT; do
        printf '%s\ncopy "en_GB"\nEND %s\n\n' "$category" "$category"
    done
}
for entry in "${want_locales[@]}"; do
    base=${entry%%.*}
    [[ -e /usr/share/i18n/locales/$base ]] && continue
    wanted=$(local_definition "$base")
    if [[ ! -e $local_defs/$base || $(cat "$local_defs/$base") != "$wanted" ]]; then
        $SUDO mkdir -p "$local_defs"
        printf '%s\n' "$wanted" | $SUDO tee "$local_defs/$base.tmp" >/dev/null
        $SUDO mv "$local_defs/$base.tmp" "$local_defs/$base"
        regen=1
    fi
done
for entry in "${want_locales[@]}"; do
    name=${entry%% *}
    norm=$(echo "$name" | tr 'A-Z' 'a-z' | sed 's/-//g')
    if ! locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/-//g' | grep -qx "$norm"; then
        if ! grep -qx "$entry" /etc/locale.gen 2>/dev/null; then
            echo "$entry" | $SUDO tee -a /etc/locale.gen >/dev/null
        fi
        regen=1
    fi
done
if ((regen)); then
    $SUDO locale-gen >/dev/null
fi
echo "install-deps: done"
