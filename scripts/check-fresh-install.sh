#!/usr/bin/env bash
# Proves the README's two set-up commands on a minimal Debian 12 (bookworm) that has never seen the
# project, so that a package the developer's machine happens to have cannot hide a missing install
# step. It builds a root file system with mmdebstrap (minbase, no recommends, the host's apt
# sources), unpacks the committed tree (HEAD) into it and runs, as the only command typed each time:
#
#   bash scripts/lumera.sh test     must pass
#   bash scripts/lumera.sh run      must start the window (under xvfb-run) and keep it up
#
# Slow and needs the package registry, so it is not part of the CI run. Run it whenever the package
# list in scripts/lumera.sh or a find_package call changes. Needs root (chroot, mounts) and
# mmdebstrap, which it installs when missing.
#
#   bash scripts/check-fresh-install.sh [work-folder]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="${1:-$(mktemp -d /var/tmp/lumera-fresh.XXXXXX)}"
root="$work/root"
run_seconds="${LUMERA_FRESH_RUN_SECONDS:-20}"

if [ "$(id -u)" -ne 0 ]; then
  echo "GAGAL: jalankan sebagai root (chroot dan mount butuh root)." >&2
  exit 2
fi
if ! command -v mmdebstrap >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap
fi
if [ -e "$root" ]; then
  echo "GAGAL: $root sudah ada; pakai folder kerja yang baru." >&2
  exit 2
fi
mkdir -p "$work"

# The first failure is printed with the tail of its log, so the cause shows without digging.
fail() {
  local step="$1" log="$2"
  echo
  echo "=== GAGAL pada langkah: $step ==="
  grep -n -m 5 -iE "error|could not|gagal|failed|unable" "$log" || true
  echo "--- 40 baris terakhir dari $log ---"
  tail -n 40 "$log"
  exit 1
}

mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -l "${mounted[$i]}" 2>/dev/null || true
  done
}
trap cleanup EXIT

echo "1/4 Membuat bookworm minimal di $root ..."
mmdebstrap --variant=minbase --mode=root --aptopt='APT::Install-Recommends "false"' \
  bookworm "$root" >"$work/mmdebstrap.log" 2>&1 || fail "mmdebstrap" "$work/mmdebstrap.log"

echo "2/4 Menyalin isi commit HEAD ($(git -C "$here" rev-parse --short HEAD)) ..."
mkdir -p "$root/opt/lumera"
git -C "$here" archive --format=tar HEAD | tar -x -C "$root/opt/lumera"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
for m in proc sys dev dev/pts; do
  mkdir -p "$root/$m"
  case "$m" in
    proc) mount -t proc proc "$root/proc" ;;
    sys) mount -t sysfs sys "$root/sys" ;;
    dev) mount --bind /dev "$root/dev" ;;
    dev/pts) mount --bind /dev/pts "$root/dev/pts" ;;
  esac
  mounted+=("$root/$m")
done

in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    /bin/bash -c "cd /opt/lumera && $1"
}

echo "3/4 bash scripts/lumera.sh test ..."
start=$(date +%s)
in_root "bash scripts/lumera.sh test" >"$work/test.log" 2>&1 || fail "lumera.sh test" "$work/test.log"
echo "    lulus dalam $(($(date +%s) - start)) detik: $(grep -m1 'tests passed' "$work/test.log")"

echo "4/4 bash scripts/lumera.sh run (jendela harus tetap hidup $run_seconds detik) ..."
set +e
in_root "timeout -k 5 $run_seconds bash scripts/lumera.sh run" >"$work/run.log" 2>&1
rc=$?
set -e
# 124: still running when the timeout stopped it, i.e. the window came up and stayed up.
[ "$rc" -eq 124 ] || fail "lumera.sh run (keluar dengan kode $rc sebelum waktunya)" "$work/run.log"
grep -q "LOKASI DATABASE" "$work/run.log" || fail "lumera.sh run (database tidak dibuka)" "$work/run.log"
echo "    jendela berjalan sampai dihentikan setelah $run_seconds detik."

echo
echo "BERHASIL: kedua perintah README jalan di bookworm yang baru. Log: $work"
