"""The installer's words run, temporary, switches, places and rights as the
builders take them: typed and in a FILE, each accepted or refused with its
message; the records they write (none without them); the manifest each
rights value gives, as XML; one package from both builders; and --list and
--extract of a package whose folders start with places."""
import os
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET

import pefile

from support.package_reader import read_package
from support.pe_resources import resources
from support.preamble import SCRATCH, STUB, WINE_RUN, SFXBUILD_LINUX, SFXBUILD_WIN32
from support.scratch import fresh, write

ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
FILES = ["setup.exe", "My Setup.exe", "bin/tool.exe"]

# (installer elements, file blocks as (source, extract), the message or None
# for a build that completes). Each refusal names the element's line in a FILE.
CASES = [
    ([("run", "setup.exe /quiet")], [("setup.exe", "")], None),
    # No quotes in a value: the program ends at its first blank.
    ([("run", "My Setup.exe /q")], [("My Setup.exe", "")],
     "Program to run is not among the package's files: My Setup.exe /q"),
    ([("run", "bin\\tool.exe")], [("bin\\tool.exe", "bin\\")], None),
    ([("run", "tool.exe")], [("bin", "")], None),  # a tree's files go below its folder
    ([("run", "SETUP.EXE")], [("setup.exe", "")], None),  # as Windows finds it
    ([("run", "C:\\Windows\\notepad.exe x.txt")], [("setup.exe", "")], None),
    ([("places", "yes"), ("run", "%WINDIR%\\notepad.exe")], [("setup.exe", "")], None),
    ([("run", "missing.exe /q")], [("setup.exe", "")],
     "Program to run is not among the package's files: missing.exe /q"),
    ([("run", "bin\\tool.exe")], [("bin", "")],
     "Program to run is not among the package's files: bin\\tool.exe"),
    ([("run", "setup.exe")], [("setup.exe", "C:\\Elsewhere\\")],
     "Program to run is not among the package's files: setup.exe"),
    ([("temporary", "yes"), ("switches", "no"), ("places", "no")], [("setup.exe", "")], None),
    ([("temporary", "maybe")], [("setup.exe", "")], "Invalid variable value: temporary"),
    ([("switches", "Yes")], [("setup.exe", "")], "Invalid variable value: switches"),
    ([("places", "yes please")], [("setup.exe", "")], "Invalid variable value: places"),
    ([("rights", "asInvoker")], [("setup.exe", "")], None),
    ([("rights", "requireAdministrator")], [("setup.exe", "")], None),
    ([("rights", "highestAvailable")], [("setup.exe", "")], None),
    ([("rights", "administrator")], [("setup.exe", "")], "Invalid variable value: rights"),
    ([("places", "yes")], [("setup.exe", "%ProgramFiles%\\App\\")], None),
    ([("places", "yes")], [("setup.exe", "%localappdata%\\Programs\\App\\")], None),
    # Without places a percent sign is an ordinary character, as it always was.
    ([], [("setup.exe", "C:\\%TEMP%\\")], None),
    ([("places", "yes")], [("setup.exe", "C:\\%TEMP%\\")],
     'Folder holds a place that is not at its start or is none of %ProgramFiles%, '
     '%ProgramW6432%, %LOCALAPPDATA%, %APPDATA%, %TEMP%, %WINDIR% "C:\\%TEMP%\\"'),
    ([("places", "yes")], [("setup.exe", "%ProgramFile%\\App\\")],
     'Folder holds a place that is not at its start or is none of %ProgramFiles%, '
     '%ProgramW6432%, %LOCALAPPDATA%, %APPDATA%, %TEMP%, %WINDIR% "%ProgramFile%\\App\\"'),
    ([("extract", "C:\\App\\"), ("temporary", "yes")], [("setup.exe", "C:\\App\\sub\\")], None),
    ([("extract", "C:\\App\\"), ("temporary", "yes")], [("setup.exe", "C:\\Other\\")],
     "Folder is not below the installer's folder, which temporary extraction replaces "
     '"C:\\Other\\"'),
    ([("temporary", "yes")], [("setup.exe", "\\Other\\")],
     "Folder is not below the installer's folder, which temporary extraction replaces "
     '"\\Other\\"'),
]

HINTS = {"temporary": '"yes" or "no"', "switches": '"yes" or "no"', "places": '"yes" or "no"',
         "rights": '"asInvoker", "requireAdministrator" or "highestAvailable"'}


def saved(installer, files):
    """The saved form and the line of each element's value, by element name."""
    lines, at = ['<installer>', '<name>', '"pkg.exe"', '</name>'], {}
    for name, value in installer:
        lines += ['<%s>' % name, '"%s"' % value]
        at[name] = len(lines)  # the value's line, counted from 1
        lines.append('</%s>' % name)
    lines.append('</installer>')
    for source, folder in files:
        lines += ['<file>', '<name>', '"%s"' % source, '</name>']
        if folder:
            lines += ['<extract>', '"%s"' % folder]
            at.setdefault("file extract", len(lines))
            lines.append('</extract>')
        lines.append('</file>')
    return "\n".join(lines) + "\n", at


def execution_level(manifest):
    """The attributes of a manifest's requestedExecutionLevel, read as XML."""
    path = ".//%ssecurity/%srequestedPrivileges/%srequestedExecutionLevel" % ((ASM_V3,) * 3)
    return ET.fromstring(manifest).find(path).attrib


def element_of(message):
    """The element whose value a refusal is about."""
    if message.startswith("Invalid variable value: "):
        return message.split(": ")[1]
    return "run" if message.startswith("Program to run") else "file extract"


def typed(installer, files):
    """The same description as console commands, then build."""
    words = " ".join('%s "%s"' % pair for pair in installer)
    script = ['installer name "pkg.exe" ' + words]
    for source, folder in files:
        script.append('file name "%s"' % source + (' extract "%s"' % folder if folder else ''))
    return "\n".join(script + ["build", "exit"]) + "\n"


def sources(root):
    for name in FILES:
        write(os.path.join(root, name), name.encode())


class InstallWordsTest(unittest.TestCase):
    def test_each_word_typed_and_in_a_file(self):
        for installer, files, message in CASES:
            with self.subTest(installer=installer, files=files):
                root = fresh(os.path.join(SCRATCH, "install-words", "case"))
                sources(root)
                done = subprocess.run([SFXBUILD_LINUX], input=typed(installer, files).encode(),
                                      cwd=root, capture_output=True, timeout=60)
                out = done.stdout.decode()
                if message is None:
                    self.assertEqual(done.returncode, 0, out)
                    self.assertIn("Build complete", out)
                else:
                    self.assertEqual(done.returncode, 1, out)
                    self.assertIn(message + "\n", out)
                    self.assertNotIn("Build complete", out)

                text, at = saved(installer, files)
                write(os.path.join(root, "case.txt"), text.encode())
                done = subprocess.run([SFXBUILD_LINUX, "case.txt"], cwd=root,
                                      capture_output=True, timeout=60)
                err = done.stderr.decode()
                if message is None:
                    self.assertEqual((done.returncode, err), (0, ""))
                else:
                    self.assertEqual(done.returncode, 1, err)
                    element = element_of(message)
                    said = "case.txt:%d: %s\n" % (at[element], message)
                    if element in HINTS:  # a refused word names the words it may be
                        said += "case.txt:%d: hint: %s takes %s, exactly\n" % (
                            at[element], element, HINTS[element])
                    self.assertIn(said, err)
                    self.assertFalse(os.path.exists(os.path.join(root, "pkg.exe")))

    def test_windows_builder_refuses_alike(self):
        # One refusal of each kind: the Windows builder says what the Linux one says.
        kinds = {}
        for installer, files, message in CASES:
            if message:
                kinds.setdefault(message[:20], (installer, files))
        for installer, files in kinds.values():
            with self.subTest(installer=installer, files=files):
                root = fresh(os.path.join(SCRATCH, "install-words", "windows"))
                sources(root)
                write(os.path.join(root, "case.txt"), saved(installer, files)[0].encode())
                said = []
                for command in ([SFXBUILD_LINUX], [WINE_RUN, SFXBUILD_WIN32]):
                    done = subprocess.run(command + ["case.txt"], cwd=root, capture_output=True,
                                          timeout=300)
                    said.append((done.returncode, done.stderr.replace(b"\r\n", b"\n")))
                self.assertEqual(said[0][0], 1)
                self.assertEqual(said[1], said[0])

    def records(self, installer):
        root = fresh(os.path.join(SCRATCH, "install-words", "records"))
        sources(root)
        text, _ = saved(installer, [("setup.exe", ""), ("My Setup.exe", ""), ("bin", "")])
        write(os.path.join(root, "d.txt"), text.encode())
        done = subprocess.run([SFXBUILD_LINUX, "d.txt"], cwd=root, capture_output=True,
                              timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(os.path.join(root, "pkg.exe"), "rb") as f:
            return f.read()

    def test_records_of_each_word(self):
        extract = "%ProgramFiles%\\Example Tools\\Setup\\"  # 35 bytes: two pieces
        run = "setup.exe /quiet /norestart /log=C:\\setup log.txt"  # 49 bytes: three
        cases = [
            ([("extract", extract), ("run", "setup.exe"), ("temporary", "yes"),
              ("switches", "yes"), ("places", "yes")],
             [("package/extract", extract[:19]), ("package/extract", extract[19:]),
              ("package/run", "setup.exe"), ("package/temporary", "yes"),
              ("package/switches", "yes"), ("package/places", "yes")]),
            ([("run", run)],
             [("package/extract", ""), ("package/run", run[:19]), ("package/run", run[19:38]),
              ("package/run", run[38:])]),
            ([("extract", "C:\\App\\"), ("switches", "yes")],
             [("package/extract", "C:\\App\\"), ("package/switches", "yes")]),
            # 19 bytes fill one piece: no empty one follows.
            ([("extract", "%ProgramFiles%\\App\\"), ("places", "yes")],
             [("package/extract", "%ProgramFiles%\\App\\"), ("package/places", "yes")]),
            ([("extract", "C:\\App\\"), ("temporary", "no"), ("switches", "no"),
              ("places", "no"), ("rights", "asInvoker")], []),
        ]
        for installer, expected in cases:
            with self.subTest(installer=installer):
                raw = self.records(installer)
                package = read_package(raw)
                self.assertEqual(package.settings[:-1], expected)
                self.assertEqual(package.settings[-1][0], "package/check")
                # Each piece NUL-terminated in its 20 bytes, the key in its 30.
                at = package.data_offset
                for key, value in expected:
                    self.assertEqual(raw[at:at + 50], key.encode().ljust(30, b"\0") +
                                     value.encode().ljust(20, b"\0"))
                    at += 50
        # The words at their defaults change no byte of the package.
        self.assertEqual(self.records(cases[-1][0]), self.records([("extract", "C:\\App\\")]))

    def test_saved_viewed_and_opened_alike(self):
        # Typed, saved and built; the saved file built again gives the same package.
        root = fresh(os.path.join(SCRATCH, "install-words", "saved"))
        sources(root)
        installer = [("extract", "%APPDATA%\\Tool\\"), ("run", "setup.exe /q"),
                     ("temporary", "yes"), ("switches", "yes"), ("places", "yes"),
                     ("rights", "highestAvailable")]
        script = typed(installer, [("setup.exe", "")])
        script = script.replace("build", 'save "s.txt"\nview\nbuild')
        done = subprocess.run([SFXBUILD_LINUX], input=script.encode(), cwd=root,
                              capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stdout)
        with open(os.path.join(root, "s.txt"), "rb") as f:
            saved_text = f.read().decode()
        for name, value in installer:
            self.assertIn('<%s>\n"%s"\n</%s>\n' % (name, value, name), saved_text)
        self.assertIn(saved_text, done.stdout.decode())  # view prints the saved form
        with open(os.path.join(root, "pkg.exe"), "rb") as f:
            typed_package = f.read()
        os.remove(os.path.join(root, "pkg.exe"))
        done = subprocess.run([SFXBUILD_LINUX, "s.txt"], cwd=root, capture_output=True,
                              timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(os.path.join(root, "pkg.exe"), "rb") as f:
            self.assertTrue(f.read() == typed_package, "the saved form builds another package")

    def built_by_both(self, rights, product):
        root = fresh(os.path.join(SCRATCH, "install-words", "rights"))
        sources(root)
        for name in FILES:
            os.utime(os.path.join(root, name), (1650000000, 1650000000))
        installer = [("extract", "%ProgramFiles%\\Tool\\"), ("places", "yes"),
                     ("run", "setup.exe /q"), ("switches", "yes")]
        if rights:
            installer.append(("rights", rights))
        text, _ = saved(installer, [("setup.exe", ""), ("bin", "")])
        if product:  # its version rewritten after the rights, by the same editor
            text += '<product>\n<name>\n"Tool"\n</name>\n<version>\n"1.2"\n</version>\n</product>\n'
        write(os.path.join(root, "d.txt"), text.encode())
        packages = []
        for command in ([SFXBUILD_LINUX], [WINE_RUN, SFXBUILD_WIN32]):
            done = subprocess.run(command + ["d.txt"], cwd=root, capture_output=True, timeout=300)
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(os.path.join(root, "pkg.exe"), "rb") as f:
                packages.append(f.read())
            os.remove(os.path.join(root, "pkg.exe"))
        return packages

    def test_rights_in_the_manifest_from_both_builders(self):
        stub_manifest = resources(STUB)[1][(24, 1, 1033)]
        cases = [(None, False), ("asInvoker", True), ("requireAdministrator", False),
                 ("requireAdministrator", True), ("highestAvailable", True)]
        for rights, product in cases:
            with self.subTest(rights=rights, product=product):
                linux, windows = self.built_by_both(rights, product)
                self.assertTrue(linux == windows, "the builders' packages differ")
                pe, found = resources(data=linux)
                self.assertEqual(sorted(found), [(16, 1, 0)] * product + [(16, 1, 1033),
                                                                         (24, 1, 1033)])
                manifest = found[(24, 1, 1033)]
                self.assertEqual(execution_level(manifest),
                                 dict(execution_level(stub_manifest), level=rights or "asInvoker"))
                # Only the level's value differs from the stub's own manifest.
                self.assertEqual(manifest.replace((rights or "asInvoker").encode(),
                                                  b"asInvoker"), stub_manifest)
                self.assertEqual(found[(16, 1, 1033)], resources(STUB)[1][(16, 1, 1033)])
                self.assertTrue(pe.verify_checksum())
                self.assertEqual(pe.OPTIONAL_HEADER.SizeOfImage %
                                 pe.OPTIONAL_HEADER.SectionAlignment, 0)

    def test_list_and_extract_show_the_places(self):
        root = fresh(os.path.join(SCRATCH, "install-words", "places"))
        sources(root)
        for name in FILES:
            os.utime(os.path.join(root, name), (1650000000, 1650000000))
        text, _ = saved([("extract", "%ProgramFiles%\\Tool\\"), ("places", "yes"),
                         ("rights", "requireAdministrator")],
                        [("setup.exe", ""), ("bin", "%localappdata%\\Tool\\"),
                         ("My Setup.exe", "C:\\50%\\")])
        write(os.path.join(root, "d.txt"), text.encode())
        done = subprocess.run([SFXBUILD_LINUX, "d.txt"], cwd=root, capture_output=True,
                              timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        listed = subprocess.run([SFXBUILD_LINUX, "--list", "pkg.exe"], cwd=root,
                                capture_output=True, timeout=60)
        lines = listed.stdout.decode().splitlines()
        # The folder of 20 bytes in two pieces, as the records hold it.
        self.assertEqual(lines[:3], ["package/extract = %ProgramFiles%\\Tool",
                                     "package/extract = \\", "package/places = yes"])
        self.assertTrue(lines[3].startswith("package/check = xxh32:"))
        self.assertEqual(lines[4:7], [
            "rights = requireAdministrator",
            "%ProgramFiles% = the Program Files folder of 32-bit programs",
            "%LOCALAPPDATA% = the user's local application data folder"])
        self.assertEqual([line.split("  ")[-1] for line in lines[7:10]],
                         ["%ProgramFiles%\\Tool\\setup.exe", "%localappdata%\\Tool\\tool.exe",
                          "C:\\50%\\My Setup.exe"])
        extracted = subprocess.run([SFXBUILD_LINUX, "--extract", "pkg.exe", "x"], cwd=root,
                                   capture_output=True, timeout=60)
        self.assertEqual(extracted.returncode, 0, extracted.stderr)
        self.assertEqual(extracted.stdout.decode().splitlines(), [
            "x/ProgramFiles/Tool/setup.exe", "x/LOCALAPPDATA/Tool/tool.exe",
            "x/C/50%/My Setup.exe"])
        with open(os.path.join(root, "x", "LOCALAPPDATA", "Tool", "tool.exe"), "rb") as f:
            self.assertEqual(f.read(), b"bin/tool.exe")
        places = ["%ProgramFiles% = the Program Files folder of 32-bit programs",
                  "%LOCALAPPDATA% = the user's local application data folder"]
        self.assertEqual(extracted.stderr.decode().splitlines(), [
            "pkg.exe: %s, extracted into x/%s" % (line, folder)
            for line, folder in zip(places, ["ProgramFiles", "LOCALAPPDATA"])])
        verified = subprocess.run([SFXBUILD_LINUX, "--verify", "pkg.exe"], cwd=root,
                                  capture_output=True, timeout=60)
        self.assertEqual((verified.returncode, verified.stdout), (0, b"pkg.exe: ok\n"))
        self.assertEqual(verified.stderr.decode().splitlines(),
                         ["pkg.exe: " + line for line in places])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
