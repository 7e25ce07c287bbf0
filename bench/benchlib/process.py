"""Runs one external process under a wall-clock limit and a memory limit, timing
the whole process."""

import os
import resource
import signal
import subprocess
import time
from dataclasses import dataclass


@dataclass
class Finished:
    seconds: float
    timed_out: bool
    returncode: int
    stdout: str
    stderr: str


def run_limited(command, seconds, memory_mb):
    """The command's exit, output and elapsed wall time; killed (with all its
    children) when it runs past `seconds`."""
    start = time.perf_counter()
    process = subprocess.Popen([str(c) for c in command], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True, errors='replace',
                               start_new_session=True)
    limit_memory(process.pid, memory_mb)
    try:
        stdout, stderr = process.communicate(timeout=seconds)
        timed_out = False
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        stdout, stderr = process.communicate()
        timed_out = True
    elapsed = time.perf_counter() - start
    return Finished(elapsed, timed_out, process.returncode, stdout, stderr)


def limit_memory(pid, memory_mb):
    """Caps the address space of a process just started (set from outside, so that
    no extra program runs before the tool and the threads of the caller stay safe)."""
    limit = memory_mb * 1024 * 1024
    try:
        resource.prlimit(pid, resource.RLIMIT_AS, (limit, limit))
    except ProcessLookupError:
        pass  # already finished
