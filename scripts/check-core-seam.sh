#!/usr/bin/env bash
# Fails when a file of the core (runtime and game) includes an SDL header: only the SDL backend
# and main.cpp may.
set -euo pipefail
cd "$(dirname "$0")/.."
offenders=$(grep -rlE '#include *[<"]SDL' src | grep -vE '^src/runtime/sdl/|^src/main\.cpp$' || true)
if [ -n "$offenders" ]; then
  echo "these core files include SDL:"
  echo "$offenders"
  exit 1
fi
echo "the core includes no SDL"
