#!/usr/bin/env python3
"""Reads the version information and the manifest out of a built Windows program (with
icoutils' wrestool) and checks them: the fixed and the text versions are the project's,
the texts name the program and its makers, and the manifest names the supported Windows
versions and long-path awareness.

Usage: check_resources.py PROGRAM.exe VERSION DESCRIPTION
"""
import re
import struct
import subprocess
import sys

SUPPORTED_OS = {
    "Windows 7": "35138b9a-5d96-4fbd-8e2d-a2440225f93a",
    "Windows 8": "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38",
    "Windows 8.1": "1f676c76-80e1-4239-95bb-83d0f6d0da78",
    "Windows 10 and 11": "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a",
}
FIXED_SIGNATURE = 0xFEEF04BD


def resource(program, kind):
    """The raw bytes of the program's resource of type KIND (16 version, 24 manifest)."""
    data = subprocess.run(["wrestool", "-x", "--raw", "-t", str(kind), program],
                          check=True, capture_output=True).stdout
    if not data:
        sys.exit(f"FAIL: {program} has no resource of type {kind}")
    return data


def align(offset):
    return (offset + 3) & ~3


def version_block(data, start):
    """One node of VS_VERSIONINFO at START: (key, value bytes, text flag, children, end)."""
    length, value_length, is_text = struct.unpack_from("<HHH", data, start)
    end = start + length
    key_end = start + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[start + 6:key_end].decode("utf-16-le")
    value_start = align(key_end + 2)
    value_size = value_length * 2 if is_text else value_length
    value = data[value_start:value_start + value_size]
    children = []
    child = align(value_start + value_size)
    while child < end:
        node = version_block(data, child)
        children.append(node)
        child = align(node[4])
    return key, value, is_text, children, end


def main():
    program, version, description = sys.argv[1:4]
    failures = []

    root_key, fixed, _, children, _ = version_block(resource(program, 16), 0)
    if root_key != "VS_VERSION_INFO":
        failures.append(f"version resource starts with {root_key!r}")
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    parts = [int(p) for p in version.split(".")] + [0, 0, 0]
    expected = ((parts[0] << 16) | parts[1], (parts[2] << 16) | parts[3])
    if signature != FIXED_SIGNATURE:
        failures.append(f"fixed version information has signature {signature:#x}")
    for name, got in (("file", (file_ms, file_ls)), ("product", (product_ms, product_ls))):
        if got != expected:
            shown = f"{got[0] >> 16}.{got[0] & 0xFFFF}.{got[1] >> 16}.{got[1] & 0xFFFF}"
            failures.append(f"fixed {name} version is {shown}, not {version}")

    texts = {}
    for key, _, _, tables, _ in children:
        if key != "StringFileInfo":
            continue
        for _, _, _, strings, _ in tables:
            for name, value, _, _, _ in strings:
                texts[name] = value.decode("utf-16-le").rstrip("\0")
    wanted = {
        "FileVersion": version,
        "ProductVersion": version,
        "ProductName": "Varnel",
        "FileDescription": description,
        "CompanyName": "The Varnel developers",
    }
    for name, value in wanted.items():
        if texts.get(name) != value:
            failures.append(f"{name} is {texts.get(name)!r}, not {value!r}")
    if "The Varnel developers" not in texts.get("LegalCopyright", ""):
        failures.append(f"LegalCopyright is {texts.get('LegalCopyright')!r}")
    file_name = program.replace("\\", "/").rsplit("/", 1)[-1]
    if texts.get("OriginalFilename") != file_name:
        failures.append(f"OriginalFilename is {texts.get('OriginalFilename')!r}, not {file_name!r}")

    manifest = resource(program, 24).decode("utf-8")
    for system, guid in SUPPORTED_OS.items():
        if not re.search(r'<supportedOS\s+Id="\{' + guid + r'\}"\s*/>', manifest, re.I):
            failures.append(f"the manifest does not name {system} as supported")
    if not re.search(r"<longPathAware[^>]*>\s*true\s*</longPathAware>", manifest):
        failures.append("the manifest does not declare long-path awareness")
    if f'version="{".".join(map(str, parts[:4]))}"' not in manifest:
        failures.append(f"the manifest's assembly version is not {version}")

    for failure in failures:
        print(f"FAIL: {program}: {failure}", file=sys.stderr)
    if failures:
        return 1
    print(f"{file_name}: version {version}, \"{description}\", "
          f"{texts['LegalCopyright']}; manifest: Windows 7 to 11, long paths")
    return 0


if __name__ == "__main__":
    sys.exit(main())
