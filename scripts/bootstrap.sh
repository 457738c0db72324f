#!/usr/bin/env bash
# Installs the Debian packages the project builds with, when any of them is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
packages=$(tr '\n' ' ' < "$here/packages.txt")
missing=$(dpkg-query -W -f='${Package} ${Status}\n' $packages 2>/dev/null | grep -v 'install ok installed' | cut -d' ' -f1 || true)
# dpkg-query says nothing about packages it has never heard of: count those as missing too.
for p in $packages; do dpkg-query -W "$p" >/dev/null 2>&1 || missing="$missing $p"; done
if [ -z "${missing// /}" ]; then exit 0; fi
sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
echo "installing:$missing" >&2
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q $packages
