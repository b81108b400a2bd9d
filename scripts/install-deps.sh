#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, play, test and format, when any is
# missing (as root, or through sudo without a password; else it prints the command to run).
set -euo pipefail
apt_who=install-deps.sh
source "$(dirname "$0")/lib.sh"

apt_install cmake make g++ pkg-config \
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
  nlohmann-json3-dev fonts-sil-andika libvorbis-dev libogg-dev \
  libgtest-dev libbenchmark-dev dpkg-dev desktop-file-utils \
  clang-14 libclang-rt-14-dev llvm-14 clang-format
# The package's test: lintian, the AppStream validator, and a virtual X display with xprop to
# see the window's icon.
apt_install lintian appstream xvfb x11-utils
# hardening-check, for the package's test; devscripts' many recommended tools are not needed.
apt_install --no-install-recommends devscripts
