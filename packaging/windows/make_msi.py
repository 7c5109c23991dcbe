#!/usr/bin/env python3
"""Makes the per-user Windows installer of a Windows program folder (the one the zip holds):

    make_msi.py --folder DIR --output Zelvor.msi --version 1.3.4.0 --publisher NAME
                --site URL --icon zelvor.ico --upgrade-code GUID

It installs for the current user, without elevation, into %LOCALAPPDATA%\\Programs\\Zelvor\\, with
a Start-menu shortcut that starts "Zelvor.exe --show", an Apps & features entry (icon, version,
publisher) and an uninstaller. An upgrade removes the older version first (MajorUpgrade, the
fixed upgrade code), and the same version built again replaces itself too.

The program writes in its own folder, so the folder holds two kinds of file:
- the program's files (the executable, the DLLs, the help, the licences): replaced by an
  upgrade and removed on uninstall;
- the user's files, which the installer only seeds: "spisok.txt", "Zelvor.ini" and everything
  in "im\\" (the shipped smileys and their words). Each is installed only when absent
  (NeverOverwrite), so a changed one, a changed picture included, stays as the user left it,
  and is kept on uninstall (Permanent); files the user added are never the installer's.
  "msiexec /x ... REMOVEUSERDATA=1" removes them as well: the named files, every file in the
  shipped folders, and the folders once empty (a category folder the user added under "im\\"
  is not known to the installer and stays).

wixl (msitools) builds the package; it has no words for the component attributes and the
RemoveFile table, so those are written into the built package with msibuild afterwards.
"""

import argparse
import hashlib
import os
import subprocess
import sys
import tempfile
import uuid
from xml.sax.saxutils import quoteattr

# Component GUIDs are derived from the file's place, so every version gives a file the same
# component (the component rules of Windows Installer ask for that).
NAMESPACE = uuid.UUID("5b0e1a52-8f0b-4f43-9d8e-6b7f3c1a2e90")

PERMANENT, NEVER_OVERWRITE = 0x10, 0x80
INCLUDE_MAXIMUM = 0x200
REMOVE_ON_UNINSTALL = 2
KEY = r"Software\Zelvor\Installer"


def is_user_file(relative):
    return relative in ("spisok.txt", "Zelvor.ini") or relative.startswith("im/")


def ident(prefix, relative):
    return prefix + hashlib.sha1(relative.encode()).hexdigest()[:20]


def component_guid(relative):
    return "{" + str(uuid.uuid5(NAMESPACE, relative.lower())).upper() + "}"


class Package:
    def __init__(self, folder):
        self.folder = folder
        self.files = []     # relative paths, "/" separated
        self.dirs = [""]    # relative folder paths; "" is the program folder
        for root, dirs, names in os.walk(folder):
            dirs.sort()
            rel = os.path.relpath(root, folder).replace(os.sep, "/")
            rel = "" if rel == "." else rel
            if rel:
                self.dirs.append(rel)
            self.files += [f"{rel}/{name}" if rel else name for name in sorted(names)]
        if "Zelvor.exe" not in self.files:
            sys.exit(f"make_msi.py: {folder} holds no Zelvor.exe")

    @staticmethod
    def dir_id(relative):
        return "ZelvorFolder" if relative == "" else ident("d", relative)

    def directory_xml(self, relative="", depth=3):
        name = "Zelvor" if relative == "" else relative.rsplit("/", 1)[-1]
        children = [d for d in self.dirs if d and d.rsplit("/", 1)[0] == relative and "/" in d] \
            if relative else [d for d in self.dirs if d and "/" not in d]
        pad = "  " * depth
        inner = "".join(self.directory_xml(child, depth + 1) for child in children)
        return (f'{pad}<Directory Id="{self.dir_id(relative)}" Name={quoteattr(name)}>\n'
                f"{inner}{pad}</Directory>\n")

    def component_xml(self, relative):
        folder = relative.rsplit("/", 1)[0] if "/" in relative else ""
        file_id = "ZelvorExe" if relative == "Zelvor.exe" else ident("f", relative)
        source = os.path.join(*relative.split("/"))  # wixl runs in the folder
        return (f'    <DirectoryRef Id="{self.dir_id(folder)}">\n'
                f'      <Component Id="{ident("c", relative)}" Guid="{component_guid(relative)}">\n'
                f'        <File Id="{file_id}" Name={quoteattr(relative.rsplit("/", 1)[-1])} '
                f'Source={quoteattr(source)} KeyPath="yes"/>\n'
                f"      </Component>\n"
                f"    </DirectoryRef>\n")

    def wxs(self, args):
        components = "".join(self.component_xml(f) for f in self.files)
        refs = "".join(f'      <ComponentRef Id="{ident("c", f)}"/>\n' for f in self.files)
        # The properties REMOVEUSERDATA fills with the folders whose user files go (see
        # remove_file_rows); empty, they make the RemoveFile rows do nothing.
        data_dirs = [d for d in self.dirs if d == "" or d == "im" or d.startswith("im/")]
        set_dirs = "".join(
            f'    <CustomAction Id="{ident("a", d)}" Property="{ident("P", d)}" '
            f'Value="[{self.dir_id(d)}]"/>\n' for d in data_dirs)
        condition = 'REMOVE~="ALL" AND REMOVEUSERDATA=1 AND NOT UPGRADINGPRODUCTCODE'
        sequence = "".join(
            f'      <Custom Action="{ident("a", d)}" Before="RemoveFiles">{condition}</Custom>\n'
            for d in data_dirs)
        summary = "Zelvor: a tray panel of animated smileys that puts their codes on the clipboard"
        return f"""<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="*" Name="Zelvor" Version="{args.version}" Manufacturer={quoteattr(args.publisher)}
           UpgradeCode="{args.upgrade_code}" Language="1049" Codepage="1251">
    <Package InstallerVersion="500" Compressed="yes" InstallScope="perUser"
             Manufacturer={quoteattr(args.publisher)} Description={quoteattr(summary)}
             Comments="Zelvor {args.version}" Languages="1049" SummaryCodepage="1251"/>
    <MediaTemplate EmbedCab="yes"/>
    <MajorUpgrade DowngradeErrorMessage="Уже установлена более новая версия Zelvor."/>

    <Icon Id="zelvor.ico" SourceFile={quoteattr(os.path.relpath(args.icon, self.folder))}/>
    <Property Id="ARPPRODUCTICON" Value="zelvor.ico"/>
    <Property Id="ARPURLINFOABOUT" Value={quoteattr(args.site)}/>
    <Property Id="ARPNOMODIFY" Value="1"/>

    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="LocalAppDataFolder">
        <Directory Id="UserProgramsFolder" Name="Programs">
{self.directory_xml()}        </Directory>
      </Directory>
      <Directory Id="ProgramMenuFolder"/>
    </Directory>

{components}
    <DirectoryRef Id="ProgramMenuFolder">
      <Component Id="StartMenuShortcut" Guid="{component_guid("start menu shortcut")}">
        <Shortcut Id="ZelvorShortcut" Name="Zelvor" Description={quoteattr(summary)}
                  Target="[#ZelvorExe]" Arguments="--show" WorkingDirectory="ZelvorFolder"
                  Icon="zelvor.ico" IconIndex="0"/>
        <RegistryValue Root="HKCU" Key="{KEY}" Name="StartMenuShortcut" Type="integer"
                       Value="1" KeyPath="yes"/>
      </Component>
    </DirectoryRef>
    <DirectoryRef Id="ZelvorFolder">
      <Component Id="UserFilesOnRequest" Guid="{component_guid("user files on request")}">
        <RegistryValue Root="HKCU" Key="{KEY}" Name="Folder" Type="string"
                       Value="[ZelvorFolder]" KeyPath="yes"/>
        <RemoveFolder Id="RemoveZelvorFolder" On="uninstall"/>
      </Component>
    </DirectoryRef>

    <CustomAction Id="SetInstallLocation" Property="ARPINSTALLLOCATION" Value="[ZelvorFolder]"/>
{set_dirs}
    <InstallExecuteSequence>
      <Custom Action="SetInstallLocation" Before="InstallInitialize"/>
{sequence}    </InstallExecuteSequence>

    <Feature Id="Zelvor" Title="Zelvor" Level="1">
{refs}      <ComponentRef Id="StartMenuShortcut"/>
      <ComponentRef Id="UserFilesOnRequest"/>
    </Feature>
  </Product>
</Wix>
"""

    def remove_file_rows(self):
        """RemoveFile rows that act only when REMOVEUSERDATA set their folder's property: each
        user file by name (wine's installer knows no wildcards), then every other file of the
        folder, then the folders themselves, deepest first (a folder goes only when empty)."""
        rows = []
        for relative in self.files:
            if is_user_file(relative):
                folder, _, name = relative.rpartition("/")
                rows.append((ident("rf", relative), name, ident("P", folder)))
        data_dirs = [d for d in self.dirs if d == "" or d == "im" or d.startswith("im/")]
        for folder in data_dirs:
            rows.append((ident("rw", folder), "*", ident("P", folder)))
        for folder in sorted(data_dirs, key=lambda d: -d.count("/") - (d != "")):
            depth = 9 - folder.count("/") - (folder != "")
            rows.append((f"rz{depth}" + ident("", folder), None, ident("P", folder)))
        return rows


def run(*argv, cwd=None):
    result = subprocess.run(argv, capture_output=True, text=True, cwd=cwd)
    if result.returncode != 0:
        sys.exit(f"make_msi.py: {' '.join(argv[:2])} failed:\n{result.stdout}{result.stderr}")
    return result.stdout


def idt(columns, types, key, rows):
    lines = ["\t".join(columns), "\t".join(types), "\t".join(key)]
    lines += ["\t".join("" if value is None else str(value) for value in row) for row in rows]
    return "\r\n".join(lines) + "\r\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    for name in ("folder", "output", "version", "publisher", "site", "icon", "upgrade-code"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--wixl", default="wixl")
    parser.add_argument("--msibuild", default="msibuild")
    parser.add_argument("--msiinfo", default="msiinfo")
    args = parser.parse_args()

    package = Package(os.path.abspath(args.folder))
    with tempfile.TemporaryDirectory(prefix="zelvor-msi-") as work:
        wxs = os.path.join(work, "Zelvor.wxs")
        with open(wxs, "w", encoding="utf-8") as out:
            out.write(package.wxs(args))
        built = os.path.join(work, "Zelvor.msi")
        # wixl finds sources only relative to the folder it runs in.
        run(args.wixl, "-a", "x64", "-o", built, wxs, cwd=package.folder)

        def edit(table, change):
            """The table exported, its rows changed in place, written back."""
            lines = run(args.msiinfo, "export", built, table).splitlines()
            rows = [line.split("\t") for line in lines[3:] if line]
            for row in rows:
                change(row)
            path = os.path.join(work, table + ".idt")
            with open(path, "w", encoding="utf-8", newline="") as out:
                out.write("\r\n".join(lines[:3] + ["\t".join(row) for row in rows]) + "\r\n")
            return path

        user_components = {ident("c", f) for f in package.files if is_user_file(f)}

        def keep_user_files(row):  # installed only when absent, kept on uninstall
            if row[0] in user_components:
                row[3] = str(int(row[3]) | PERMANENT | NEVER_OVERWRITE)

        def pass_remove_user_data(row):  # to the part of the installer that removes files
            if row[0] == "SecureCustomProperties":
                row[1] += ";REMOVEUSERDATA"

        def include_same_version(row):
            # The same version built again replaces the installed one as well: the row that
            # finds older versions includes its maximum.
            if row[4] == "1":
                row[4] = str(1 | INCLUDE_MAXIMUM)

        remove_files = os.path.join(work, "RemoveFile.idt")
        with open(remove_files, "w", encoding="utf-8", newline="") as out:
            out.write(idt(["FileKey", "Component_", "FileName", "DirProperty", "InstallMode"],
                          ["s72", "s72", "L255", "s72", "i2"], ["RemoveFile", "FileKey"],
                          [(key, "UserFilesOnRequest", name, prop, REMOVE_ON_UNINSTALL)
                           for key, name, prop in package.remove_file_rows()]))
        tables = [edit("Component", keep_user_files), edit("Property", pass_remove_user_data),
                  edit("Upgrade", include_same_version), remove_files]
        run(args.msibuild, built, *[option for table in tables for option in ("-i", table)])
        os.replace(built, args.output)


if __name__ == "__main__":
    main()
