#!/usr/bin/env bash
# The one list of Debian packages Tarvo needs to build, run and test.
set -euo pipefail
paquetes=(
  build-essential cmake ninja-build pkg-config git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev rapidjson-dev
  libwxgtk3.2-dev wx3.2-i18n xvfb xauth gettext xdotool locales
  libxml2-dev libcurl4-openssl-dev libcpp-httplib-dev
  clang libclang-rt-14-dev
  fonts-wine libpango1.0-dev libfontconfig-dev
)
sudo_si_hace_falta() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
faltan=()
for p in "${paquetes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltan+=("$p")
done
if [ ${#faltan[@]} -gt 0 ]; then
  sudo_si_hace_falta apt-get update
  sudo_si_hace_falta env DEBIAN_FRONTEND=noninteractive apt-get install -y "${faltan[@]}"
fi
# The comma-decimal locale the tests choose; built into the system so that tests need not change the
# environment of a process whose toolkit threads read it (the tests build their own copy where this is missing).
if ! locale -a 2>/dev/null | grep -qix 'es_ES\.utf8'; then
  sudo_si_hace_falta localedef -i es_ES -f UTF-8 es_ES.UTF-8
fi
