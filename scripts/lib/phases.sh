# Phase times of scripts/test: the wall seconds and the CPU seconds (user +
# system of every process the phase started and waited for) of each phase,
# printed as each phase ends ("== phase NAME: ...", which scripts/buildtime
# reads) and as a table at the end. Sourced, not run.

korvel_phase_names=()
korvel_phase_walls=()
korvel_phase_cpus=()
korvel_phase_current=
korvel_phase_wall0=
korvel_phase_cpu0=

# CPU seconds of this shell's children that have ended, from /proc without a
# new process (a child would count only its own children).
korvel_phase_cpu_now() {
  local stat rest fields
  read -r stat </proc/$$/stat
  rest=${stat##*) }
  read -r -a fields <<<"$rest"
  # After the command name: state is field 3 of the file, cutime 16, cstime 17.
  echo $(((fields[13] + fields[14]) * 100 / $(getconf CLK_TCK)))
}

# korvel_phase NAME: ends the running phase, if any, and starts NAME.
korvel_phase() {
  korvel_phase_end
  korvel_phase_current=$1
  korvel_phase_wall0=$EPOCHREALTIME
  korvel_phase_cpu0=$(korvel_phase_cpu_now)
  echo "== $1"
}

korvel_phase_end() {
  [ -n "$korvel_phase_current" ] || return 0
  local wall cpu
  wall=$(awk -v a="$korvel_phase_wall0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
  cpu=$(awk -v a="$korvel_phase_cpu0" -v b="$(korvel_phase_cpu_now)" 'BEGIN { printf "%.1f", (b - a) / 100 }')
  korvel_phase_names+=("$korvel_phase_current")
  korvel_phase_walls+=("$wall")
  korvel_phase_cpus+=("$cpu")
  echo "== phase $korvel_phase_current: wall $wall s, CPU $cpu s"
  korvel_phase_current=
}

korvel_phase_table() {
  korvel_phase_end
  local i
  echo "phase times:            wall s     CPU s"
  for i in "${!korvel_phase_names[@]}"; do
    printf '  %-18s %9s %9s\n' "${korvel_phase_names[i]}" "${korvel_phase_walls[i]}" "${korvel_phase_cpus[i]}"
  done
}
