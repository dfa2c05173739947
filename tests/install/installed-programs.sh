#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR, copies the installation to another
# temporary folder and runs the installed programs from there: velso-sql makes a demo
# database, velso-report writes the report as PDF, velso-host loads the plug-in, opens the
# report and saves a picture. Every installed ELF file must find its libraries through
# $ORIGIN-relative run paths only, and the dynamic loader must load nothing from the build
# or source tree.
#   installed-programs.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/velso >/dev/null
mv "$work/stage/opt/velso" "$work/velso"
rm -rf "$work/stage"
root="$work/velso"
for program in velso-host velso-report velso-sql; do
  [ -x "$root/bin/$program" ] || fail "$program is not installed in bin/"
  [ -s "$root/share/man/man1/$program.1" ] || fail "the manual page of $program is missing"
done

# Run paths: present on every installed ELF file, and only relative to the file itself.
elves=0
while IFS= read -r -d '' file; do
  head -c 4 "$file" | grep -q $'\x7fELF' || continue
  elves=$((elves + 1))
  paths=$(readelf -d "$file" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
  [ -n "$paths" ] || fail "$file has no run path"
  IFS=: read -r -a entries <<<"$paths"
  for entry in "${entries[@]}"; do
    [[ $entry == '$ORIGIN'* ]] || fail "$file has the run path entry $entry"
  done
done < <(find "$root" -type f -print0)
[ "$elves" -ge 5 ] || fail "only $elves ELF files installed"

# Runs an installed program; the loader's search log must not reach the build or source tree.
run() {
  local log="$work/loader.$1.log"
  shift
  env -u LD_LIBRARY_PATH -u VELSO_EST04_LIBRARY LD_DEBUG=libs LD_DEBUG_OUTPUT="$log" "$@"
  local reached
  reached=$(grep -h -e "trying file=$source" -e "calling init: $source" "$log".* || true)
  [ -z "$reached" ] || fail "$(basename "$2") looked in the build or source tree: ${reached%%$'\n'*}"
}

export VELSO_PASSWORD=install-test VELSO_ROLE_PASSWORD=install-role
run sql-init "$root/bin/velso-sql" --db "$work/db" --init --demo 300 --seed 11 >/dev/null
run sql-user "$root/bin/velso-sql" --db "$work/db" --add-user DEMO --role VELSO_USER >/dev/null

run report "$root/bin/velso-report" --db "$work/db" --user DEMO --pdf "$work/report.pdf" >/dev/null
[ -s "$work/report.pdf" ] || fail "velso-report wrote no PDF"
text=$(pdftotext "$work/report.pdf" -)
[[ $text == *"Idade do Estoque"* ]] || fail "the PDF does not hold the report"

run host "$root/bin/velso-host" --db "$work/db" --user DEMO --open-report --modeless --screenshot "$work/host.png" >/dev/null
[ "$(head -c 4 "$work/host.png" | tail -c 3)" = PNG ] || fail "velso-host saved no picture"
loaded=$(grep -h "calling init: $root/.*libvelso_est04.so" "$work"/loader.host.log.* || true)
[ -n "$loaded" ] || fail "velso-host did not load the installed plug-in"
echo "installed programs ran from $root"
