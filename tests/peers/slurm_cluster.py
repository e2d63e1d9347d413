"""A one-node Slurm cluster on loopback in a temporary directory: munged, slurmctld and slurmd
started as daemons with their own key, socket, ports, state and logs, and stopped after.
Needs root (Slurm's daemons switch users) and Debian's slurmctld, slurmd and munge."""

import os
import shutil
import signal
import socket
import subprocess
import time
from pathlib import Path

DAEMONS = ("munged", "mungekey", "slurmctld", "slurmd", "sbatch", "sinfo")


def why_not():
    """Why a cluster cannot be started here, or None."""
    if not hasattr(os, "geteuid") or os.geteuid() != 0:
        return "Slurm's daemons need root, and this user is not root"
    missing = [d for d in DAEMONS if not shutil.which(d, path=os.environ.get("PATH", "") +
                                                    ":/usr/sbin:/sbin")]
    if missing:
        return "not installed: " + ", ".join(missing) + " (scripts/install-deps.sh lists them)"
    return None


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def which(name):
    return shutil.which(name, path=os.environ.get("PATH", "") + ":/usr/sbin:/sbin")


class SlurmCluster:
    def __init__(self, root, cpus=4):
        self.root = Path(root)
        (self.root / "state").mkdir(parents=True)
        (self.root / "spool").mkdir()
        self.conf = self.root / "slurm.conf"
        self.env = dict(os.environ, SLURM_CONF=str(self.conf))
        self.cpus = cpus
        self.pids = []

    def _run(self, *args):
        r = subprocess.run(args, capture_output=True, text=True, env=self.env, timeout=60)
        if r.returncode != 0:
            raise RuntimeError("%s failed: %s%s" % (args[0], r.stdout, r.stderr))
        return r

    def start(self):
        r = self.root
        key = r / "munge.key"
        self._run(which("mungekey"), "-c", "-k", str(key))
        key.chmod(0o600)
        self._run(which("munged"), "--key-file=%s" % key, "--socket=%s" % (r / "munge.sock"),
                  "--pid-file=%s" % (r / "munged.pid"), "--log-file=%s" % (r / "munged.log"),
                  "--seed-file=%s" % (r / "munge.seed"), "--force")
        self._remember("munged.pid")
        self.conf.write_text("\n".join([
            "ClusterName=luahost",
            "SlurmctldHost=localhost(127.0.0.1)",
            "SlurmctldPort=%d" % free_port(),
            "SlurmdPort=%d" % free_port(),
            "AuthType=auth/munge",
            "AuthInfo=socket=%s" % (r / "munge.sock"),
            "CredType=cred/munge",
            "SlurmUser=root",
            "SlurmdUser=root",
            "StateSaveLocation=%s" % (r / "state"),
            "SlurmdSpoolDir=%s" % (r / "spool"),
            "SlurmctldPidFile=%s" % (r / "slurmctld.pid"),
            "SlurmdPidFile=%s" % (r / "slurmd.pid"),
            "SlurmctldLogFile=%s" % (r / "slurmctld.log"),
            "SlurmdLogFile=%s" % (r / "slurmd.log"),
            "ProctrackType=proctrack/linuxproc",
            "TaskPlugin=task/none",
            "JobAcctGatherType=jobacct_gather/none",
            "AccountingStorageType=accounting_storage/none",
            "SchedulerType=sched/builtin",
            "SelectType=select/cons_tres",
            "SelectTypeParameters=CR_CPU",
            "MpiDefault=none",
            "ReturnToService=2",
            "NodeName=localhost NodeAddr=127.0.0.1 CPUs=%d State=UNKNOWN" % self.cpus,
            "PartitionName=swarm Nodes=localhost Default=YES MaxTime=INFINITE State=UP",
        ]) + "\n")
        # -c: a clean start, no state of an earlier cluster.
        self._run(which("slurmctld"), "-f", str(self.conf), "-c")
        self._remember("slurmctld.pid")
        self._run(which("slurmd"), "-f", str(self.conf), "-N", "localhost")
        self._remember("slurmd.pid")
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            r = subprocess.run([which("sinfo"), "-h", "-o", "%t"], capture_output=True,
                               text=True, env=self.env)
            if r.returncode == 0 and r.stdout.strip() == "idle":
                return
            time.sleep(0.2)
        raise RuntimeError("the node never became idle: " + self.logs())

    def _remember(self, pid_file):
        path = self.root / pid_file
        for _ in range(50):
            if path.exists() and path.read_text().strip():
                self.pids.append(int(path.read_text()))
                return
            time.sleep(0.1)

    def logs(self):
        return "".join((self.root / n).read_text()[-2000:] for n in
                       ("slurmctld.log", "slurmd.log") if (self.root / n).exists())

    def stop(self):
        subprocess.run([which("scancel"), "--user=root"], env=self.env, capture_output=True)
        for pid in reversed(self.pids):
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for pid in self.pids:
            for _ in range(100):
                try:
                    os.kill(pid, 0)
                except ProcessLookupError:
                    break
                time.sleep(0.05)
        self.pids = []
