#!/usr/bin/env bash
# Makes the Debian package from the build folder $1 into a scratch folder
# and checks what it holds, that its dependencies were computed, and that
# the tool runs from the unpacked files on the library they hold.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch" >/dev/null)
deb=$(ls "$scratch"/tessel-studio_*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
status=0
for wanted in ./usr/bin/tessel ./usr/lib/libTesselEngine.so.0 ./usr/lib/libTesselEngine.so \
              ./usr/include/tessel/script_engine.h ./usr/lib/pkgconfig/tessel-engine.pc \
              ./usr/share/applications/tessel-studio.desktop ./usr/share/mime/packages/tessel-studio-mime.xml \
              ./usr/share/icons/hicolor/256x256/apps/tessel-studio.png ./usr/share/man/man1/tessel.1 \
              ./usr/share/bash-completion/completions/tessel; do
  grep -qx -- "$wanted" <<<"$contents" || { echo "missing from the package: $wanted"; status=1; }
done
if [ "${2:-}" = studio ] && ! grep -qx ./usr/bin/TesselStudio <<<"$contents"; then
  echo "missing from the package: ./usr/bin/TesselStudio"; status=1
fi

# Computed dependencies name the shared libraries the programs link.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libsecp256k1 libunivalue0 libedit2; do
  grep -q "$library" <<<"$depends" || { echo "Depends lacks $library: $depends"; status=1; }
done

dpkg-deb -x "$deb" "$scratch/root"
soname=$(objdump -p "$scratch/root/usr/lib/libTesselEngine.so.0" | awk '$1 == "SONAME" {print $2}')
[ "$soname" = libTesselEngine.so.0 ] || { echo "SONAME is '$soname'"; status=1; }
ran=$(env -u LD_LIBRARY_PATH "$scratch/root/usr/bin/tessel" eval '1 2 OP_ADD')
[ "$ran" = "$(printf 'stack: {0x03} (3)\naltstack:')" ] || { echo "the packaged tessel printed: $ran"; status=1; }
exit $status
