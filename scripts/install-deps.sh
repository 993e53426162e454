#!/usr/bin/env bash
# Installs from Debian's packages everything the build, the program and the tests need.
# Skips apt entirely when every package is already installed, so repeated runs stay fast.
set -euo pipefail

packages=(
    build-essential cmake ccache pkg-config
    qtbase5-dev qttools5-dev-tools qttools5-dev qttranslations5-l10n libqt5svg5-dev libqt5x11extras5-dev
    libqt5opengl5-dev
    libapt-pkg-dev libarchive-dev libmd4c-dev libmd4c-html0-dev
    libssl-dev zlib1g-dev libx11-dev libxcb1-dev libxlsxwriter-dev libbenchmark-dev
    libarchive-tools dpkg-dev debconf libtext-iconv-perl fakeroot dpkg-repack rsync squashfs-tools lsof util-linux e2fsprogs ntfs-3g
    policykit-1 sudo dbus dbus-x11 shared-mime-info desktop-file-utils libglib2.0-bin
    xvfb xauth
    libxml2-utils poppler-utils
    fonts-font-awesome fonts-roboto-unhinted
    python3-dbusmock python3-openpyxl
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

# A fresh machine's automatic updates may hold apt's and dpkg's locks for minutes: wait for
# them, as the installer itself waits for dpkg, instead of failing at once. Any other failure
# ends the script.
apt_get() {
    local log
    log=$(mktemp)
    for _ in $(seq 1 180); do
        if apt-get -o DPkg::Lock::Timeout=600 "$@" 2>&1 | tee "$log"; then
            rm -f -- "$log"
            return 0
        fi
        if ! grep -q -e 'Could not get lock' -e 'Unable to acquire the dpkg frontend lock' -e 'Unable to lock' "$log"; then
            rm -f -- "$log"
            return 1
        fi
        echo "install-deps.sh: another package manager holds its lock, waiting..." >&2
        sleep 5
    done
    rm -f -- "$log"
    return 1
}

export DEBIAN_FRONTEND=noninteractive
apt_get update -q
apt_get install -y -q --no-install-recommends "${missing[@]}"
