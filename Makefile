# Thin front over the CMake presets. `make` builds the four programs into out/.
# JOBS: parallel compiler runs and tests, and the jobs of the builds the tests make.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
export JOBS
CMAKE_BUILD = cmake --build --preset

PREFIX ?= /usr/local

.PHONY: all bootstrap win32 win64 linux asan test demo bench fuzz format install deb clean

all: linux win64

bootstrap:
	@tools/bootstrap

win32: bootstrap
	@cmake --preset win32 >/dev/null
	@$(CMAKE_BUILD) win32 -j $(JOBS)

# The 64-bit builder carries the 32-bit stub.
win64: win32
	@cmake --preset win64 >/dev/null
	@$(CMAKE_BUILD) win64 -j $(JOBS)

linux: win32
	@cmake --preset linux >/dev/null
	@$(CMAKE_BUILD) linux -j $(JOBS)

asan: win32
	@cmake --preset asan >/dev/null
	@$(CMAKE_BUILD) asan -j $(JOBS)

# Fresh Wine prefixes per test run; every suite runs even when one fails.
test: linux win64 asan
	@rm -rf build/wine build/wine.lock build/wine64 build/wine64.lock
	@status=0; \
	for preset in asan linux win32 win64; do \
	  ctest --preset $$preset -j $(JOBS) || status=1; \
	done; \
	tools/wine-run --shutdown; \
	exit $$status

# PREFIX (default /usr/local) and DESTDIR as usual.
install: linux win64
	@DESTDIR="$(DESTDIR)" cmake --install build/linux --prefix "$(PREFIX)"

# out/sfxkit_VERSION-1_amd64.deb
deb: linux win64
	@cpack --config build/linux/CPackConfig.cmake

demo: linux
	@tools/demo

bench: linux win64
	@tools/bench

fuzz: bootstrap win32
	@cmake --preset fuzz >/dev/null
	@$(CMAKE_BUILD) fuzz -j $(JOBS)
	@tools/fuzz

format:
	@tools/format

clean:
	rm -rf build out
