# Sourced by the other scripts: installs the Debian packages named in $@ that are missing.
velmora_install_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Packages missing and no sudo: ${missing[*]}" >&2; return 1; }
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# qt6-tools-dev has CMake's Qt6LinguistTools and qt6-l10n-tools its lupdate and lrelease, which
# build the catalogues; qt6-translations-l10n has Qt's own catalogues, which the tests load.
VELMORA_BUILD_PACKAGES=(build-essential cmake pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
    libxcb1-dev libgtest-dev libgmock-dev libbenchmark-dev libhowardhinnant-date-dev fonts-dejavu-core tzdata
    libicu-dev libgeonames-dev locales qt6-tools-dev qt6-l10n-tools qt6-translations-l10n)

# The locales that the tests of place names and of the translations run in (German and French,
# English); the place finder itself needs none. Generates those of $@ that are missing.
VELMORA_TEST_LOCALES=(de_DE.UTF-8 fr_FR.UTF-8 en_US.UTF-8)
velmora_generate_locales() {
    local missing=()
    local loc
    for loc in "$@"; do
        locale -a 2>/dev/null | grep -qix "$(echo "$loc" | sed 's/UTF-8/utf8/')" || missing+=("$loc")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Generating missing locales: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    for loc in "${missing[@]}"; do
        "${sudo[@]}" sed -i "s/^# *\($loc UTF-8\)/\1/" /etc/locale.gen
        grep -q "^$loc UTF-8" /etc/locale.gen || echo "$loc UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    done
    "${sudo[@]}" locale-gen
}
# The end-to-end check on a headless Wayland compositor (tests/e2e-wayland/): sway with XWayland,
# waybar as the StatusNotifierItem tray, grim for screenshots, a session bus and gdbus, and Qt's
# Wayland platform plugin.
VELMORA_WAYLAND_E2E_PACKAGES=(sway waybar grim xwayland qt6-wayland dbus-daemon libglib2.0-bin imagemagick jq
    util-linux fonts-dejavu-core)
