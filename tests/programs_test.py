"""The four shipped programs exist, run, and the stub imports only two DLLs;
both Windows builders import system DLLs only and carry the stub's bytes;
the stub is relocatable (ASLR) and no-execute compatible (DEP), its
relocations name every address in it, and a package keeps them and runs at
another base."""
import os
import subprocess
import sys
import unittest
from xml.etree import ElementTree

import pefile

from support.package_writer import wine_path
from support.pe_relocations import (BASE_RELOCATION_DIRECTORY, DYNAMIC_BASE, NX_COMPAT,
                                    RELOCS_STRIPPED, rebase, relocation_sites)
from support.pe_resources import resources
from support.preamble import (SCRATCH, TOP, WINE_RUN, SFXBUILD_LINUX, SFXBUILD_WIN32,
                              SFXBUILD_WIN64, STUB)
from support.scratch import fresh, noise, write

STUB_LIMIT = 27 * 1024  # 27,648 bytes
TERMINAL_SERVER_AWARE = 0x8000  # IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE
WINDOWS_7 = "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"
WINDOWS_8_1 = "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"  # and 11
OTHER_BASE = 0x10000000  # free in a Wine process, far from the stub's own 0x400000
JOBS = os.environ.get("JOBS", "4")  # make's
# Each Windows builder and its machine; the 64-bit one runs in wine-run's 64-bit prefix.
WINDOWS_BUILDERS = ((SFXBUILD_WIN32, 0x14C), (SFXBUILD_WIN64, 0x8664))
BUILDERS = [[SFXBUILD_LINUX]] + [[WINE_RUN, builder] for builder, _ in WINDOWS_BUILDERS]
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "msvcrt.dll"}


def section_names(pe):
    return [s.Name.rstrip(b"\0").decode() for s in pe.sections]


def section_data(pe, name):
    (section,) = [s for s in pe.sections if s.Name.rstrip(b"\0") == name.encode()]
    return section.get_data()


class ProgramsTest(unittest.TestCase):
    def test_linux_builder_ends_at_end_of_input(self):
        done = subprocess.run([SFXBUILD_LINUX], input=b"",
                              capture_output=True, timeout=30)
        self.assertEqual(done.returncode, 0)

    def test_windows_builders_run(self):
        for builder, _ in WINDOWS_BUILDERS:
            with self.subTest(builder=builder):
                done = subprocess.run([WINE_RUN, builder],
                                      input=b"exit\n", capture_output=True, timeout=120)
                self.assertEqual(done.returncode, 0)

    def test_windows_builders_need_system_dlls_only_and_carry_the_stub(self):
        # Static runtimes (no libgcc, libstdc++ or winpthread DLL beside the
        # program), and the one 32-bit stub, byte for byte, in each.
        with open(STUB, "rb") as f:
            stub = f.read()
        for builder, machine in WINDOWS_BUILDERS:
            with self.subTest(builder=builder):
                pe = pefile.PE(builder)
                self.assertEqual(pe.FILE_HEADER.Machine, machine)
                self.assertEqual(pe.FILE_HEADER.TimeDateStamp, 0)
                dlls = {entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT}
                self.assertTrue(dlls <= SYSTEM_DLLS, dlls)
                (binary,) = [kind for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries
                             if kind.name and str(kind.name) == "BINARY"]
                (name,) = binary.directory.entries
                self.assertEqual(str(name.name), "IDU_SAMPLEEXE")
                (language,) = name.directory.entries
                entry = language.data.struct
                self.assertTrue(pe.get_data(entry.OffsetToData, entry.Size) == stub,
                                "the carried stub differs")

    def test_stub_imports_only_system_dlls(self):
        pe = pefile.PE(STUB)
        dlls = sorted(entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT)
        self.assertTrue(set(dlls) <= {"kernel32.dll", "msvcrt.dll"}, dlls)
        # Named as the loader reads them without a lookup table, which the
        # file leaves out: from the address table, every function by name.
        for entry in pe.DIRECTORY_ENTRY_IMPORT:
            self.assertEqual(entry.struct.OriginalFirstThunk, 0, entry.dll)
            self.assertTrue(entry.imports, entry.dll)
            self.assertTrue(all(function.name for function in entry.imports), entry.dll)
        self.assertEqual(pe.FILE_HEADER.Machine, 0x14C)
        self.assertEqual(pe.FILE_HEADER.TimeDateStamp, 0)

    def test_stub_stays_within_27_kib(self):
        self.assertLessEqual(os.path.getsize(STUB), STUB_LIMIT)

    def test_stub_is_relocatable_for_aslr_and_dep(self):
        pe = pefile.PE(STUB)
        self.assertRelocatable(pe)
        # Code with its constants, the imports with the data, the relocations,
        # the resources last, where the builder rewrites them in place.
        self.assertEqual(section_names(pe), [".text", ".idata", ".reloc", ".rsrc"])
        directory = pe.OPTIONAL_HEADER.DATA_DIRECTORY[BASE_RELOCATION_DIRECTORY]
        reloc = pe.sections[2]
        self.assertEqual((directory.VirtualAddress, directory.Size),
                         (reloc.VirtualAddress, reloc.Misc_VirtualSize))
        # Every section the code reads or writes is covered: the code, its
        # constants and the import address table hold addresses.
        pages = {site & ~0xFFF for site in relocation_sites(pe)}
        for section in pe.sections[:2]:
            self.assertTrue(any(section.contains_rva(page) for page in pages), section.Name)

    def test_relocations_name_every_address(self):
        # The stub linked at another base differs from the shipped one in the
        # relocated words only, each by the distance between the bases.
        root = fresh(os.path.join(SCRATCH, "programs", "other_base"))
        out = os.path.join(root, "out")
        subprocess.run(["cmake", "-S", TOP, "-B", os.path.join(root, "win32"),
                        "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(TOP, "cmake/mingw-i686.cmake"),
                        "-DCMAKE_BUILD_TYPE=Release", "-DSFX_OUT_DIR=" + out,
                        "-DCMAKE_EXE_LINKER_FLAGS=-Wl,--image-base,%#x" % OTHER_BASE],
                       check=True, capture_output=True)
        subprocess.run(["cmake", "--build", os.path.join(root, "win32"), "-j", JOBS,
                        "--target", "sfxstub"], check=True, capture_output=True)
        with open(STUB, "rb") as f:
            shipped = f.read()
        with open(os.path.join(out, "win32", "sfxstub.exe"), "rb") as f:
            other = f.read()
        self.assertEqual(pefile.PE(data=other).OPTIONAL_HEADER.ImageBase, OTHER_BASE)
        self.assertEqual(relocation_sites(pefile.PE(data=other)),
                         relocation_sites(pefile.PE(data=shipped)))
        self.assertTrue(rebase(shipped, OTHER_BASE) == other, "the rebased stub differs")

    def test_package_keeps_the_relocations(self):
        # Every builder, with a product: the version resource is rewritten and
        # grows; what comes before it stays as the stub has it.
        stub = pefile.PE(STUB)
        root = self.sources("keeps")
        for builder in BUILDERS:
            with self.subTest(builder=builder[-1]):
                package = pefile.PE(self.build(root, builder))
                self.assertRelocatable(package)
                self.assertEqual(section_names(package), section_names(stub))
                self.assertEqual(package.OPTIONAL_HEADER.DATA_DIRECTORY[BASE_RELOCATION_DIRECTORY].dump_dict(),
                                 stub.OPTIONAL_HEADER.DATA_DIRECTORY[BASE_RELOCATION_DIRECTORY].dump_dict())
                for name in (".text", ".idata", ".reloc"):
                    self.assertEqual(section_data(package, name), section_data(stub, name), name)
                self.assertEqual(relocation_sites(package), relocation_sites(stub))
                last = package.sections[-1]
                self.assertEqual(package.OPTIONAL_HEADER.DATA_DIRECTORY[2].VirtualAddress,
                                 last.VirtualAddress)
                self.assertGreater(last.Misc_VirtualSize, stub.sections[-1].Misc_VirtualSize)
                alignment = package.OPTIONAL_HEADER.SectionAlignment
                self.assertEqual(package.OPTIONAL_HEADER.SizeOfImage,
                                 -(-(last.VirtualAddress + last.Misc_VirtualSize) // alignment)
                                 * alignment)
                self.assertTrue(package.verify_checksum())

    def test_package_runs_at_another_base(self):
        # As the loader relocates it where its own base is taken (under Wine,
        # which loads an executable at its base, the rebased copy runs at
        # OTHER_BASE): stored and compressed, from every builder.
        for compression in ("", 'compression "lzma"'):
            root = self.sources("runs-" + ("compressed" if compression else "stored"), compression)
            for builder in BUILDERS:
                with self.subTest(compression=compression, builder=builder[-1]):
                    fresh(os.path.join(root, "out"))
                    with open(self.build(root, builder), "rb") as f:
                        package = f.read()
                    moved = rebase(package, OTHER_BASE)
                    self.assertEqual(pefile.PE(data=moved).OPTIONAL_HEADER.ImageBase, OTHER_BASE)
                    write(os.path.join(root, "moved.exe"), moved)
                    done = subprocess.run([WINE_RUN, os.path.join(root, "moved.exe")], cwd=root,
                                          capture_output=True, timeout=300)
                    self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                    for name in ("a.txt", "b.bin", os.path.join("sub", "c.exe")):
                        with open(os.path.join(root, "src", name), "rb") as source, \
                                open(os.path.join(root, "out", name), "rb") as extracted:
                            self.assertEqual(extracted.read(), source.read(), name)

    def test_stub_is_terminal_server_aware_and_names_the_windows_it_supports(self):
        pe = pefile.PE(STUB)
        self.assertTrue(pe.OPTIONAL_HEADER.DllCharacteristics & TERMINAL_SERVER_AWARE)
        (manifest,) = [data for (kind, _, _), data in resources(STUB)[1].items() if kind == 24]
        root = ElementTree.fromstring(manifest)
        asm, compatibility = "{urn:schemas-microsoft-com:asm.v3}", \
            "{urn:schemas-microsoft-com:compatibility.v1}"
        level = root.find(f"{asm}trustInfo/{asm}security/{asm}requestedPrivileges/"
                          f"{asm}requestedExecutionLevel")
        self.assertEqual(level.get("level"), "asInvoker")
        supported = [system.get("Id") for system in root.iter(f"{compatibility}supportedOS")]
        self.assertEqual(supported, [WINDOWS_7, WINDOWS_8_1, WINDOWS_10])

    def test_unpackaged_stub_header_is_zero(self):
        with open(STUB, "rb") as f:
            self.assertEqual(f.read(40)[28:40], bytes(12))

    def assertRelocatable(self, pe):
        self.assertFalse(pe.FILE_HEADER.Characteristics & RELOCS_STRIPPED)
        flags = pe.OPTIONAL_HEADER.DllCharacteristics
        self.assertEqual(flags & (DYNAMIC_BASE | NX_COMPAT), DYNAMIC_BASE | NX_COMPAT, hex(flags))
        self.assertGreater(len(relocation_sites(pe)), 0)

    def sources(self, name, compression=""):
        root = fresh(os.path.join(SCRATCH, "programs", name))
        write(os.path.join(root, "src", "a.txt"), b"hello\r\n" * 1000)
        write(os.path.join(root, "src", "b.bin"), noise(300000, 3))
        with open(STUB, "rb") as f:
            write(os.path.join(root, "src", "sub", "c.exe"), f.read())
        write(os.path.join(root, "description.txt"), (
            'installer name "pkg.exe" extract "%s\\" %s\n'
            'interface progress "bar" color "green"\n'
            'product name "Relocated Tool" version "1.2.3.4" company "Example"\n'
            'file name "src"\n' % (wine_path(os.path.join(root, "out")), compression)).encode())
        return root

    def build(self, root, builder):
        package = os.path.join(root, "pkg.exe")
        if os.path.exists(package):
            os.remove(package)
        done = subprocess.run(builder + ["description.txt"], cwd=root, capture_output=True,
                              timeout=300)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        return package


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
