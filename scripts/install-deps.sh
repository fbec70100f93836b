#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are there.
set -euo pipefail

packages=(cmake ninja-build g++ make libgtest-dev libgmock-dev ccache lld python3-ezdxf libpolyclipping-dev pkg-config
          unixodbc-dev libsqliteodbc libxlsxwriter-dev libminizip-dev libpugixml-dev libuemf-dev emf2svg python3-openpyxl libgeos-dev
          zlib1g-dev python3-matplotlib
          # benchmark-only peer: the ezdxf + shapely script that mainroad_bench times beside the main job
          python3-shapely)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
