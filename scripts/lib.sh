# The shared part of the project's scripts, sourced by them: root, Debian packages and Debian's
# source packages. Installs what is missing as root, or through sudo when sudo asks no
# password; waits while another apt or dpkg on this machine holds its lock and tries a failed
# download again. Without root it never asks for a password: it prints the exact command to run
# and stops the script.
#
#   apt_missing PKG...          the packages of the list that are not installed, one a line
#   apt_install [OPTION...] PKG...   installs the missing ones (options go to apt-get install)
#   apt_update                  apt-get update, again while it fails
#   apt_ensure_deb_src          a deb-src entry for the Debian archive apt installs from
#   apt_source PKG DIR          `apt-get source PKG` in the folder DIR, again while it fails
#   as_root COMMAND...          COMMAND as root, or the exact command printed and exit 1
#
# The caller names itself in apt_who (for messages) before using these.

apt_who=${apt_who:-$(basename "$0")}
# Ten minutes for another apt to finish before giving up on it.
apt_lock_wait=${BLOKKELO_APT_LOCK_WAIT:-600}
apt_tries=${BLOKKELO_APT_TRIES:-20}

# The way to root, or nothing: root itself, or sudo that needs no password.
apt_root_prefix() {
  if [ "$(id -u)" -eq 0 ]; then
    echo ""
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    echo "sudo -n"
  else
    return 1
  fi
}

# apt_no_root WHAT COMMAND...: says what needs root and the command that does it; exits 1.
apt_no_root() {
  local what=$1
  shift
  {
    echo "$apt_who: $what needs root, and sudo is not available without a password."
    echo "Run this once as root (or with sudo), then run $apt_who again:"
    echo "  sudo $*"
  } >&2
  exit 1
}

as_root() {
  local via
  via=$(apt_root_prefix) || apt_no_root "this step" "$@"
  $via "$@"
}

# apt_retry COMMAND...: COMMAND as root until it succeeds, waiting between tries while another
# apt holds a lock or a mirror does not answer; the last try's messages are shown.
apt_retry() {
  local via i log status
  via=$(apt_root_prefix) || apt_no_root "installing packages" "$@"
  log=$(mktemp)
  for ((i = 1; i <= apt_tries; ++i)); do
    status=0
    $via env DEBIAN_FRONTEND=noninteractive "$1" -o DPkg::Lock::Timeout="$apt_lock_wait" \
      "${@:2}" >"$log" 2>&1 || status=$?
    if [ "$status" -eq 0 ]; then
      # dpkg's progress is noise; apt's warnings (a slow mirror, a lock waited for) are not.
      grep -E '^(W|N):' "$log" >&2 || true
      rm -f "$log"
      return 0
    fi
    if [ "$i" -lt "$apt_tries" ]; then
      echo "$apt_who: $1 failed ($(grep -m1 -E '^(E|W):' "$log" || echo "status $status")); trying again" >&2
      # Another apt may hold a lock that apt itself does not wait for (the lists, the archives).
      apt_wait_for_locks
      sleep 5
    fi
  done
  cat "$log" >&2
  rm -f "$log"
  return "$status"
}

# While any apt or dpkg of this machine holds one of their locks, wait (at most apt_lock_wait
# seconds): fuser says who, when it is there.
apt_wait_for_locks() {
  command -v fuser >/dev/null 2>&1 || return 0
  local waited=0
  while fuser /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock \
    /var/cache/apt/archives/lock >/dev/null 2>&1; do
    [ "$waited" -eq 0 ] && echo "$apt_who: waiting for another apt or dpkg to finish" >&2
    [ "$waited" -ge "$apt_lock_wait" ] && return 0
    sleep 2
    waited=$((waited + 2))
  done
}

apt_update() {
  apt_wait_for_locks
  apt_retry apt-get update -qq
}

apt_missing() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

# apt_install [OPTION...] PKG...: the options are the leading words that start with '-'.
apt_install() {
  local options=() missing=()
  while [ $# -gt 0 ] && [[ $1 == -* ]]; do
    options+=("$1")
    shift
  done
  mapfile -t missing < <(apt_missing "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  apt_root_prefix >/dev/null ||
    apt_no_root "installing ${missing[*]}" apt-get install -y "${options[@]}" "${missing[@]}"
  echo "$apt_who: installing ${missing[*]}"
  # The package lists are read once a run: a fresh machine has none, an old one stale ones.
  if [ -z "${apt_updated:-}" ]; then
    apt_update
    apt_updated=1
  fi
  apt_wait_for_locks
  apt_retry apt-get install -y -qq "${options[@]}" "${missing[@]}"
}

# A deb-src entry for the Debian archive this machine already installs from, so that
# `apt-get source` fetches the very versions of the libraries that Debian ships here. The entry
# goes into /etc/apt/sources.list.d/blokkelo-deb-src.sources.
apt_deb_src_list=/etc/apt/sources.list.d/blokkelo-deb-src.sources

apt_ensure_deb_src() {
  if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package: libsdl2'; then return 0; fi
  # When one of the machine's lists names the sources already, they only need reading in.
  if grep -qsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' /etc/apt/sources.list \
    /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; then
    apt_root_prefix >/dev/null || apt_no_root "reading Debian's source package lists" apt-get update
    apt_update
    apt_updated=1
    return 0
  fi
  local entries="" f
  # deb822 files: each enabled Debian stanza of `Types: deb` again as deb-src.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    entries+=$(awk '
      BEGIN { RS = "" }
      {
        n = split($0, lines, "\n"); out = ""; binary = 0; debian = 0; off = 0
        for (i = 1; i <= n; i++) {
          if (lines[i] ~ /^#/) continue
          if (lines[i] ~ /^Types:/) {
            m = split(lines[i], t, /[ \t]+/)
            for (j = 2; j <= m; j++) if (t[j] == "deb") binary = 1
            lines[i] = "Types: deb-src"
          }
          if (lines[i] ~ /^URIs:.*debian/) debian = 1
          if (lines[i] ~ /^Enabled:[ \t]*no/) off = 1
          out = out lines[i] "\n"
        }
        if (binary && debian && !off) printf "%s\n", out
      }' "$f")
    entries+=$'\n\n'
  done
  # One-line files: each Debian `deb` line again as `deb-src`, with its signing key.
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    entries+=$(awk '
      $1 == "deb" && /debian/ {
        i = 2; opts = ""
        if ($2 ~ /^\[/) {
          while (i <= NF) { opts = opts " " $i; if ($i ~ /\]$/) break; i++ }
          i++
        }
        gsub(/[][]/, "", opts)
        printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $i, $(i + 1)
        for (j = i + 2; j <= NF; j++) printf " %s", $j
        printf "\n"
        n = split(opts, o, " ")
        for (j = 1; j <= n; j++) {
          split(o[j], kv, "=")
          if (kv[1] == "signed-by") printf "Signed-By: %s\n", kv[2]
        }
        printf "\n"
      }' "$f")
    entries+=$'\n\n'
  done
  if [ -z "${entries//[$'\n ']/}" ]; then
    echo "$apt_who: no Debian archive found in /etc/apt/sources.list*: add a deb-src entry for one" >&2
    exit 1
  fi
  entries=$(printf '%s\n' "$entries" | cat -s)
  if ! apt_root_prefix >/dev/null; then
    {
      echo "$apt_who: fetching Debian's source packages needs a deb-src entry, and adding one"
      echo "needs root (sudo is not available without a password). Run this once as root:"
      echo "  sudo tee $apt_deb_src_list <<'EOF'"
      printf '%s\n' "$entries"
      echo "EOF"
      echo "  sudo apt-get update"
    } >&2
    exit 1
  fi
  echo "$apt_who: adding $apt_deb_src_list"
  printf '%s\n' "$entries" | as_root tee "$apt_deb_src_list" >/dev/null
  apt_update
  apt_updated=1
}

# apt_source PKG DIR: the Debian source package unpacked in the empty folder DIR. apt's
# downloader cannot write into a root-owned tree as its own user: its warning about that is noise.
apt_source() {
  local pkg=$1 dir=$2 i
  for ((i = 1; i <= 5; ++i)); do
    if (cd "$dir" && apt-get source -qq "$pkg" 2>&1 >/dev/null) | grep -v 'unsandboxed' >&2; then :; fi
    [ -n "$(find "$dir" -mindepth 1 -maxdepth 1 -type d)" ] && return 0
    echo "$apt_who: apt-get source $pkg failed; trying again" >&2
    rm -rf "${dir:?}"/*
    sleep 5
  done
  return 1
}
