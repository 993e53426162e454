#!/usr/bin/env bash
# Runs a command as root inside a throwaway root: a private mount namespace holding an
# overlay of / whose upper layer is a tmpfs. Whatever the command writes to /etc, /var,
# /usr or dpkg's database vanishes with the namespace; the host stays untouched.
# The build directory is bound in, so the command's own output files stay visible.
#
#   sandbox.sh BUILD_DIR COMMAND [ARGUMENT...]
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
    echo "sandbox.sh: must run as root" >&2
    exit 1
fi
[ $# -ge 2 ] || { echo "usage: sandbox.sh BUILD_DIR COMMAND [ARGUMENT...]" >&2; exit 2; }

build_dir=$(realpath -- "$1")
shift
base=$(mktemp -d /tmp/zesandbox.XXXXXX)
trap 'rmdir -- "$base" 2>/dev/null || true' EXIT

unshare -m --propagation private -- bash -c '
set -euo pipefail
base=$1 build_dir=$2
shift 2
mount -t tmpfs -o mode=0700 zesandbox "$base"
mkdir -p "$base/upper" "$base/work" "$base/root"
mount -t overlay overlay -o "lowerdir=/,upperdir=$base/upper,workdir=$base/work" "$base/root"
mount -t proc proc "$base/root/proc"
mount --rbind /dev "$base/root/dev"
mount --rbind /sys "$base/root/sys"
mkdir -p "$base/root$build_dir"
mount --bind "$build_dir" "$base/root$build_dir"
cd /
exec chroot "$base/root" env ZE_IN_SANDBOX=1 "$@"
' zesandbox "$base" "$build_dir" "$@"
