#!/usr/bin/python3
"""windows_install.py SETUP PREFIX HOLD_IMAGE

The installer's whole cycle under Wine, in a fresh prefix made at PREFIX, on the X server of
tests/support/with-xserver. Beforehand another program's traces are laid beside ours: an
entry in the list of installed programs and a shortcut in the Start menu. Then

  1. a silent install (/S) puts ggt.exe and its texts into Program Files\\ggt, the shortcut
     "ggt" into the all-users Start menu and the uninstall key into HKLM, with every value
     the list of installed programs shows; the installed ggt.exe starts and shows Form1;
  2. a second install over the first leaves one copy: the same files, one shortcut, one key,
     and the program still starts;
  3. the silent uninstall the key names removes all of it and leaves drive C and the list of
     installed programs as they were before the install, the other program's traces too;
  4. installed once more, with a file of the user's put into its folder, the uninstaller
     leaves that file and its folder, and nothing of ours;
  5. installed once more over the user's file, the uninstall removes its own uninstall.exe
     also when the one started is still ending as its copy runs (HOLD_IMAGE keeps the file mapped a while, as
     a running program's is), as happens on a loaded machine.
"""

import os
import pathlib
import re
import subprocess
import sys
import time

SETUP, PREFIX, HOLD_IMAGE = (pathlib.Path(argument) for argument in sys.argv[1:4])
HERE = pathlib.Path(__file__).resolve().parent
MAKE_PREFIX = HERE.parent / "support" / "make-wineprefix"
KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ggt"
INSTALL_DIR = r"C:\Program Files\ggt"
DRIVE_C = PREFIX / "drive_c"
PROGRAM_DIR = DRIVE_C / "Program Files" / "ggt"
START_MENU = DRIVE_C / "ProgramData" / "Microsoft" / "Windows" / "Start Menu" / "Programs"
SHORTCUT = START_MENU / "ggt.lnk"
INSTALLED = ["LICENSE.txt", "THIRD-PARTY.txt", "ggt.exe", "uninstall.exe"]
NEIGHBOUR = "Nachbar"
USER_FILE = "Notizen.txt"
TIMEOUT = float(os.environ.get("GGT_INSTALL_TIMEOUT", "60"))

ENV = dict(os.environ, WINEPREFIX=str(PREFIX), WINEDEBUG="-all")
ENTRIES_BEFORE = []
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def wine(*args, **kwargs):
    return subprocess.run(["wine", *args], env=ENV, timeout=TIMEOUT, **kwargs)


def settle():
    """Waits until the installer and uninstaller have ended in the prefix: the uninstaller
    runs on as a copy of itself (Un.exe in a temporary folder) after the one started has
    returned. Wine's own services stay."""
    ours = re.compile(r"(?i)(^|[\\/])(un|au_|uninstall|ggt-[^\\/]*-setup)\.exe$")
    deadline = time.monotonic() + TIMEOUT
    while True:
        running = []
        for proc in pathlib.Path("/proc").glob("[0-9]*"):
            try:
                environ = (proc / "environ").read_bytes().split(b"\0")
                argv = (proc / "cmdline").read_bytes().decode(errors="replace").split("\0")
            except OSError:
                continue
            # A starting process is still "wine PROGRAM ARGS"; a running one is "PROGRAM ARGS".
            if f"WINEPREFIX={PREFIX}".encode() in environ and any(map(ours.search, argv[:2])):
                running.append(" ".join(argv))
        if not running:
            return
        if time.monotonic() > deadline:
            sys.exit(f"windows_install: still running after {TIMEOUT} s: {running}")
        time.sleep(0.1)


def drive_c_files():
    """Every file and folder of drive C, but the temporary ones that Wine and the uninstaller
    come and go in."""
    skip = re.compile(r"(^|/)(temp|Temp)(/|$)")
    return {str(p.relative_to(DRIVE_C)) for p in DRIVE_C.rglob("*")
            if not skip.search(str(p.relative_to(DRIVE_C)))}


def uninstall_key():
    """The uninstall key's values as {name: (type, data)}, or None when there is no key."""
    result = wine("reg", "query", KEY, capture_output=True, text=True, errors="replace")
    if result.returncode != 0:
        return None
    values = {}
    for line in result.stdout.splitlines():
        match = re.match(r"\s+(\S+)\s+(REG_\w+)\s+(.*)$", line)
        if match:
            values[match[1]] = (match[2], match[3].strip())
    return values


def uninstall_entries():
    """The names of the entries in the list of installed programs."""
    result = wine("reg", "query", KEY.rsplit("\\", 1)[0], capture_output=True, text=True,
                  errors="replace")
    return sorted(line.rsplit("\\", 1)[1] for line in result.stdout.splitlines()
                  if line.upper().startswith("HKEY_") and "\\UNINSTALL\\" in line.upper())


def check_installed(round_name):
    check(PROGRAM_DIR.is_dir(), f"{round_name}: no folder {PROGRAM_DIR}")
    if PROGRAM_DIR.is_dir():
        files = sorted(p.name for p in PROGRAM_DIR.iterdir())
        check(files == INSTALLED, f"{round_name}: Program Files\\ggt holds {files}, "
                                  f"expected {INSTALLED}")
    shortcuts = sorted(p.name for p in START_MENU.rglob("*ggt*"))
    check(shortcuts == ["ggt.lnk"], f"{round_name}: Start-menu entries {shortcuts}, "
                                    "expected one ggt.lnk")
    if SHORTCUT.exists():
        # The link's target, as a Windows path in the link's own data.
        target = (INSTALL_DIR + r"\ggt.exe").encode()
        data = SHORTCUT.read_bytes()
        check(target in data or target.decode().encode("utf-16-le") in data,
              f"{round_name}: the shortcut does not point at {INSTALL_DIR}\\ggt.exe")

    values = uninstall_key()
    if not check(values is not None, f"{round_name}: no key {KEY}"):
        return
    quiet = f'"{INSTALL_DIR}\\uninstall.exe" /S'
    expected = {
        "DisplayName": ("REG_SZ", "ggt"),
        "DisplayVersion": ("REG_SZ", os.environ.get("GGT_VERSION", "1.0.0")),
        "Publisher": ("REG_SZ", "ggt-Entwickler"),
        "DisplayIcon": ("REG_SZ", f"{INSTALL_DIR}\\ggt.exe,0"),
        "InstallLocation": ("REG_SZ", INSTALL_DIR),
        "UninstallString": ("REG_SZ", f'"{INSTALL_DIR}\\uninstall.exe"'),
        "QuietUninstallString": ("REG_SZ", quiet),
        "NoModify": ("REG_DWORD", "0x1"),
        "NoRepair": ("REG_DWORD", "0x1"),
    }
    for name, value in expected.items():
        check(values.get(name) == value,
              f"{round_name}: {name} is {values.get(name)}, expected {value}")
    # The size the list of programs shows, in KiB: what the folder holds, rounded.
    if PROGRAM_DIR.is_dir():
        size = sum(p.stat().st_size for p in PROGRAM_DIR.iterdir()) / 1024
        kind, data = values.get("EstimatedSize", ("", "0"))
        shown = int(data, 16) if kind == "REG_DWORD" else -1
        check(abs(shown - size) <= 4, f"{round_name}: EstimatedSize {data} ({kind}), "
                                      f"the files hold {size:.0f} KiB")
    entries = uninstall_entries()
    check(entries == sorted(ENTRIES_BEFORE + ["ggt"]),
          f"{round_name}: installed programs {entries}, before the install {ENTRIES_BEFORE}")


def find_window(name):
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"],
                            capture_output=True, text=True)
    return result.stdout.split()


def check_program_starts(round_name):
    """Starts the installed ggt.exe as the shortcut would, waits for Form1, asks it to close
    and expects exit code 0."""
    program = subprocess.Popen(["wine", INSTALL_DIR + r"\ggt.exe"], env=ENV,
                               cwd=PROGRAM_DIR if PROGRAM_DIR.is_dir() else None)
    try:
        deadline = time.monotonic() + TIMEOUT
        windows = []
        while not windows and program.poll() is None and time.monotonic() < deadline:
            time.sleep(0.1)
            windows = find_window("Form1")
        if not check(windows, f"{round_name}: the installed ggt.exe showed no Form1 "
                              f"(exit code {program.poll()})"):
            return
        # taskkill without /f asks the program's windows to close (WM_CLOSE), as the close
        # box does.
        wine("taskkill", "/im", "ggt.exe", stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        code = program.wait(timeout=TIMEOUT)
        check(code == 0, f"{round_name}: ggt.exe ended with {code} when asked to close")
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()


def quiet_uninstall(round_name):
    """Runs the uninstall command the key names, as the list of installed programs does for a
    silent removal, and waits until the uninstaller has ended."""
    values = uninstall_key() or {}
    command = values.get("QuietUninstallString", ("", ""))[1]
    match = re.fullmatch(r'"([^"]+)"\s+(\S+)', command)
    if not check(match, f"{round_name}: no quiet uninstall command in {command!r}"):
        return False
    result = wine(match[1], match[2])
    check(result.returncode == 0, f"{round_name}: uninstall /S ended with {result.returncode}")
    settle()
    check(not SHORTCUT.exists(), f"{round_name}: uninstall left the shortcut")
    check(uninstall_key() is None, f"{round_name}: uninstall left the key {KEY}")
    return True


def program_dir_files():
    return sorted(p.name for p in PROGRAM_DIR.iterdir()) if PROGRAM_DIR.is_dir() else []


def main():
    subprocess.run([str(MAKE_PREFIX), str(PREFIX)], check=True, timeout=120)
    # One Wine server with its services for the whole run, so that each command does not
    # start them anew (2 s each).
    # (The server of wineboot's start-up is still ending.)
    subprocess.run(["wineserver", "-w"], env=ENV, check=True, timeout=TIMEOUT)
    # Neither the server nor the services that the first program starts may hold our output
    # open: a command whose output is read would not end before they do.
    quiet = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL,
             "stderr": subprocess.DEVNULL}
    subprocess.run(["wineserver", "-p"], env=ENV, check=True, timeout=TIMEOUT, **quiet)
    try:
        wine("cmd", "/c", "exit", check=True, **quiet)
        # Another program's entry and shortcut, which our uninstaller must not touch.
        wine("reg", "add", KEY.rsplit("\\", 1)[0] + "\\" + NEIGHBOUR, "/v", "DisplayName",
             "/d", NEIGHBOUR, "/f", check=True, **quiet)
        START_MENU.joinpath(NEIGHBOUR + ".lnk").write_bytes(b"")
        ENTRIES_BEFORE.extend(uninstall_entries())
        check(NEIGHBOUR in ENTRIES_BEFORE, f"the entry {NEIGHBOUR} was not added")
        before = drive_c_files()
        for round_name in ("first install", "second install over the first"):
            result = wine(str(SETUP), "/S")
            check(result.returncode == 0, f"{round_name}: setup /S ended with "
                                          f"{result.returncode}")
            settle()
            check_installed(round_name)
            check_program_starts(round_name)

        if quiet_uninstall("uninstall"):
            check(not PROGRAM_DIR.exists(), f"uninstall left {PROGRAM_DIR}: "
                                            f"{program_dir_files()}")
            check(uninstall_entries() == ENTRIES_BEFORE, "uninstall left installed programs "
                  f"{uninstall_entries()}, before the install {ENTRIES_BEFORE}")
            after = drive_c_files()
            check(after == before, "uninstall did not leave drive C as it found it: "
                  f"added {sorted(after - before)}, removed {sorted(before - after)}")

        # What the user put into the program's folder is the user's.
        wine(str(SETUP), "/S")
        settle()
        PROGRAM_DIR.joinpath(USER_FILE).write_text("Meine Notizen\r\n")
        if quiet_uninstall("uninstall beside a file of the user's"):
            files = program_dir_files()
            check(files == [USER_FILE], "uninstall beside a file of the user's: the folder "
                                        f"holds {files}, expected only {USER_FILE}")

        # The uninstaller that was started still ending when its copy deletes it.
        wine(str(SETUP), "/S")
        settle()
        holder = subprocess.Popen(["wine", str(HOLD_IMAGE), INSTALL_DIR + r"\uninstall.exe",
                                   "3000"], env=ENV, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            check(holder.stdout.readline().strip() == "held",
                  "the uninstaller could not be held for the last round")
            if quiet_uninstall("uninstall while the uninstaller is ending"):
                files = program_dir_files()
                check(files == [USER_FILE], "uninstall while the uninstaller is ending: the "
                                            f"folder holds {files}, expected only {USER_FILE}")
        finally:
            holder.wait(timeout=TIMEOUT)
    finally:
        subprocess.run(["wineserver", "-k"], env=ENV)

    if failures:
        sys.exit("windows_install: " + "\n  ".join(["failed:", *failures]))
    print("install, run, install again, run, uninstall, uninstall beside the user's file, "
          "uninstall while the uninstaller is ending: all as expected")

main()
