"""Where the end-to-end tests find the tree, their scratch space and the
programs under test. CMake runs them from the top folder with SFX_TOP and
SFX_SCRATCH set; run by hand from there, they find the same places."""
import os

TOP = os.environ.get("SFX_TOP", os.getcwd())
SCRATCH = os.environ.get("SFX_SCRATCH", os.path.join(TOP, "build", "scratch"))

WINE_RUN = os.path.join(TOP, "tools", "wine-run")
WINE_PREFIX = os.environ.get("SFX_WINEPREFIX", os.path.join(TOP, "build", "wine"))

# The shipped programs.
SFXBUILD_LINUX = os.path.join(TOP, "out", "linux", "sfxbuild")
SFXBUILD_WIN32 = os.path.join(TOP, "out", "win32", "sfxbuild.exe")
SFXBUILD_WIN64 = os.path.join(TOP, "out", "win64", "sfxbuild.exe")
STUB = os.path.join(TOP, "out", "win32", "sfxstub.exe")

# The preset builds, for what they hold beside the shipped programs.
BUILD_LINUX = os.path.join(TOP, "build", "linux")
BUILD_WIN32 = os.path.join(TOP, "build", "win32")
