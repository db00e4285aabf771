#!/bin/bash
# Runs one command of this checkout inside an emulated x86-64 machine: the
# place where the shipped 32-bit build runs on a machine whose kernel
# refuses 32-bit code. qemu emulates every instruction (TCG), so it needs
# no KVM and no 32-bit support of its own; inside, a Debian of the same
# release as this machine, with 32-bit Wine, a virtual display and xdotool.
#
# Usage: scripts/guest.sh [--make] [-- COMMAND [ARG...]]
#   --make   only make the guest (or find it made) and say where it is.
#   COMMAND runs in the guest, in the current folder when that lies inside
#   the checkout (its root otherwise); the checkout is shared in at the same
#   absolute path, so the build trees' absolute paths hold there. Its output
#   comes back here and its exit status is this script's (125: the guest
#   ended without one). AOBING_GUEST_TIMEOUT (seconds) ends a guest that
#   runs longer (status 124). With AOBING_GUEST_GATE=FILE (a path here),
#   the command finds the file that GUEST_GATE names in the guest once FILE
#   exists here: the guest can get ready and wait for the host.
#
# The guest is made once from Debian's packages (mmdebstrap, with the
# mirrors this machine's own apt sources name) and kept in a system cache
# folder outside the checkout (AOBING_GUEST_CACHE, /var/cache/aobing-guest),
# under a key made of everything it is made from: another clone on this
# machine finds it there, and a change of the package list makes a new one.
# Each run boots it with a throwaway overlay, so nothing a run writes
# reaches the cached image.
set -euo pipefail
source "$(dirname "$0")/common.sh"
CACHE="${AOBING_GUEST_CACHE:-/var/cache/aobing-guest}"
# Everything in the cache is written as root, through sudo for a user who
# is not: the folder is the machine's, shared by every clone and user.
SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo

# What the guest holds. 32-bit Wine (wine32:i386) and the i386 libraries it
# loads at run time without depending on them (X extensions, TLS, D-Bus);
# the virtual display, xdotool and the Chinese font the tests use; ctest
# (cmake) and python3; the kernel, with its modules for virtio and 9p.
# The 64-bit Wine is left out: the guest runs only the 32-bit build.
X_LIBS="libxrender1 libxcursor1 libxfixes3 libxi6 libxinerama1 libxrandr2 libxcomposite1 libxxf86vm1 libgnutls30"
GUEST_PACKAGES="linux-image-amd64 mount kmod procps
  wine wine32:i386 libdbus-1-3:i386 $X_LIBS $(printf '%s:i386 ' $X_LIBS)
  xvfb xauth xdotool fonts-wqy-microhei fonts-wine cmake python3"
GUEST_ARCHES="amd64,i386"
# Sparse: the packages take about 2.6 GB, and the runs' Wine prefixes (one
# a lane) land in the overlay on top.
GUEST_DISK_SIZE=12G
# The same release as this machine, so that the guest's ctest reads the
# test files that this machine's cmake wrote.
GUEST_SUITE="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"

# The guest's first process: mounts what a Wine run needs, runs the
# command the host left on the run share, and powers off. Kept in the
# image; the command's own set-up comes with each run (run_script below).
guest_init() {
  cat <<'EOF'
#!/bin/sh
PATH=/usr/sbin:/usr/bin:/sbin:/bin; export PATH
# The initramfs hands over some of these mounted already.
mounted() { mountpoint -q "$1"; }
mounted /proc || mount -t proc proc /proc
mounted /sys || mount -t sysfs sysfs /sys
mounted /dev || mount -t devtmpfs devtmpfs /dev
mkdir -p /dev/pts /dev/shm
mounted /dev/pts || mount -t devpts devpts /dev/pts
mounted /dev/shm || mount -t tmpfs tmpfs /dev/shm
mounted /run || mount -t tmpfs tmpfs /run
modprobe 9pnet_virtio && modprobe 9p
mkdir -p /run/guest
if mount -t 9p -o trans=virtio,version=9p2000.L guestrun /run/guest && [ -f /run/guest/run ]; then
  /bin/bash /run/guest/run
else
  echo "!! the guest found no command to run" >&2
fi
sync
echo o >/proc/sysrq-trigger
sleep 600
EOF
}

guest_key() {
  { echo "$GUEST_SUITE $GUEST_ARCHES $GUEST_DISK_SIZE"; echo $GUEST_PACKAGES; guest_init; } \
    | sha256sum | cut -c1-16
}
GUEST_DIR="$CACHE/$(guest_key)"

ensure_tools() {
  command -v qemu-system-x86_64 >/dev/null && command -v qemu-img >/dev/null &&
    command -v mmdebstrap >/dev/null && return 0
  bash "$ROOT/scripts/setup.sh" guest
}

# A making that failed or was interrupted is gigabytes of no use. While
# mmdebstrap works it mounts the host's /dev entries, /proc and /sys into
# the tree; should any be left there (mmdebstrap killed outright), rm must
# not go into them.
remove_making() {
  $SUDO rm -rf --one-file-system "$1" ||
    echo "!! $1 could not be removed whole (something still mounted in it?)" >&2
}

make_guest() {
  [ -f "$GUEST_DIR/ready" ] && return 0
  ensure_tools
  $SUDO mkdir -p "$CACHE"
  # One maker at a time (two clones testing at once): the second waits and
  # then finds the guest made. flock needs only a descriptor, not a write.
  $SUDO touch "$CACHE/lock"
  exec 8<"$CACHE/lock"
  flock 8
  if [ -f "$GUEST_DIR/ready" ]; then exec 8>&-; return 0; fi
  local work="$CACHE/making" at=$(date +%s)
  remove_making "$work"
  # Ours while the lock is held: gone again unless it becomes the guest.
  MAKING="$work"
  $SUDO mkdir -p "$work"
  echo "== making the guest (Debian $GUEST_SUITE, $(echo $GUEST_PACKAGES | wc -w) packages asked for) in $GUEST_DIR"
  python3 "$ROOT/scripts/guest-sources.py" | $SUDO tee "$work/sources" >/dev/null || {
    echo "!! no apt source entry for Debian's packages on this machine" >&2; return 1; }
  if ! $SUDO mmdebstrap --variant=apt --architectures="$GUEST_ARCHES" \
      --aptopt='APT::Install-Recommends "false"' \
      --include="$(echo $GUEST_PACKAGES | tr ' ' ,)" \
      "$GUEST_SUITE" "$work/rootfs" "$work/sources" 2>&1 | $SUDO tee "$work/log" >/dev/null; then
    tail -n 30 "$work/log"
    echo "!! mmdebstrap failed: $work/log" >&2
    return 1
  fi
  guest_init | $SUDO tee "$work/rootfs/sbin/guest-init" >/dev/null
  $SUDO chmod 755 "$work/rootfs/sbin/guest-init"
  $SUDO cp "$(ls "$work"/rootfs/boot/vmlinuz-* | tail -n 1)" "$work/vmlinuz"
  $SUDO cp "$(ls "$work"/rootfs/boot/initrd.img-* | tail -n 1)" "$work/initrd.img"
  $SUDO chroot "$work/rootfs" dpkg-query -W -f '${Package}:${Architecture} ${Version}\n' \
    | $SUDO tee "$work/packages" >/dev/null
  $SUDO truncate -s "$GUEST_DISK_SIZE" "$work/root.img"
  $SUDO mkfs.ext4 -q -F -L guest -d "$work/rootfs" "$work/root.img"
  $SUDO rm -rf "$work/rootfs"
  # The cached image is only ever a backing file, opened read-only.
  $SUDO chmod 444 "$work/root.img"
  # Guests made from older package lists are of no more use.
  local old
  for old in "$CACHE"/*/ready; do
    [ -e "$old" ] && $SUDO rm -rf "$(dirname "$old")"
  done
  $SUDO mv "$work" "$GUEST_DIR"
  MAKING=""
  echo "$(date -u +%FT%TZ) made in $(( $(date +%s) - at )) s" | $SUDO tee "$GUEST_DIR/ready" >/dev/null
  echo "== the guest: $(wc -l <"$GUEST_DIR/packages") packages, made in $(( $(date +%s) - at )) s"
  exec 8>&-
}

# The run's own set-up inside the guest, written for each run: the
# checkout at its own path, the command, its status back on the run share.
run_script() {  # cwd command...
  local cwd="$1"; shift
  cat <<EOF
set -u
export PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 TERM=dumb
# The console turns each line feed into CR LF; the host wants the bytes.
stty -onlcr 2>/dev/null
# A name that resolves without a network (Wine asks for its own).
hostname guest
printf '127.0.0.1 localhost\n127.0.1.1 guest\n' >/etc/hosts
mkdir -p $(printf '%q' "$ROOT")
# Through the page cache (cache=loose): uncached, Wine's loading of a test
# program from the share left the end of its code section zero-filled (the
# program faulted at main), both with cache=none and cache=mmap. The guest
# is the only writer of the tree while it runs; sync at the end hands its
# writes back.
mount -t 9p -o trans=virtio,version=9p2000.L,msize=512000,cache=loose checkout $(printf '%q' "$ROOT") || {
  echo "!! the checkout could not be mounted in the guest" >&2; exit 1; }
cd $(printf '%q' "$cwd")
status=0
$( [ -z "${AOBING_GUEST_GATE:-}" ] || echo "export GUEST_GATE=/run/guest/go" )
$(printf '%q ' "$@") </dev/null || status=\$?
cd /
sync
umount $(printf '%q' "$ROOT") 2>/dev/null
echo "\$status" >/run/guest/status
sync
EOF
}

MAKING="" RUN="" GATE_WATCH=""
end_run() {
  [ -z "$GATE_WATCH" ] || kill "$GATE_WATCH" 2>/dev/null || true
  [ -z "$RUN" ] || rm -rf "$RUN"
  [ -z "$MAKING" ] || remove_making "$MAKING"
}
# On an error, Ctrl-C or SIGTERM alike (a trapped signal waits for the
# foreground command, mmdebstrap or qemu, which the same Ctrl-C or the
# group's SIGTERM ends too).
trap end_run EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

MAKE_ONLY=0
while [ $# -gt 0 ]; do
  case "$1" in
    --make) MAKE_ONLY=1; shift ;;
    --) shift; break ;;
    *) echo "usage: scripts/guest.sh [--make] [-- COMMAND [ARG...]]" >&2; exit 2 ;;
  esac
done
make_guest
if [ "$MAKE_ONLY" = 1 ]; then echo "$GUEST_DIR"; exit 0; fi
[ $# -gt 0 ] || { echo "usage: scripts/guest.sh [--make] [-- COMMAND [ARG...]]" >&2; exit 2; }

case "$PWD/" in "$ROOT"/*) CWD="$PWD" ;; *) CWD="$ROOT" ;; esac
RUN="$(mktemp -d /var/tmp/aobing-guest.XXXXXX)"
mkdir -p "$RUN/share"
run_script "$CWD" "$@" >"$RUN/share/run"
qemu-img create -q -f qcow2 -F raw -b "$GUEST_DIR/root.img" "$RUN/overlay.qcow2"
# In the foreground of this script's process group: whatever ends the
# group ends the emulated machine too.
TIMEOUT=()
[ -n "${AOBING_GUEST_TIMEOUT:-}" ] && TIMEOUT=(timeout --foreground -k 10 "$AOBING_GUEST_TIMEOUT")
# The gate opens on the run share, which the guest reads uncached.
if [ -n "${AOBING_GUEST_GATE:-}" ]; then
  ( while [ ! -e "$AOBING_GUEST_GATE" ]; do sleep 1; done; : >"$RUN/share/go" ) &
  GATE_WATCH=$!
fi
# The overlay is thrown away after the run: no write needs to reach its
# disk in order (cache=unsafe).
qemu_status=0
"${TIMEOUT[@]}" qemu-system-x86_64 -accel tcg,thread=multi -smp 2 -m 4096 \
  -nodefaults -no-reboot -display none -monitor none -serial stdio \
  -kernel "$GUEST_DIR/vmlinuz" -initrd "$GUEST_DIR/initrd.img" \
  -append "root=/dev/vda rw rootfstype=ext4 console=ttyS0 quiet loglevel=1 init=/sbin/guest-init panic=-1" \
  -drive file="$RUN/overlay.qcow2",format=qcow2,if=virtio,cache=unsafe \
  -device virtio-rng-pci \
  -virtfs local,path="$RUN/share",mount_tag=guestrun,security_model=none,id=guestrun \
  -virtfs local,path="$ROOT",mount_tag=checkout,security_model=none,multidevs=remap,id=checkout \
  </dev/null || qemu_status=$?
if [ -s "$RUN/share/status" ]; then
  exit "$(cat "$RUN/share/status")"
fi
if [ "$qemu_status" = 124 ]; then
  echo "!! the guest ran longer than $AOBING_GUEST_TIMEOUT s and was ended" >&2
  exit 124
fi
echo "!! the guest ended without the command's status (qemu: $qemu_status)" >&2
exit 125
