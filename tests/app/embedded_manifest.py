#!/usr/bin/python3
"""Reads the manifest embedded in ggt.exe back out of its resource section and checks it.

Usage: embedded_manifest.py PATH/TO/ggt.exe "DESCRIPTION"

The manifest is the resource of type RT_MANIFEST (24), id 1: what Windows reads when it loads
the program. Checked are what the executable promises the system: its description, in the
characters meant, the common controls of version 6, per-monitor pixel density awareness, and
that it runs as the user who starts it, without UI access.
"""

import struct
import sys
import xml.etree.ElementTree as ElementTree

RT_MANIFEST = 24
RESOURCE_DIRECTORY = 2
ASSEMBLY = "{urn:schemas-microsoft-com:asm.v1}"
ASSEMBLY_V3 = "{urn:schemas-microsoft-com:asm.v3}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"


def resource(image, type_id, resource_id):
    """The bytes of the resource, of any language, from the PE image's resource section."""
    (pe_offset,) = struct.unpack_from("<I", image, 0x3C)
    if image[pe_offset:pe_offset + 4] != b"PE\0\0":
        raise ValueError("no PE signature")
    sections, optional_size = struct.unpack_from("<H12xH", image, pe_offset + 6)
    optional = pe_offset + 24
    (magic,) = struct.unpack_from("<H", image, optional)
    directories = optional + (96 if magic == 0x10B else 112)
    root_rva, _ = struct.unpack_from("<II", image, directories + 8 * RESOURCE_DIRECTORY)
    table = optional + optional_size

    def file_offset(rva):
        for index in range(sections):
            virtual_size, address, raw_size, raw_pointer = struct.unpack_from(
                "<IIII", image, table + 40 * index + 8)
            if address <= rva < address + max(virtual_size, raw_size):
                return rva - address + raw_pointer
        raise ValueError(f"RVA {rva:#x} in no section")

    root = file_offset(root_rva)

    def entries(directory):
        named, numbered = struct.unpack_from("<HH", image, root + directory + 12)
        for index in range(named + numbered):
            name, target = struct.unpack_from("<II", image, root + directory + 16 + 8 * index)
            yield name, target

    def child(directory, wanted):
        for name, target in entries(directory):
            if name == wanted and target & 0x80000000:
                return target & 0x7FFFFFFF
        raise KeyError(f"no resource directory entry {wanted}")

    languages = child(child(0, type_id), resource_id)
    for _, target in entries(languages):
        data_rva, size = struct.unpack_from("<II", image, root + target)
        start = file_offset(data_rva)
        return image[start:start + size]
    raise KeyError("no language entry")


def main():
    executable, description = sys.argv[1:3]
    with open(executable, "rb") as stream:
        manifest = resource(stream.read(), RT_MANIFEST, 1)
    root = ElementTree.fromstring(manifest)
    failures = []

    def expect(what, found, wanted):
        if found != wanted:
            failures.append(f"{what}: {found!r}, expected {wanted!r}")

    expect("description", root.findtext(f"{ASSEMBLY}description"), description)
    controls = [identity.get("version") for identity in root.iter(f"{ASSEMBLY}assemblyIdentity")
                if identity.get("name") == "Microsoft.Windows.Common-Controls"]
    expect("common controls", controls, ["6.0.0.0"])
    settings = f"{ASSEMBLY_V3}application/{ASSEMBLY_V3}windowsSettings/"
    expect("dpiAware", root.findtext(f"{settings}{SETTINGS_2005}dpiAware"), "true/pm")
    expect("dpiAwareness", root.findtext(f"{settings}{SETTINGS_2016}dpiAwareness"),
           "PerMonitorV2, PerMonitor")
    # Started as the user who starts it, from any folder: asking for UI access, the program
    # would start only signed and from a protected folder such as Program Files.
    levels = [(level.get("level"), level.get("uiAccess"))
              for level in root.iter(f"{ASSEMBLY_V3}requestedExecutionLevel")]
    expect("requested execution level and UI access", levels, [("asInvoker", "false")])
    for failure in failures:
        print(f"FAIL {failure}")
    if failures:
        sys.exit(1)
    print("embedded manifest as expected")


if __name__ == "__main__":
    main()
