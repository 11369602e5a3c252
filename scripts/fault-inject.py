#!/usr/bin/python3
"""Fails every step of the writers of the user's files, once each, and checks what is left.

For each writer (the editor's picture save in every format, over an earlier file and to a new
name; the crash-recovery copy; a new configuration file; the log) the writer runs once under
the fault shim only counting its file operations (open, write, fsync, rename, close on paths in
its folder). Then, for every kind, every step n it reached and every error (ENOSPC, EIO,
EDQUOT), it runs again with the n-th operation of that kind failing. fault_target checks the
rules in the process (the earlier file byte for byte, no temporary file left, the text the user
is told, the next write succeeding); this script checks that the fault was reached, that the
program ended normally and that what it must tell is on its standard error. Prints the table
operation x step x error -> outcome; exits 1 when any run broke a rule.

Then the same writers once more on a real full file system: a small tmpfs mounted in a mount
namespace of their own (unshare), filled to the last byte while the writer runs.

  fault-inject.py --shim fault_shim.so --target fault_target [--quick] [--only WRITER...]
"""
import argparse
import collections
import os
import shutil
import subprocess
import sys
import tempfile

KINDS = ["open", "write", "fsync", "rename", "close"]
ERRORS = ["ENOSPC", "EIO", "EDQUOT"]
FORMATS = ["png", "bmp", "jpg", "gif", "tga", "dds", "webp", "jp2", "tif", "ppm"]
QUICK_FORMATS = ["png", "gif", "tif"]


def writers(quick):
    formats = QUICK_FORMATS if quick else FORMATS
    for ext in formats:
        yield ("picture.%s over a file" % ext, ["picture", ext, "existing"])
    for ext in formats[:1] if quick else formats:
        yield ("picture.%s new" % ext, ["picture", ext, "new"])
    yield ("recovery copy", ["recovery"])
    yield ("configuration", ["config"])
    yield ("log", ["log"])


class Runner:
    def __init__(self, shim, target, work):
        self.shim = shim
        self.target = target
        self.work = work
        self.runs = 0

    def run_on_full_disk(self, args):
        """The writer on a 4 MiB tmpfs of its own that is filled while it runs."""
        self.runs += 1
        mount = os.path.join(self.work, "disk%d" % self.runs)
        os.makedirs(mount)
        folder = os.path.join(mount, "run")
        script = 'mount -t tmpfs -o size=4m tmpfs "$0" && exec "$@"'
        env = dict(os.environ, FAULT_FILL=os.path.join(mount, "filler"))
        cmd = ["unshare", "-m", "sh", "-c", script, mount, self.target, args[0], folder] + args[1:]
        result = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
        os.rmdir(mount)
        return result.returncode, result.stdout.decode("utf-8", "replace"), result.stderr.decode("utf-8", "replace")

    def run(self, args, kind=None, n=0, error="ENOSPC"):
        self.runs += 1
        folder = os.path.join(self.work, "run%d" % self.runs)
        report = folder + ".report"
        env = dict(os.environ)
        env.update(LD_PRELOAD=self.shim, FAULT_OP=kind or "", FAULT_N=str(n), FAULT_ERRNO=error,
                   FAULT_PATH=folder, FAULT_REPORT=report, FAULT_ARMED="0")
        cmd = [self.target, args[0], folder] + args[1:]
        result = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
        lines = open(report).read().splitlines() if os.path.exists(report) else []
        out = result.stdout.decode("utf-8", "replace")
        err = result.stderr.decode("utf-8", "replace")
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(folder + "-reference", ignore_errors=True)
        if os.path.exists(report):
            os.remove(report)
        return result.returncode, out, err, lines


def check(code, out, err, report, faulted):
    """The outcome text and the list of rules broken."""
    broken = [line[len("broken: "):] for line in out.splitlines() if line.startswith("broken: ")]
    outcome = next((line[len("outcome: "):] for line in out.splitlines() if line.startswith("outcome: ")), "?")
    if code not in (0, 1):
        broken.append("ended with status %d: %s" % (code, err.strip().splitlines()[-1:] if err.strip() else ""))
    elif code == 1 and not broken:
        broken.append("failed without saying why")
    for line in out.splitlines():
        if line.startswith("told: ") and line[len("told: "):] not in err:
            broken.append("not told on stderr: " + line[len("told: "):])
    if faulted and not any(line.endswith(" FAILED") for line in report):
        broken.append("the fault was not reached")
    return outcome, broken


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--shim", required=True)
    parser.add_argument("--target", required=True)
    parser.add_argument("--quick", action="store_true", help="three formats instead of ten")
    parser.add_argument("--only", nargs="*", help="writers whose name starts with one of these")
    options = parser.parse_args()
    work = tempfile.mkdtemp(prefix="orb-faults-")
    runner = Runner(os.path.abspath(options.shim), os.path.abspath(options.target), work)
    failures = []
    rows = []
    try:
        for name, args in writers(options.quick):
            if options.only and not any(name.startswith(o) for o in options.only):
                continue
            code, out, err, report = runner.run(args)
            outcome, broken = check(code, out, err, report, False)
            counts = collections.Counter(line.split()[0] for line in report)
            if broken:
                failures.append((name, "count", "-", "-", outcome, broken))
            steps = ", ".join("%s %d" % (k, counts[k]) for k in KINDS if counts[k])
            rows.append((name, "(no fault)", "", "", outcome + "; steps: " + steps))
            for kind in KINDS:
                for n in range(1, counts[kind] + 1):
                    by_outcome = collections.OrderedDict()
                    for error in ERRORS:
                        code, out, err, report = runner.run(args, kind, n, error)
                        outcome, broken = check(code, out, err, report, True)
                        if broken:
                            failures.append((name, kind, n, error, outcome, broken))
                            outcome = "BROKEN: " + "; ".join(broken)
                        by_outcome.setdefault(outcome, []).append(error)
                    for outcome, errors in by_outcome.items():
                        rows.append((name, kind, str(n), "/".join(errors), outcome))
        probe = subprocess.run(["unshare", "-m", "sh", "-c", "mount -t tmpfs -o size=64k tmpfs /mnt"],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if probe.returncode != 0:
            full_disk = "no full file system here (unshare -m and a tmpfs mount: %s)" % probe.stdout.decode().strip()
        else:
            full_disk = None
            for name, args in writers(options.quick):
                if options.only and not any(name.startswith(o) for o in options.only):
                    continue
                code, out, err = runner.run_on_full_disk(args)
                outcome, broken = check(code, out, err, [], False)
                if broken:
                    failures.append((name, "full disk", "-", "ENOSPC", outcome, broken))
                    outcome = "BROKEN: " + "; ".join(broken)
                rows.append((name, "full tmpfs", "", "real", outcome))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    widths = [max(len(r[i]) for r in rows + [("writer", "operation", "step", "error", "")]) for i in range(4)]
    header = ("writer", "operation", "step", "error", "outcome")
    for row in [header] + rows:
        print("  ".join(cell.ljust(widths[i]) for i, cell in enumerate(row[:4])) + "  " + row[4])
    faults = sum(1 for r in rows if r[1] != "(no fault)")
    if full_disk:
        print(full_disk)
    print("\nwrite faults: %d runs, %d rows, %d broken" % (runner.runs, faults, len(failures)))
    for name, kind, n, error, outcome, broken in failures:
        print("BROKEN %s %s %s %s: %s" % (name, kind, n, error, "; ".join(broken)), file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
