#!/usr/bin/env bash
# Installs the Debian 12 packages that catprint needs and this machine lacks: those that build
# and run it and run its tests, and with --ci also those of the checks in .ci/run (the Debian
# package, the fuzzers). Nothing is done when all are there; else apt-get update runs once, then
# apt-get install, through sudo when not run as root. This is the project's one list of packages:
# a new one goes on a line of its own in its group.
#
#   tools/install_packages.sh [--ci]
set -euo pipefail

# To build catprint and run it.
build=(
  g++
  cmake
  make
  pkg-config
  git
  libncurses-dev
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  libcairo2-dev
  libcups2-dev
  libarchive-dev
  libpng-dev
  libxml2-dev  # the label-sheet templates
  libpaper-dev # the system's paper size
  libsixel-dev # the pager's pictures in sixel terminals
  glabels-data # the label-sheet templates themselves
  fonts-dejavu-core # the font of the rendered pages
)
# The tools the tests run: the terminal, the PDF readers, a private CUPS server, the loader of
# the completions, makers and readers of disk images, archives and exports.
tests=(
  tmux
  poppler-utils
  cups
  bash-completion
  dosfstools
  mtools
  xorriso
  genisoimage
  zip
  unzip
  p7zip-full
  lhasa
  gcab
  libarchive-tools
  tidy
  jq
  python3
  python3-html5lib
  fdisk # sfdisk: partitioned disk images
  gdisk # sgdisk: GPT disk images
  ncdu  # reads the ncdu export back
  gdu   # reads the ncdu export back
)
# What .ci/run needs besides: the package build and its checker, clang's libFuzzer, and the
# maker of LZH archives (it runs on Java, too heavy for every machine; without it the LZH cases
# are skipped with a line).
ci=(
  dpkg-dev
  lintian
  file
  clang
  libclang-rt-14-dev
  jlha-utils
  clang-format # the code's formatting checked
  shellcheck   # the scripts checked
  chromium     # the HTML export printed by a browser (the test is skipped without it)
)

case ${1:-} in
  "") packages=("${build[@]}" "${tests[@]}") ;;
  --ci) packages=("${build[@]}" "${tests[@]}" "${ci[@]}") ;;
  *)
    echo "usage: tools/install_packages.sh [--ci]" >&2
    exit 2
    ;;
esac

declare -A installed=()
while read -r name status; do
  [[ $status == ii ]] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for package in "${packages[@]}"; do
  [[ -n ${installed[$package]:-} ]] || missing+=("$package")
done
if ((${#missing[@]} == 0)); then
  echo "install_packages: all ${#packages[@]} packages are installed"
  exit 0
fi

as_root=()
if ((EUID != 0)); then
  command -v sudo >/dev/null || {
    echo "install_packages: run this as root, or install sudo, to install: ${missing[*]}" >&2
    exit 1
  }
  as_root=(sudo)
fi
echo "install_packages: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "${missing[@]}"
