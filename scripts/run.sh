#!/usr/bin/env bash
# Runs the map on the bundled area: installs what is missing, builds the viewer, and opens it in
# a window. Without a display ($DISPLAY / $WAYLAND_DISPLAY unset) it renders the map headless
# and prints the path of the PNG it wrote.
#   scripts/run.sh                 window (or headless PNG without a display)
#   scripts/run.sh --size 800x600  any further options go to skimap (see skimap --help)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/bootstrap.sh"
dir="$root/build"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target skimap -j "$(nproc)"
viewer="$dir/apps/skimap/skimap"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$viewer" "$@"
fi
echo "no display: rendering headless" >&2
exec "$viewer" --headless --frames 120 --screenshot "$dir/skimap.png" "$@"
