# Timing of the steps of a run, sourced by the tools: `phase NAME COMMAND...`
# runs the command and, once it ends, prints its wall clock time, the
# processor time it and everything it started took (user + system) and the
# load average, so every log says where the time went and whether the machine
# was shared. Processor time tells a slow step from a busy machine. Each line
# also goes to the file LEDGERDESK_PHASE_LOG names, if any, for a summary.

# User and system time, in clock ticks, of the children the shell of process
# $1 has waited for (its own children and all of theirs).
phase_children_ticks() {
  local stat
  read -r stat <"/proc/$1/stat"
  stat="${stat##*) }"
  # shellcheck disable=SC2086
  set -- $stat
  echo "${14} ${15}"
}

phase() {
  local name="$1"
  shift
  local shell_pid="$BASHPID" start="$EPOCHREALTIME" u0 s0 u1 s1 status=0
  read -r u0 s0 < <(phase_children_ticks "$shell_pid")
  "$@" || status=$?
  read -r u1 s1 < <(phase_children_ticks "$shell_pid")
  local line
  line="$(awk -v name="$name" -v start="$start" -v end="$EPOCHREALTIME" -v hz="$(getconf CLK_TCK)" \
    -v u=$((u1 - u0)) -v s=$((s1 - s0)) -v load="$(cut -d' ' -f1-3 /proc/loadavg)" -v status="$status" \
    'BEGIN { printf "%-22s %7.1f s wall %8.1f s CPU (%.1f user + %.1f sys)  load %s%s\n", name ":", end - start,
             (u + s) / hz, u / hz, s / hz, load, status == 0 ? "" : "  FAILED" }')"
  echo "== time $line"
  if [ -n "${LEDGERDESK_PHASE_LOG:-}" ]; then echo "$line" >>"$LEDGERDESK_PHASE_LOG"; fi
  return "$status"
}

# `phase_process NAME PID` prints the processor time process PID and the
# children it has reaped have taken so far: a server started in the
# background, whose time no phase counts.
phase_process() {
  local stat
  read -r stat <"/proc/$2/stat" || return 0
  stat="${stat##*) }"
  # shellcheck disable=SC2086
  set -- "$1" $stat
  local line
  line="$(awk -v name="$1" -v hz="$(getconf CLK_TCK)" -v u=$((${13} + ${15})) -v s=$((${14} + ${16})) \
    'BEGIN { printf "%-22s %-12s %8.1f s CPU (%.1f user + %.1f sys)\n", name ":", "(background)", (u + s) / hz, u / hz, s / hz }')"
  echo "== time $line"
  if [ -n "${LEDGERDESK_PHASE_LOG:-}" ]; then echo "$line" >>"$LEDGERDESK_PHASE_LOG"; fi
}
