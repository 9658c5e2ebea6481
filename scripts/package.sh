#!/usr/bin/env bash
# Builds the Debian packages zarnimix and zarnimix-server into build/packages/ with CPack, from the same
# CMake project and build folder as the README's commands.
#   scripts/package.sh          builds them
#   scripts/package.sh --check  builds them, then checks them: their contents, lintian, the AppStream
#                               metainfo and the desktop entry, and both programs run from a throw-away root
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --packaging
bash scripts/build.sh zarnimix zarnimix-server zarnimix-pictures
cmake --build build --target zx_icons zx_man
rm -rf build/packages
(cd build && cpack -G DEB >/dev/null)
app=$(ls build/packages/zarnimix_*.deb)
server=$(ls build/packages/zarnimix-server_*.deb)
echo "package: $app"
echo "package: $server"
[ "${1:-}" = "--check" ] || exit 0

fail() { echo "package check: $*" >&2; exit 1; }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

# What each package holds.
contents() { dpkg-deb --contents "$1" | awk '{print $6}' | sed 's|^\./|/|'; }
for f in /usr/games/zarnimix /usr/share/applications/de.tovar.zarnimix.desktop \
         /usr/share/metainfo/de.tovar.zarnimix.metainfo.xml /usr/share/icons/hicolor/48x48/apps/de.tovar.zarnimix.png \
         /usr/share/icons/hicolor/512x512/apps/de.tovar.zarnimix.png /usr/share/man/man6/zarnimix.6.gz \
         /usr/share/zarnimix/assets/quiz/JSONTextEnglish.txt /usr/share/doc/zarnimix/copyright; do
  contents "$app" | grep -qx "$f" || fail "$app lacks $f"
done
for f in /usr/sbin/zarnimix-server /etc/zarnimix/zarnimix-server.toml /lib/systemd/system/zarnimix-server.service \
         /usr/share/man/man8/zarnimix-server.8.gz /usr/share/doc/zarnimix-server/copyright \
         /usr/share/zarnimix-server/assets/ads/house_ads.json /usr/share/zarnimix-server/assets/quiz/JSONTextEnglish.txt; do
  contents "$server" | grep -qx "$f" || fail "$server lacks $f"
done
dpkg-deb --field "$app" Depends | grep -q 'libsdl2' || fail "$app depends on no SDL library (dpkg-shlibdeps did not run)"
dpkg-deb --info "$server" | grep -q 'conffiles' || fail "$server marks no conffiles"

# Both install into a throw-away root, and run from there.
dpkg-deb -x "$app" "$root"
dpkg-deb -x "$server" "$root"
version=$("$root/usr/games/zarnimix" --version) || fail "zarnimix --version failed"
echo "$version" | grep -q '^zarnimix [0-9]' || fail "unexpected version line: $version"
"$root/usr/sbin/zarnimix-server" --help | grep -q -- '--port' || fail "zarnimix-server --help failed"
"$root/usr/sbin/zarnimix-server" --version | grep -q '^zarnimix-server [0-9]' || fail "zarnimix-server --version failed"
# The default settings start the service (on a free loopback port here), and it stops on SIGTERM.
"$root/usr/sbin/zarnimix-server" --config "$root/etc/zarnimix/zarnimix-server.toml" --bind 127.0.0.1 --port 0 \
  --port-file "$root/port" --analytics-dir "$root/analytics" 2>"$root/server.log" &
pid=$!
for _ in $(seq 1 50); do [ -s "$root/port" ] && break; sleep 0.1; done
[ -s "$root/port" ] || { cat "$root/server.log" >&2; fail "the service did not start with the default settings"; }
kill -TERM "$pid"
wait "$pid" || fail "the service did not stop cleanly on SIGTERM"
appstreamcli validate --no-net "$root/usr/share/metainfo/de.tovar.zarnimix.metainfo.xml" || fail "appstreamcli refuses the metainfo"
desktop-file-validate "$root/usr/share/applications/de.tovar.zarnimix.desktop" || fail "the desktop entry is refused"
if command -v systemd-analyze >/dev/null 2>&1; then
  systemd-analyze verify --man=no "$root/lib/systemd/system/zarnimix-server.service" 2>&1 | grep -v 'Failed to load\|not found' || true
fi
if command -v lintian >/dev/null 2>&1; then
  # Errors fail the check; warnings are shown.
  lintian --no-tag-display-limit --suppress-tags no-changelog,no-manual-page,binary-without-manpage "$app" "$server" | tee "$root/lintian.txt" || true
  if grep -q '^E:' "$root/lintian.txt"; then fail "lintian reports errors"; fi
fi
echo "package check: both packages hold what they should, and run from a throw-away root ($version)"
