#!/usr/bin/env python3
"""The scripts' helpers that the commands lean on without a test of their
own: the 32-bit probe that decides what set-up installs, the lane that
wine-run.sh enters for a test ctest gave one, the BMP to PNG conversion
of the run command's screenshots, and what the test command and the
emulated machine's making leave behind when they fail or are interrupted
(with stand-ins for the tools, the builds and the guest).
Usage: test_script_helpers.py <source dir>"""
import os
import pwd
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import uuid
import zlib

ROOT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import bmp2png  # noqa: E402


class ThirtyTwoBitProbe(unittest.TestCase):
    """The probe is written byte by byte in common.sh; a wrong byte would
    quietly make a machine that runs 32-bit code look like one that does
    not."""

    def probe_bytes(self):
        with tempfile.TemporaryDirectory() as root:
            # The probe as runs_32bit_code writes it, kept instead of removed.
            script = ('source "$1/scripts/common.sh"; ROOT="$2"; rm() { :; }; '
                      'runs_32bit_code; echo "answer=$?"')
            out = subprocess.run(["bash", "-c", script, "-", ROOT, root],
                                 capture_output=True, text=True).stdout
            path = os.path.join(root, "build", ".probe-i386")
            with open(path, "rb") as f:
                data = f.read()
            # Run here, while the folder still holds it.
            try:
                status = subprocess.run([path]).returncode
            except OSError:  # Exec format error: no 32-bit code here
                status = None
            return data, status, out

    def test_is_a_static_i386_program_that_exits_with_7(self):
        data, _, _ = self.probe_bytes()
        self.assertEqual(data[:7], b"\x7fELF\x01\x01\x01")  # 32-bit, little-endian
        e_type, machine, _, entry, phoff, _, _, ehsize, phentsize, phnum = struct.unpack_from(
            "<HHIIIIIHHH", data, 16)
        self.assertEqual((e_type, machine, ehsize, phentsize, phnum), (2, 3, 52, 32, 1))
        p_type, offset, vaddr, _, filesz, memsz, flags, _ = struct.unpack_from("<8I", data, phoff)
        self.assertEqual((p_type, offset, filesz, memsz), (1, 0, len(data), len(data)))
        self.assertTrue(flags & 1, "executable segment")
        self.assertTrue(vaddr <= entry < vaddr + filesz)
        # xor ebx,ebx; mov bl,7; xor eax,eax; inc eax (exit); int 0x80
        self.assertEqual(data[entry - vaddr:], bytes.fromhex("31dbb30731c040cd80"))

    def test_answer_agrees_with_the_kernel(self):
        _, status, out = self.probe_bytes()
        self.assertEqual(out.strip(), "answer=0" if status == 7 else "answer=1")
        self.assertIn(status, (7, None))


def lane_env(lanes_dir, lane, display, prefix):
    os.makedirs(os.path.join(lanes_dir, lane))
    with open(os.path.join(lanes_dir, lane, "env"), "w") as f:
        f.write("DISPLAY=:%s; WINEPREFIX=%s; export DISPLAY WINEPREFIX\n" % (display, prefix))


class TestTimeoutScale(unittest.TestCase):
    """Only the i686 build whose tests go to the emulated machine gets the
    longer bounds: the same bounds there failed tests that were only slow,
    and longer ones anywhere else would let a hang run on."""

    def test_scale_per_build(self):
        cases = [  # arch, guest, AOBING_GUEST_TIMEOUT_SCALE, expected
            ("i686", "1", None, "2"),
            ("i686", "1", "3", "3"),
            ("i686", "0", None, "1"),
            ("i686", "0", "3", "1"),
            ("x86_64", "1", None, "1"),
            ("x86_64", "0", "3", "1"),
        ]
        for arch, guest, scale, expected in cases:
            with self.subTest(arch=arch, guest=guest, scale=scale):
                env = {k: v for k, v in os.environ.items() if k != "AOBING_GUEST_TIMEOUT_SCALE"}
                if scale is not None:
                    env["AOBING_GUEST_TIMEOUT_SCALE"] = scale
                out = subprocess.run(
                    ["bash", "-c", 'source "$1/scripts/common.sh"; test_timeout_scale "$2" "$3"',
                     "-", ROOT, arch, guest], capture_output=True, text=True, env=env)
                self.assertEqual(out.stdout.strip(), expected, out.stderr)


class WineRunLanes(unittest.TestCase):
    """wine-run.sh with a stand-in for Wine that prints its environment:
    what the program would be started with, and what the lanes' log says."""

    def make_lanes(self, lanes):
        for lane, display in (("1", "11"), ("2", "12"), ("10", "20")):
            lane_env(lanes, lane, display, "/lanes/%s/prefix" % lane)
        # Stand-ins for Wine (prints the environment it was given, records a
        # wineboot, ends with the status a case asks for) and for the
        # wineserver found on PATH (records what it was asked, and where).
        bin_dir = os.path.join(lanes, "bin")
        os.makedirs(bin_dir)
        calls = os.path.join(lanes, "calls")
        with open(os.path.join(lanes, "wine"), "w") as f:
            f.write('#!/bin/sh\nif [ "$1" = wineboot ]; then echo "wine wineboot $WINEPREFIX" >>%s; exit 0; fi\n'
                    'env\nexit ${FAKE_STATUS:-0}\n' % calls)
        with open(os.path.join(bin_dir, "wineserver"), "w") as f:
            f.write('#!/bin/sh\necho "wineserver $1 $WINEPREFIX" >>%s\n' % calls)
        for name in (os.path.join(lanes, "wine"), os.path.join(bin_dir, "wineserver")):
            os.chmod(name, 0o755)
        return calls

    def wrapper_in(self, lanes, extra):
        env = {"PATH": os.path.join(lanes, "bin") + os.pathsep + os.environ["PATH"],
               "AOBING_WINE": os.path.join(lanes, "wine"), "DISPLAY": ":99",
               "WINEPREFIX": "/shared/prefix", "AOBING_LANES_DIR": lanes}
        env.update(extra)
        out = subprocess.run(["sh", os.path.join(ROOT, "scripts", "wine-run.sh"),
                              "/build/bin/tests/test_x.exe"],
                             env=env, capture_output=True, text=True)
        seen = dict(line.split("=", 1) for line in out.stdout.splitlines() if "=" in line)
        return seen, out.returncode

    def run_wrapper(self, extra):
        with tempfile.TemporaryDirectory() as lanes:
            self.make_lanes(lanes)
            seen, _ = self.wrapper_in(lanes, extra)
            log_path = os.path.join(lanes, "log")
            log = []
            if os.path.exists(log_path):
                with open(log_path) as f:
                    log = f.read().split()
            return seen, log

    def test_each_test_runs_in_the_lane_it_was_given(self):
        cases = [
            ("lane 1", "id:1,slots:1", ":11", "/lanes/1/prefix"),
            ("lane 2", "id:2,slots:1", ":12", "/lanes/2/prefix"),
            ("a two-digit lane is not lane 1", "id:10,slots:1", ":20", "/lanes/10/prefix"),
        ]
        for name, given, display, prefix in cases:
            with self.subTest(name):
                seen, log = self.run_wrapper({"CTEST_RESOURCE_GROUP_0_LANES": given})
                self.assertEqual(seen.get("DISPLAY"), display)
                self.assertEqual(seen.get("WINEPREFIX"), prefix)
                self.assertEqual(seen.get("LC_ALL"), "zh_CN.UTF-8")
                self.assertEqual(log[0::3], [given.split(",")[0][3:]])
                self.assertEqual(log[2::3], ["test_x.exe"])

    def test_without_a_lane_the_shared_environment_stays(self):
        seen, log = self.run_wrapper({})
        self.assertEqual(seen.get("DISPLAY"), ":99")
        self.assertEqual(seen.get("WINEPREFIX"), "/shared/prefix")
        self.assertEqual(log, [])

    def test_a_lane_is_cleaned_after_a_test_that_failed_or_was_killed(self):
        restart = ["wineserver -k /lanes/1/prefix", "wineserver -p /lanes/1/prefix",
                   "wine wineboot /lanes/1/prefix"]
        # Tests one after another, each: lane, how it ends, and what the
        # lane's server was asked before it ran.
        cases = [
            ("first test of a run", "1", "passes", []),
            ("after a passed test", "1", "fails", []),
            ("after a failed test", "1", "killed", restart),
            ("after one killed at its time-out", "1", "passes", restart),
            ("a passed test leaves it clean again", "1", "passes", []),
            ("another lane's failure is not this lane's", "2", "fails", []),
            ("lane 1 untouched by it", "1", "passes", []),
        ]
        with tempfile.TemporaryDirectory() as lanes:
            calls = self.make_lanes(lanes)
            for name, lane, ending, expected in cases:
                with self.subTest(name):
                    if os.path.exists(calls):
                        os.remove(calls)
                    status = {"passes": "0", "fails": "1", "killed": "0"}[ending]
                    seen, code = self.wrapper_in(lanes, {"CTEST_RESOURCE_GROUP_0_LANES": "id:%s,slots:1" % lane,
                                                         "FAKE_STATUS": status})
                    made = []
                    if os.path.exists(calls):
                        with open(calls) as f:
                            made = f.read().splitlines()
                    self.assertEqual(made, expected)
                    self.assertEqual(seen.get("WINEPREFIX"), "/lanes/%s/prefix" % lane)
                    self.assertEqual(code, int(status))
                    if ending == "killed":
                        # Killed by ctest: the wrapper never saw the end.
                        open(os.path.join(lanes, lane, "unclean"), "w").close()


def write_file(path, text, mode=0o755):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, mode)


def read_text(path):
    if not os.path.exists(path):
        return ""
    with open(path, errors="replace") as f:
        return f.read()


def wait_for(condition, what, seconds=60, log=None):
    """Polls condition() until it holds; fails naming what, with the
    command's output so far."""
    end = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError("%s: not within %d s\n--- output:\n%s" % (what, seconds, read_text(log)))
        time.sleep(0.05)


def processes_of(run):
    """The live processes whose environment carries this run's mark: every
    process a command started, however far down, unless it cleared its
    environment. (pid, process group, command line, the stand-in it hangs
    in or "")"""
    found = []
    needle = b"\0AOBING_STANDIN_RUN=" + run.encode() + b"\0"
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                env = b"\0" + f.read()
            with open("/proc/%s/stat" % pid) as f:
                state, _, group = f.read().rsplit(")", 1)[1].split()[:3]
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                cmd = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except OSError:
            continue
        if state != "Z" and needle in env:
            hang = [v[13:].decode() for v in env.split(b"\0") if v.startswith(b"STANDIN_HANG=")]
            found.append((int(pid), int(group), cmd, hang[0] if hang else ""))
    return found


def end_processes_of(run):
    """A failed case's leftovers, ended so that the next case starts clean."""
    for pid, _, _, _ in processes_of(run):
        for sig in (signal.SIGCONT, signal.SIGKILL):
            try:
                os.kill(pid, sig)
            except OSError:
                pass


# What the stand-ins do, as a case asks in their environment: nothing
# (the step passes), fail, or hang (a marker says so, then it sleeps until
# it is ended).
ACT = '''act() {  # what name
  case "$1" in
    fail) echo "stand-in $2 fails" >&2; exit 1 ;;
    hang) touch "$STANDIN_STATE/$2.hanging"; exec env STANDIN_HANG="$2" sleep 600 ;;
  esac
}
'''

# The test command's world: everything it starts that is not the command
# itself (test.sh and common.sh are the real ones).
TEST_COMMAND_STANDINS = {
    "scripts/setup.sh": "#!/bin/sh\nexit 0\n",
    "scripts/check-resources.py": "import sys\nsys.exit(0)\n",
    "scripts/lane-summary.py": "import sys\nsys.exit(0)\n",
    "scripts/check-release.sh": '#!/bin/sh\n. "$STANDIN_ROOT/act.sh"\nact "${RELEASE:-}" release\n',
    # wineboot makes the prefix that the lanes copy.
    "scripts/wine-run.sh": ('#!/bin/sh\nif [ "$1" = wineboot ]; then mkdir -p "$WINEPREFIX" && '
                            'touch "$WINEPREFIX/system.reg"; fi\nexit 0\n'),
    # The guest: made (--make), or its tests run once the gate opens.
    "scripts/guest.sh": '''#!/bin/sh
. "$STANDIN_ROOT/act.sh"
echo "$AOBING_STANDIN_RUN $*" >>"$STANDIN_STATE/guest-calls"
if [ "$1" = --make ]; then act "${GUEST_MAKE:-}" guest-make; exit 0; fi
[ -z "${AOBING_GUEST_GATE:-}" ] || while [ ! -e "$AOBING_GUEST_GATE" ]; do sleep 0.1; done
echo "the guest's tests run"
act "${GUEST_TESTS:-}" guest-tests
''',
    # CONFIGURE_<arch> and BUILD_<arch> say how each step of a build goes.
    "bin/cmake": '''#!/bin/sh
. "$STANDIN_ROOT/act.sh"
if [ "$1" = --build ]; then
  arch=$(basename "$2")
  act "$(printenv "BUILD_$arch")" "build-$arch"
  exit 0
fi
dir=""
for a in "$@"; do [ "$prev" = -B ] && dir="$a"; prev="$a"; done
arch=$(basename "$dir")
act "$(printenv "CONFIGURE_$arch")" "configure-$arch"
mkdir -p "$dir"
''',
    "bin/ctest": '#!/bin/sh\n. "$STANDIN_ROOT/act.sh"\nact "${CTEST:-}" ctest\n',
    "bin/wineserver": "#!/bin/sh\nexit 0\n",
    "bin/sudo": '#!/bin/sh\n[ "$1" != -v ] || exit 0\nexec "$@"\n',
    # Says which display it took when asked, as the real one does once it
    # listens, and runs until it is ended.
    "bin/Xvfb": '''#!/bin/sh
case " $* " in *" -displayfd 9 "*) echo $((100 + $$ % 500)) >&9 ;; esac
exec 9>&- env STANDIN_HANG=xvfb sleep 600
''',
}


def clean_environment():
    return {k: v for k, v in os.environ.items()
            if not k.startswith(("AOBING_", "WINE", "CTEST_", "DISPLAY", "STANDIN_"))}


class TestCommandLeavesNothing(unittest.TestCase):
    """scripts/test.sh with stand-ins for everything it starts: however the
    command ends (a failed step, Ctrl-C, SIGTERM), no process it started
    outlives it, the guest's job above all (a 4 GiB emulated machine)."""

    def checkout(self, folder):
        os.makedirs(os.path.join(folder, "scripts"), exist_ok=True)
        for name in ("test.sh", "common.sh"):
            shutil.copy(os.path.join(ROOT, "scripts", name), os.path.join(folder, "scripts", name))
        for name, text in TEST_COMMAND_STANDINS.items():
            write_file(os.path.join(folder, name), text)
        write_file(os.path.join(folder, "act.sh"), ACT)
        os.makedirs(os.path.join(folder, "state"), exist_ok=True)

    def start(self, folder, behaviour, name="run"):
        run = uuid.uuid4().hex
        self.addCleanup(end_processes_of, run)
        env = clean_environment()
        env.update({"PATH": os.path.join(folder, "bin") + os.pathsep + os.environ["PATH"],
                    "AOBING_STANDIN_RUN": run, "STANDIN_ROOT": folder,
                    "STANDIN_STATE": os.path.join(folder, "state"),
                    "AOBING_RUN_ARCH": "x86_64", "AOBING_GUEST": "1", "AOBING_TEST_LANES": "2",
                    "AOBING_RELEASE_CHECK": "0"})
        env.update(behaviour)
        log = os.path.join(folder, name + ".log")
        with open(log, "w") as out:
            # A session of its own, as a command typed at a terminal has a
            # process group of its own: Ctrl-C is SIGINT to that group.
            proc = subprocess.Popen(["bash", os.path.join(folder, "scripts", "test.sh")], cwd=folder,
                                    env=env, stdin=subprocess.DEVNULL, stdout=out,
                                    stderr=subprocess.STDOUT, start_new_session=True)
        self.addCleanup(lambda: proc.poll() is None and proc.kill())
        return proc, run, log

    def hanging(self, folder, name, log):
        wait_for(lambda: os.path.exists(os.path.join(folder, "state", name + ".hanging")),
                 "the stand-in %s started" % name, log=log)

    def ended(self, proc, log, seconds=60):
        try:
            return proc.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            raise AssertionError("the test command did not end within %d s\n--- output:\n%s"
                                 % (seconds, read_text(log)))

    def assert_nothing_left(self, run, log, spared=()):
        """Killing is asynchronous: the leftovers get a few seconds to go.
        spared: stand-ins whose whole process group may stay."""
        end = time.monotonic() + 10
        while True:
            found = processes_of(run)
            groups = {p[1] for p in found if p[3] in spared}
            left = [p for p in found if p[1] not in groups]
            if not left or time.monotonic() > end:
                break
            time.sleep(0.05)
        self.assertEqual(left, [], "processes left running by the test command\n--- output:\n"
                         + read_text(log))

    def follower(self, run):
        return [p for p in processes_of(run) if p[2].startswith("tail ")]

    def test_nothing_outlives_the_command_however_it_ends(self):
        # name, how the steps go, the step to act in (or None), what
        # happens to the command there, its status, and whether the
        # guest's tests were started.
        term, ctrl_c = "SIGTERM to the command", "Ctrl-C"
        cases = [
            ("the first configure fails, the guest job already waiting",
             {"CONFIGURE_x86_64": "fail"}, None, None, 1, False),
            ("Ctrl-C during the first configure (libjpeg's download)",
             {"CONFIGURE_x86_64": "hang"}, "configure-x86_64", ctrl_c, 130, False),
            ("SIGTERM during the first configure",
             {"CONFIGURE_x86_64": "hang"}, "configure-x86_64", term, 143, False),
            ("the build fails with the i686 build and the download beside it",
             {"BUILD_x86_64": "fail", "BUILD_i686": "hang", "RELEASE": "hang",
              "AOBING_RELEASE_CHECK": "1"}, None, None, 1, False),
            ("SIGTERM while the tests run, with everything up beside them",
             {"CTEST": "hang", "BUILD_i686": "hang", "RELEASE": "hang",
              "AOBING_RELEASE_CHECK": "1"}, "ctest", term, 143, False),
            ("Ctrl-C while the tests run", {"CTEST": "hang", "BUILD_i686": "hang"}, "ctest", ctrl_c, 130, False),
            ("SIGTERM while the guest's tests run, its output followed",
             {"GUEST_TESTS": "hang"}, "guest-tests", term, 143, True),
            ("Ctrl-C while the guest's tests run", {"GUEST_TESTS": "hang"}, "guest-tests", ctrl_c, 130, True),
            ("the guest's tests fail", {"GUEST_TESTS": "fail"}, None, None, 1, True),
            ("a whole run passes", {}, None, None, 0, True),
        ]
        # Side by side: each run mostly waits (a virtual display's start
        # alone is 5 s), and each has its own mark.
        with tempfile.TemporaryDirectory() as top:
            runs = []
            for i, (_, behaviour, *_) in enumerate(cases):
                folder = os.path.join(top, str(i))
                self.checkout(folder)
                runs.append((folder,) + self.start(folder, behaviour))
            for (name, _, step, ending, status, guest_tests), (folder, proc, run, log) in zip(cases, runs):
                with self.subTest(name):
                    if step:
                        self.hanging(folder, step, log)
                        if step == "guest-tests":
                            wait_for(lambda: self.follower(run), "the guest's output followed", log=log)
                        if ending == ctrl_c:
                            os.killpg(proc.pid, signal.SIGINT)
                        else:
                            proc.send_signal(signal.SIGTERM)
                    # Ended by the signal, or by its trap's exit: either way a signal's end.
                    self.assertIn(self.ended(proc, log), (status, 128 - status) if status > 128 else (status,),
                                  read_text(log))
                    self.assert_nothing_left(run, log)
                    # The run's markers go with it.
                    self.assertEqual([n for n in os.listdir(os.path.join(folder, "build", "logs"))
                                      if n.startswith("run.")], [])
                    calls = read_text(os.path.join(folder, "state", "guest-calls")).splitlines()
                    self.assertEqual(len([c for c in calls if " -- " in c]), 1 if guest_tests else 0, calls)

    def test_a_run_killed_outright_leaves_its_guest_job_to_end_and_not_to_wake(self):
        with tempfile.TemporaryDirectory() as folder:
            self.checkout(folder)
            # Killed while it configures, its guest job made and waiting
            # for the i686 build: no trap runs.
            first, first_run, first_log = self.start(folder, {"CONFIGURE_x86_64": "hang"}, "first")
            self.hanging(folder, "configure-x86_64", first_log)
            wait_for(lambda: "guest made" in read_text(os.path.join(folder, "build", "logs", "phases.txt")),
                     "the first run's guest job waits for the i686 build", log=first_log)
            first.kill()
            first.wait()
            # Held still while the next run builds, passes and ends.
            found = processes_of(first_run)
            configure = {group for _, group, _, hang in found if hang == "configure-x86_64"}
            held = [pid for pid, group, _, _ in found if group not in configure]
            self.assertTrue(held, "the first run's guest job")
            for pid in held:
                os.kill(pid, signal.SIGSTOP)
            second, second_run, second_log = self.start(folder, {}, "second")
            self.assertEqual(self.ended(second, second_log), 0, read_text(second_log))
            for pid in held:
                os.kill(pid, signal.SIGCONT)
            # The configure step that the kill orphaned is beyond any
            # script's reach; the guest job ends by itself.
            self.assert_nothing_left(first_run, first_log, spared=("configure-x86_64",))
            calls = read_text(os.path.join(folder, "state", "guest-calls")).splitlines()
            self.assertEqual([c.split()[0] for c in calls if " -- " in c], [second_run], calls)


# The guest's making with stand-ins for sudo, mmdebstrap and the tools it
# runs as root.
GUEST_MAKING_STANDINS = {
    "scripts/setup.sh": '#!/bin/sh\necho "set-up is not for this case" >&2\nexit 1\n',
    "scripts/guest-sources.py": 'print("deb http://deb.example/debian bookworm main")\n',
    # The machine's folders (FAKE_SYSTEM) can be written only while a
    # command runs through it, as root's can only through sudo; commands
    # through it side by side (a pipe of two) keep them open until the
    # last one ends.
    "bin/sudo": '''#!/bin/bash
set -u
exec 9>>"$FAKE_SUDO_STATE/lock"
flock 9
n=$(cat "$FAKE_SUDO_STATE/count" 2>/dev/null || echo 0)
echo $((n + 1)) >"$FAKE_SUDO_STATE/count"
[ "$n" != 0 ] || chmod -R u+w "$FAKE_SYSTEM"
flock -u 9
status=0
"$@" 9>&- || status=$?
flock 9
n=$(( $(cat "$FAKE_SUDO_STATE/count") - 1 ))
echo "$n" >"$FAKE_SUDO_STATE/count"
[ "$n" != 0 ] || chmod -R a-w "$FAKE_SYSTEM"
exit "$status"
''',
    # SUITE TARGET SOURCES after the options: a small tree with a kernel,
    # its initrd and the package list, and its progress on its output.
    "bin/mmdebstrap": '''#!/bin/sh
. "$STANDIN_ROOT/act.sh"
n=0
for a in "$@"; do case "$a" in --*) ;; *) n=$((n + 1)); eval "pos$n=\\$a" ;; esac; done
echo "I: stand-in mmdebstrap: $pos1 into $pos2 from $pos3"
[ -s "$pos3" ] || { echo "E: no sources in $pos3"; exit 1; }
mkdir -p "$pos2/boot" "$pos2/sbin" "$pos2/var/lib/dpkg"
echo kernel >"$pos2/boot/vmlinuz-6.1.0-1-amd64"
echo initrd >"$pos2/boot/initrd.img-6.1.0-1-amd64"
printf 'wine:amd64 8.0\\nwine32:i386 8.0\\n' >"$pos2/var/lib/dpkg/standin-packages"
act "${MMDEBSTRAP:-}" mmdebstrap
''',
    "bin/chroot": '''#!/bin/sh
[ "$2" = dpkg-query ] || { echo "stand-in chroot: dpkg-query only" >&2; exit 1; }
cat "$1/var/lib/dpkg/standin-packages"
''',
    # -q -F -L LABEL -d TREE IMAGE
    "bin/mkfs.ext4": '''#!/bin/sh
for a in "$@"; do [ "$prev" = -d ] && tree="$a"; prev="$a"; done
[ -d "$tree" ] && [ -f "$prev" ] && echo "ext4 of $tree" | dd of="$prev" conv=notrunc status=none
''',
    "bin/qemu-system-x86_64": "#!/bin/sh\nexit 0\n",
    "bin/qemu-img": "#!/bin/sh\nexit 0\n",
}


class GuestMaking(unittest.TestCase):
    """guest.sh --make for a user who is not root (through sudo, as the
    README allows), in a cache folder of the case's own
    (AOBING_GUEST_CACHE): it makes the guest, and a making that fails or
    is interrupted leaves no half-made guest behind."""

    def make(self, folder, behaviour, interrupt=None):
        os.makedirs(os.path.join(folder, "scripts"))
        for name in ("guest.sh", "common.sh"):
            shutil.copy(os.path.join(ROOT, "scripts", name), os.path.join(folder, "scripts", name))
        for name, text in GUEST_MAKING_STANDINS.items():
            write_file(os.path.join(folder, name), text)
        write_file(os.path.join(folder, "act.sh"), ACT)
        system, state = os.path.join(folder, "system"), os.path.join(folder, "state")
        os.makedirs(system)
        os.makedirs(state)
        # The user: nobody when the tests run as root; the stand-in system
        # folder is that user's, unwritable but through the stand-in sudo.
        as_user = []
        os.chmod(folder, 0o755)
        if os.geteuid() == 0:
            user = pwd.getpwnam("nobody")
            as_user = ["setpriv", "--reuid=%d" % user.pw_uid, "--regid=%d" % user.pw_gid, "--clear-groups"]
            for path in (system, state):
                os.chown(path, user.pw_uid, user.pw_gid)
        os.chmod(system, 0o555)
        os.chmod(state, 0o777)
        run = uuid.uuid4().hex
        self.addCleanup(end_processes_of, run)
        env = clean_environment()
        env.update({"PATH": os.path.join(folder, "bin") + os.pathsep + os.environ["PATH"], "HOME": "/",
                    "AOBING_STANDIN_RUN": run, "STANDIN_ROOT": folder, "STANDIN_STATE": state,
                    "FAKE_SYSTEM": system, "FAKE_SUDO_STATE": state,
                    "AOBING_GUEST_CACHE": os.path.join(system, "aobing-guest")})
        env.update(behaviour)
        log = os.path.join(state, "out.log")
        with open(log, "w") as out:
            proc = subprocess.Popen(as_user + ["bash", os.path.join(folder, "scripts", "guest.sh"), "--make"],
                                    cwd="/", env=env, stdin=subprocess.DEVNULL, stdout=out,
                                    stderr=subprocess.STDOUT, start_new_session=True)
        self.addCleanup(lambda: proc.poll() is None and proc.kill())
        if interrupt:
            wait_for(lambda: os.path.exists(os.path.join(state, "mmdebstrap.hanging")),
                     "mmdebstrap started", log=log)
            os.killpg(proc.pid, interrupt)
        try:
            status = proc.wait(timeout=60)
        except subprocess.TimeoutExpired:
            raise AssertionError("guest.sh --make did not end\n--- output:\n" + read_text(log))
        end = time.monotonic() + 10
        while processes_of(run) and time.monotonic() < end:
            time.sleep(0.05)
        self.assertEqual(processes_of(run), [], read_text(log))
        return status, read_text(log), os.path.join(system, "aobing-guest")

    def test_a_user_who_is_not_root_makes_the_guest(self):
        with tempfile.TemporaryDirectory() as folder:
            status, out, cache = self.make(folder, {})
            self.assertEqual(status, 0, out)
            guest = out.splitlines()[-1]
            self.assertEqual(os.path.dirname(guest), cache)
            self.assertEqual(sorted(os.listdir(cache)), sorted(["lock", os.path.basename(guest)]))
            for name in ("ready", "packages", "root.img", "sources"):
                self.assertTrue(os.path.isfile(os.path.join(guest, name)), name)
            self.assertIn("I: stand-in mmdebstrap: bookworm", read_text(os.path.join(guest, "log")))
            self.assertIn("wine32:i386 8.0", read_text(os.path.join(guest, "packages")))
            for name, content in (("vmlinuz", "kernel\n"), ("initrd.img", "initrd\n")):
                self.assertEqual(read_text(os.path.join(guest, name)), content, name)

    def test_a_failed_or_interrupted_making_leaves_no_half_made_guest(self):
        cases = [
            ("mmdebstrap fails", {"MMDEBSTRAP": "fail"}, None, (1,)),
            ("Ctrl-C while mmdebstrap works", {"MMDEBSTRAP": "hang"}, signal.SIGINT, (130, -2)),
            ("SIGTERM to its process group, as the test command ends it", {"MMDEBSTRAP": "hang"},
             signal.SIGTERM, (143, -15)),
        ]
        for name, behaviour, interrupt, statuses in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                status, out, cache = self.make(folder, behaviour, interrupt)
                self.assertIn(status, statuses, out)
                self.assertEqual(os.listdir(cache), ["lock"], out)
                if not interrupt:
                    # Its log's end, read back from the cache.
                    self.assertIn("stand-in mmdebstrap fails", out)


def bmp(width, height, rows, bits, top_down):
    """rows: top row first, each a list of (r, g, b)."""
    step = bits // 8
    stride = (width * step + 3) & ~3
    stored = rows if top_down else list(reversed(rows))
    body = b""
    for row in stored:
        line = b"".join(bytes((b, g, r)) + (b"\xff" if step == 4 else b"") for r, g, b in row)
        body += line + bytes(stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits, 0,
                       len(body), 0, 0, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + 40 + len(body), 0, 0, 54) + info + body


def png_pixels(data):
    """Decodes the converter's own PNG: 8-bit RGB, filter 0 on every row."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, size = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8:pos + 8 + length]
        assert struct.unpack_from(">I", data, pos + 8 + length)[0] == zlib.crc32(kind + body)
        if kind == b"IHDR":
            size = struct.unpack_from(">II", body)
            assert body[8:10] == b"\x08\x02"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height = size
    raw = zlib.decompress(idat)
    rows = []
    for y in range(height):
        line = raw[y * (1 + width * 3):(y + 1) * (1 + width * 3)]
        assert line[0] == 0
        rows.append([tuple(line[1 + x * 3:4 + x * 3]) for x in range(width)])
    return rows


class BmpToPng(unittest.TestCase):
    def test_pixels_come_through_in_place(self):
        # Three columns: 24-bit rows of 9 bytes need 3 bytes of padding.
        picture = [[(255, 0, 0), (0, 255, 0), (0, 0, 255)],
                   [(10, 20, 30), (40, 50, 60), (70, 80, 90)]]
        cases = [
            ("32 bits, top-down, as the tests save them", 32, True),
            ("32 bits, bottom-up", 32, False),
            ("24 bits, bottom-up, padded rows", 24, False),
            ("24 bits, top-down, padded rows", 24, True),
        ]
        with tempfile.TemporaryDirectory() as folder:
            for name, bits, top_down in cases:
                with self.subTest(name):
                    source, target = os.path.join(folder, "in.bmp"), os.path.join(folder, "out.png")
                    with open(source, "wb") as f:
                        f.write(bmp(3, 2, picture, bits, top_down))
                    bmp2png.write_png(target, *bmp2png.read_bmp(source))
                    with open(target, "rb") as f:
                        self.assertEqual(png_pixels(f.read()), picture)

    def test_what_it_cannot_convert_is_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "x.bmp")
            data = bytearray(bmp(1, 1, [[(1, 2, 3)]], 24, False))
            data[28] = 8  # 8 bits a pixel: a palette, which it does not read
            with open(path, "wb") as f:
                f.write(bytes(data))
            with self.assertRaises(ValueError):
                bmp2png.read_bmp(path)


if __name__ == "__main__":
    unittest.main(verbosity=2)
