# What a run may not leave behind: files in the source tree outside build/ and
# out/, and files in the tests' working folder. Sourced, not run.
#
# korvel_tree_state ROOT: one line per file git reports as changed, new or
# ignored (outside build/ and out/), with a hash of its contents, so that a
# developer's uncommitted work shows the same before and after a run, and a
# run that changes such a file again still shows.
korvel_tree_state() {
  local root=$1 line path
  git -C "$root" rev-parse --git-dir >/dev/null 2>&1 || return 0
  git -C "$root" status --porcelain --ignored=matching --untracked-files=all -z 2>/dev/null |
    while IFS= read -r -d '' line; do
      path=${line:3}
      case "$path" in build/* | out/*) continue ;; esac
      # the source of a rename comes as an entry of its own
      [[ ${line:0:1} == R ]] && IFS= read -r -d '' _
      if [ -f "$root/$path" ]; then
        echo "$path $(sha1sum <"$root/$path" | cut -c1-40)"
      else
        echo "$path -"
      fi
    done | sort
}

# korvel_tree_check ROOT BEFORE [ALLOWED]: fails, naming them, when files
# changed in the source tree since BEFORE (a korvel_tree_state listing);
# ALLOWED, an extended regular expression, names paths a run may change.
korvel_tree_check() {
  local root=$1 before=$2 allowed=${3:-} after changed
  after=$(korvel_tree_state "$root")
  changed=$(comm -13 <(printf '%s\n' "$before") <(printf '%s\n' "$after") | sed 's/ [^ ]*$//')
  [ -n "$allowed" ] && changed=$(grep -Ev "$allowed" <<<"$changed" || true)
  if [ -n "$changed" ]; then
    echo "the run left files in the source tree (tests, benchmarks and scripts write only into temporary folders, build/ and out/):" >&2
    sed 's/^/  /' <<<"$changed" >&2
    return 1
  fi
}

# korvel_cwd_check FOLDER: fails, naming them, when tests left files in
# their working folder (they run in an empty one, tests/CMakeLists.txt).
korvel_cwd_check() {
  local cwd=$1 left
  [ -d "$cwd" ] || return 0
  left=$(cd "$cwd" && find . -mindepth 1 | sed 's|^\./||' | sort)
  if [ -n "$left" ]; then
    echo "tests wrote into their current folder ($cwd); write into a temporary folder instead:" >&2
    sed 's/^/  /' <<<"$left" >&2
    return 1
  fi
}
