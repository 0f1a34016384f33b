#!/usr/bin/env bash
# A hostile local client on the single-instance channel: an idle connection and an endless line
# without a newline, kept up for several seconds. The program still answers a second start within
# 2 s, its memory grows by less than 10 MB, and it ends on SIGTERM with its set saved.
# Environment: VELMORA, DISPLAY (an X server with a window manager and a tray), E2E_TMP, E2E_ROOT.
set -uo pipefail
: "${VELMORA:?}" "${DISPLAY:?}" "${E2E_TMP:?}" "${E2E_ROOT:?}"
command -v python3 >/dev/null || { echo "check_hostile_client: FAILED: python3 is missing (scripts/test installs it)" >&2; exit 1; }
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# In the sanitizer build freed memory waits in a quarantine of up to 256 MiB before it is used
# again; the program's own growth is what is measured here, so the quarantine is turned off.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0:quarantine_size_mb=0:thread_local_quarantine_size_kb=0"
export XDG_RUNTIME_DIR="$E2E_TMP/run"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
export XDG_CONFIG_HOME="$E2E_TMP/config"
mkdir -p "$XDG_CONFIG_HOME/velmora"
cp "$E2E_ROOT/tests/data/two_clocks.reg" "$XDG_CONFIG_HOME/velmora/registry.reg"

pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
    wait 2>/dev/null
}
trap cleanup EXIT
fail() {
    echo "check_hostile_client: FAILED: $*" >&2
    for log in "$E2E_TMP"/*.log; do echo "--- $log" >&2; tail -n 20 "$log" >&2; done
    exit 1
}
wait_for() {
    local tries=$1
    shift
    for ((i = 0; i < tries; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
rss_kb() { awk '/^VmRSS:/{print $2}' "/proc/$1/status"; }

"$VELMORA" >"$E2E_TMP/velmora.log" 2>&1 &
app=$!
pids+=("$app")
wait_for 100 sh -c "ls '$XDG_RUNTIME_DIR'/velmora-*.socket" || fail "the program does not listen"
socket=$(ls "$XDG_RUNTIME_DIR"/velmora-*.socket | head -n 1)
sleep 1 # settled after the start
before=$(rss_kb "$app")

# The hostile client: one idle connection (made again whenever the program drops it) and one
# endless line (the same), for the given seconds.
cat >"$E2E_TMP/hostile.py" <<'PY'
import socket, sys, time
path, seconds = sys.argv[1], float(sys.argv[2])
end = time.time() + seconds
idle = line = None
sent = drops = 0
chunk = b"x" * 65536
def connect():
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.settimeout(0.2)
    s.connect(path)
    return s
while time.time() < end:
    try:
        if idle is None:
            idle = connect()
        else:
            idle.setblocking(False)
            try:
                if idle.recv(1) == b"":
                    idle.close(); idle = None; drops += 1
            except BlockingIOError:
                pass
            if idle is not None:
                idle.settimeout(0.2)
    except OSError:
        idle = None
    try:
        if line is None:
            line = connect()
        sent += line.send(chunk)
    except socket.timeout:
        pass
    except OSError:
        if line is not None:
            line.close(); drops += 1
        line = None
print(f"sent {sent} bytes, {drops} connections dropped by the program")
PY
python3 "$E2E_TMP/hostile.py" "$socket" 8 >"$E2E_TMP/hostile.out" 2>"$E2E_TMP/hostile.log" &
hostile=$!
pids+=("$hostile")
sleep 3 # the attack is in full swing

start=$(now_ms)
timeout 30 "$VELMORA" >"$E2E_TMP/second.out" 2>"$E2E_TMP/second.log"
status=$?
took=$(($(now_ms) - start))
[ "$status" -eq 0 ] && [ "$(cat "$E2E_TMP/second.out")" = "Velmora is already running." ] ||
    fail "the second start during the attack ended with status $status: '$(cat "$E2E_TMP/second.out")'"
[ "$took" -lt 2000 ] || fail "the second start during the attack took $took ms, not under 2 s"
echo "check_hostile_client: a second start during the attack was answered in $took ms"

wait "$hostile"
cat "$E2E_TMP/hostile.out"
grep -q "dropped" "$E2E_TMP/hostile.out" || fail "the hostile client did not run: $(cat "$E2E_TMP/hostile.log")"
kill -0 "$app" 2>/dev/null || fail "the program ended during the attack"
after=$(rss_kb "$app")
growth=$((after - before))
echo "check_hostile_client: resident memory ${before} kB before, ${after} kB after (growth ${growth} kB)"
# The sanitizer build keeps shadow memory and allocator bookkeeping beside every allocation, so
# its bound is wider; what it catches is the same: a line or a client that is buffered without end.
limit_mb=10
grep -qa __asan_init "$VELMORA" && limit_mb=40
[ "$growth" -lt $((limit_mb * 1024)) ] ||
    fail "memory grew by $growth kB during the attack, not under $limit_mb MB"

kill -TERM "$app"
wait_for 50 sh -c "! kill -0 $app" || fail "the program did not end on SIGTERM after the attack"
wait "$app"
status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status after the attack"
grep -q '"CityString"="New York"' "$XDG_CONFIG_HOME/velmora/registry.reg" || fail "the set was not saved"
echo "check_hostile_client: the program ends on SIGTERM with its set saved"
exit 0
