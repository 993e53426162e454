#!/usr/bin/env bash
# Runs a command as root inside a throwaway root: a private mount namespace holding an
# overlay of / whose upper layer is a tmpfs. Whatever the command writes to /etc, /var,
# /usr or dpkg's database vanishes with the namespace; the host stays untouched.
# The build directory is bound in, so the command's own output files stay visible.
#
# dpkg's database is not seen through the overlay but copied, under dpkg's locks: files the
# host's dpkg changes while the command runs would otherwise show through the overlay, and a
# package being installed on the host would leave its half-installed state in the sandbox.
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
mkdir -p "$base/upper" "$base/work" "$base/root" "$base/dpkg"
# dpkg and apt lock the database with fcntl locks, which flock(1) does not take: the copy is
# made while holding both of their locks, front end first, as apt does. They are taken to read:
# dpkg and apt, which lock to write, stay out while the copy is made, and throwaway roots made
# at the same time copy side by side rather than wait for one another. A host that keeps them
# longer than the wait is reported rather than copied half-way.
/usr/bin/python3 - "$base/dpkg" <<"PYTHON"
import fcntl, os, subprocess, sys, time

locks = []
deadline = time.monotonic() + 300
for name in ("lock-frontend", "lock"):
    try:
        handle = open(os.path.join("/var/lib/dpkg", name), "r+")
    except FileNotFoundError:
        continue
    while True:
        try:
            fcntl.lockf(handle, fcntl.LOCK_SH | fcntl.LOCK_NB)
            break
        except OSError:
            if time.monotonic() > deadline:
                sys.exit("sandbox.sh: dpkg on the host keeps its database locked; try again once it is done")
            time.sleep(0.2)
    locks.append(handle)
subprocess.run(["cp", "-a", "--", "/var/lib/dpkg/.", sys.argv[1]], check=True)
PYTHON
mount -t overlay overlay -o "lowerdir=/,upperdir=$base/upper,workdir=$base/work" "$base/root"
mount --bind "$base/dpkg" "$base/root/var/lib/dpkg"
mount -t proc proc "$base/root/proc"
mount --rbind /dev "$base/root/dev"
mount --rbind /sys "$base/root/sys"
mkdir -p "$base/root$build_dir"
mount --bind "$build_dir" "$base/root$build_dir"
cd /
exec chroot "$base/root" env ZE_IN_SANDBOX=1 "$@"
' zesandbox "$base" "$build_dir" "$@"
