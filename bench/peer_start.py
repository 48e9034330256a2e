#!/usr/bin/env python3
"""Start-up beside a peer engine, in one run on this machine: duskfall's title menu and the main
menu of Debian's renpy 8.0.3 with its packaged demo (renpy-thequestion), both in a window under a
private Xvfb (the peer draws with Mesa's software OpenGL there, duskfall with its own renderer). Prints the median time from launch to the first drawn
menu and the resident memory at that menu, for each, and their ratios.

The peer runs from a patched copy in a temporary folder (the installed files are never changed):
on Python 3.11 its fix_missing_locations must also fill end_lineno and end_col_offset, or it
stops at start with "AST node line range ... is not valid". A small script added to the copy's
game folder notes the time and memory when the main menu is on screen and ends the process.
The packages are installed here (apt-get, through sudo when not root) only when this runs.

Usage: bench/peer_start.py [BUILD_DIR] [--runs N]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_bench  # noqa: E402

PEER_PACKAGES = ["renpy", "renpy-thequestion"]
PEER_BASE = "/usr/share/games/renpy"
PEER_GAME = "the_question"

# Added to the copy's game folder: once the main menu screen shows, write "seconds-since-epoch
# peak-resident-KiB" and leave at once.
HOOK = r'''
init python:
    import os as _bench_os, time as _bench_time
    def _bench_at_menu():
        if renpy.get_screen("main_menu") is None:
            return
        peak = 0
        with open("/proc/self/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    peak = int(line.split()[1])
        with open(_bench_os.environ["DUSKFALL_PEER_OUT"], "w") as out:
            out.write("%f %d\n" % (_bench_time.time(), peak))
        _bench_os._exit(0)
    config.periodic_callbacks.append(_bench_at_menu)
'''

FIX_OLD = """    if 'col_offset' in node._attributes:
        if not hasattr(node, 'col_offset'):
            node.col_offset = col_offset
        else:
            col_offset = node.col_offset
    for child in ast.iter_child_nodes(node):
        fix_missing_locations(child, lineno, col_offset)"""
FIX_NEW = """    if 'col_offset' in node._attributes:
        if not hasattr(node, 'col_offset'):
            node.col_offset = col_offset
        else:
            col_offset = node.col_offset
    if 'end_lineno' in node._attributes and getattr(node, 'end_lineno', None) is None:
        node.end_lineno = lineno
    if 'end_col_offset' in node._attributes and getattr(node, 'end_col_offset', None) is None:
        node.end_col_offset = col_offset
    for child in ast.iter_child_nodes(node):
        fix_missing_locations(child, lineno, col_offset)"""


def ensure_packages():
    missing = [p for p in PEER_PACKAGES if subprocess.run(
        ["dpkg-query", "-W", "-f=${Status}", p], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL
    ).stdout.decode().find("install ok installed") < 0]
    if not missing:
        return
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    subprocess.run(sudo + ["apt-get", "update", "-qq"], check=True)
    subprocess.run(sudo + ["env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "install", "-y", "-qq"] + missing,
                   check=True)


def patched_copy(scratch):
    base = os.path.join(scratch, "renpy")
    # Links in the package are relative to /usr/share: the copy takes their targets.
    shutil.copytree(PEER_BASE, base, symlinks=False)
    python_py = os.path.join(base, "renpy", "python.py")
    with open(python_py) as f:
        text = f.read()
    if FIX_OLD not in text:
        raise RuntimeError("the peer's fix_missing_locations is not the one this patch expects")
    with open(python_py, "w") as f:
        f.write(text.replace(FIX_OLD, FIX_NEW, 1))
    with open(os.path.join(base, PEER_GAME, "game", "zz_duskfall_bench.rpy"), "w") as f:
        f.write(HOOK)
    with open("/usr/games/renpy") as f:
        launcher = f.read()
    launcher = launcher.replace('renpy_base = "/usr/share/games/renpy"', f'renpy_base = "{base}"')
    launcher_path = os.path.join(scratch, "renpy-launcher.py")
    with open(launcher_path, "w") as f:
        f.write(launcher)
    return launcher_path, os.path.join(base, PEER_GAME)


def peer_run(launcher, game, env, out):
    if os.path.exists(out):
        os.remove(out)
    start = time.time()
    proc = subprocess.run(["/usr/bin/python3", launcher, game], env=dict(env, DUSKFALL_PEER_OUT=out),
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
    if not os.path.exists(out):
        raise RuntimeError("the peer never showed its main menu: " + proc.stderr.decode(errors="replace")[-800:])
    with open(out) as f:
        at, peak_kib = f.read().split()
    return float(at) - start, int(peak_kib) / 1024.0


def main():
    argv = sys.argv[1:]
    load_before = run_bench.load_average()
    runs = 7
    if "--runs" in argv:
        at = argv.index("--runs")
        runs = int(argv[at + 1])
        del argv[at:at + 2]
    build = os.path.abspath(argv[0] if argv else os.path.join(run_bench.ROOT, "build-bench"))
    ensure_packages()
    scratch = tempfile.mkdtemp(prefix="duskfall-peer-")
    try:
        launcher, game = patched_copy(scratch)
        home = os.path.join(scratch, "home")
        os.makedirs(home)
        saves = os.path.join(scratch, "saves")
        os.makedirs(saves)
        ours = [os.path.join(build, "duskfall"), "--assets", os.path.join(run_bench.ROOT, "assets"), "--save-dir",
                saves, "--language", "en"]
        with run_bench.Xvfb() as x:
            env = dict(x.env(), HOME=home, LIBGL_ALWAYS_SOFTWARE="1")
            first, _ = peer_run(launcher, game, env, os.path.join(scratch, "peer.txt"))  # compiles its scripts
            # Interleaved, so that a change in the machine's load falls on both alike.
            peer, duskfall = [], []
            for _ in range(runs):
                peer.append(peer_run(launcher, game, env, os.path.join(scratch, "peer.txt")))
                duskfall.append(run_bench.time_to_first_frame(ours, env))
            _, our_memory = run_bench.run_timed(ours + ["--frames", "120"], env)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    peer_time = statistics.median(t for t, _ in peer)
    peer_memory = statistics.median(m for _, m in peer)
    our_time = statistics.median(t for t, _ in duskfall)
    print(f"load average (1/5/15 min): {load_before} at the start, {run_bench.load_average()} at the end")
    print(f"{'figure':<44} {'duskfall':>10} {'renpy':>10} {'ratio':>7}")
    print(f"{'launch to first drawn menu, median (s)':<44} {our_time:>10.3f} {peer_time:>10.3f} "
          f"{our_time / peer_time:>7.3f}")
    print(f"{'peer first run, scripts compiled (s)':<44} {'':>10} {first:>10.3f}")
    print(f"{'peak resident memory at the menu (MiB)':<44} {our_memory:>10.1f} {peer_memory:>10.1f} "
          f"{our_memory / peer_memory:>7.3f}")


if __name__ == "__main__":
    main()
