#!/usr/bin/env bash
# Prints the machine's own enabled apt sources for Debian 12 (suites bookworm*), one line each:
#   URI SUITE COMPONENTS... [signed-by=KEYRING]
# read from /etc/apt/sources.list, its .list parts (one-line form) and its .sources parts
# (deb822 form). The tools that make systems or sysroots of their own take their packages from
# wherever this machine takes its own, so the tree names no host.
# With --into ROOT it writes them instead as ROOT/etc/apt/sources.list, for a system made in
# ROOT, and copies each keyring they are signed by to the same place under ROOT; a source whose
# keyring this machine lacks keeps no signed-by, and the new system's own keyrings check it.
set -euo pipefail
etc=${APT_ETC:-/etc/apt}
into=""
if [ "${1:-}" = "--into" ]; then
  into=${2:?apt-sources: --into needs the root folder of the new system}
fi
one_line() {
  # deb [opts] URI SUITE COMPONENTS...
  awk '$1 == "deb" {
    signed = ""; i = 2
    if ($2 ~ /^\[/) {
      while (i <= NF) {
        opt = $i; gsub(/[\[\]]/, "", opt)
        if (opt ~ /^signed-by=/) signed = opt
        if ($i ~ /\]$/) { i++; break }
        i++
      }
    }
    if ($(i + 1) !~ /^bookworm/) next
    line = $i " " $(i + 1)
    for (j = i + 2; j <= NF; j++) line = line " " $j
    if (signed != "") line = line " " signed
    print line
  }' "$@"
}
deb822() {
  # Stanzas of Key: value lines, separated by blank lines.
  awk 'function flush() {
      if (types ~ /(^| )deb( |$)/ && enabled != "no")
        for (u = 1; u <= nu; u++) for (s = 1; s <= ns; s++) if (suite[s] ~ /^bookworm/)
          print uri[u] " " suite[s] " " comps (signed != "" ? " signed-by=" signed : "")
      types = ""; enabled = ""; comps = ""; signed = ""; nu = 0; ns = 0
    }
    /^[ \t]*#/ { next }
    /^[ \t]*$/ { flush(); next }
    {
      key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, "")
      if (key == "types") types = $0
      else if (key == "enabled") enabled = tolower($0)
      else if (key == "components") comps = $0
      else if (key == "signed-by") signed = $0
      else if (key == "uris") nu = split($0, uri, " ")
      else if (key == "suites") ns = split($0, suite, " ")
    }
    END { flush() }' "$@"
}
shopt -s nullglob
lists=("$etc"/sources.list "$etc"/sources.list.d/*.list)
parts=("$etc"/sources.list.d/*.sources)
out=$( { for f in "${lists[@]}"; do [ -f "$f" ] && one_line "$f"; done
         for f in "${parts[@]}"; do deb822 "$f"; done; } )
[ -n "$out" ] || { echo "apt-sources: $etc has no enabled Debian 12 (bookworm) source" >&2; exit 1; }
if [ -z "$into" ]; then
  printf '%s\n' "$out"
  exit 0
fi
mkdir -p "$into/etc/apt/sources.list.d"
rm -f "$into/etc/apt/sources.list.d/"*.sources
while read -r -a words; do
  options=""
  last=${words[${#words[@]}-1]}
  if [[ $last == signed-by=* ]]; then
    unset 'words[${#words[@]}-1]'
    keyring=${last#signed-by=}
    if [ -f "$keyring" ]; then
      mkdir -p "$into/$(dirname "$keyring")"
      cp "$keyring" "$into/$keyring"
      options=" [$last]"
    fi
  fi
  echo "deb$options ${words[*]}"
done <<<"$out" >"$into/etc/apt/sources.list"
