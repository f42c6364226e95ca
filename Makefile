# Set-up, build and test in one step each: `make run` and `make test`.
# Both first install what is missing from Debian's packages (as root, or through sudo).

BUILD ?= build
PACKAGES := cmake ninja-build g++ make qt6-base-dev qt6-translations-l10n libfontconfig-dev libjpeg62-turbo-dev libpng-dev libwebp-dev liblcms2-dev libheif-dev libminizip-dev libexpat1-dev libgtest-dev libbenchmark-dev \
            fonts-noto-cjk xvfb xdotool xclip x11-utils desktop-file-utils
# The picture tests' reference reader and the writers of their corpus; the
# Debian package's builder and checkers, and the manual's reader.
DEB_PACKAGES := dpkg-dev
# The targets whose files the package installs (packaging/CMakeLists.txt).
DEB_TARGETS := mockshot manuals sample icons debian_changelog
TEST_PACKAGES := imagemagick libjpeg-turbo-progs webp $(DEB_PACKAGES) lintian appstream man-db
FUZZ_PACKAGES := clang libclang-rt-14-dev
# The benchmarks' peer: the obvious ImageMagick script.
BENCH_PACKAGES := imagemagick time
FUZZ_SECONDS ?= 60
# The Windows program: Debian's mingw-w64, libjpeg-turbo and GoogleTest
# cross-built from Debian's own sources, and Wine to run its tests. WIN_ARCH picks
# the build: i686 (the program users get, in build-windows/) or x86_64 (in
# build-windows-x64/); each has its own Wine prefix and loader.
WINDOWS_PACKAGES := g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix nasm dpkg-dev googletest unzip \
                    libz-mingw-w64-dev locales wine wine32:i386 wine64
# Debian's source packages, unpacked here: one copy serves both Windows builds,
# the fuzz build, and libpng's test pictures the tests. Set before the targets
# that name it, whose prerequisites are read as the file is.
SOURCES := build-sources
WIN_ARCH ?= i686
ifeq ($(WIN_ARCH),x86_64)
WIN := build-windows-x64
export WINE := /usr/lib/wine/wine64
export WINEARCH := win64
else
WIN := build-windows
export WINE := /usr/lib/wine/wine
export WINEARCH := win32
endif
WIN_SYSROOT := $(CURDIR)/$(WIN)/sysroot
WIN_TOOLCHAIN := $(CURDIR)/cmake/mingw-$(WIN_ARCH).cmake
# The test stage tests every architecture whose Wine runs here: x86_64 always, and
# i686 where the machine runs 32-bit code (some machines of this kind cannot).
# Asked when the recipe runs, after Wine is installed.
WINDOWS_ARCHES ?= $(shell /usr/lib/wine/wine --version >/dev/null 2>&1 && echo i686) x86_64
export WINEPREFIX := $(CURDIR)/$(WIN)/wine
export WINEDEBUG := -all
export WINEDLLOVERRIDES := mscoree,mshtml=
# One server serves 32- and 64-bit programs alike.
export WINESERVER := /usr/lib/wine/wineserver64
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps source-deps test-deps build run test test-asan bench templates fuzz clean windows-deps windows test-windows test-windows-arch wine-ctest deb

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES) $(EXTRA_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing from Debian's packages:$$missing"; \
	  $(SUDO) apt-get update && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD)

# The program and what it needs, nothing more: the tests and tools build with `make test`.
run: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) --target mockshot
	$(BUILD)/mockshot

# The whole suite, then the core and its tests once more without Qt, as another
# system builds them, so that nothing above the window layers comes to need it;
# then the same core cross-built for 32-bit Windows, its tests run under Wine.
test: build test-deps $(SOURCES)/libpng1.6.dsc
	cd $(BUILD) && ctest --output-on-failure -j2
	[ -f build-core/build.ninja ] || cmake -S . -B build-core -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=TRUE
	cmake --build build-core
	cd build-core && ctest --output-on-failure -j2
	$(MAKE) test-windows

# The Debian package, build/mockshot_<version>_<arch>.deb, its dependencies
# worked out from the binary: sudo apt install ./build/mockshot_*.deb
# Only what the package holds is built (the install step builds nothing of its own).
deb: deps $(BUILD)/build.ninja
	$(MAKE) deps EXTRA_PACKAGES="$(DEB_PACKAGES)"
	cmake --build $(BUILD) --target $(DEB_TARGETS)
	cd $(BUILD) && cpack -G DEB

# Redraws the page templates into pages/templates and the Windows icon
# (committed; the builds embed them).
templates: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) --target draw_templates write_icons
	QT_QPA_PLATFORM=offscreen $(BUILD)/tools/templates/draw_templates pages/templates
	QT_QPA_PLATFORM=offscreen $(BUILD)/write_icons --ico gui/win32/mockshot.ico

# The whole suite again under ASan and UBSan, in its own build folder.
test-deps:
	$(MAKE) deps EXTRA_PACKAGES="$(TEST_PACKAGES)"

test-asan: deps test-deps $(SOURCES)/libpng1.6.dsc
	[ -f build-asan/build.ninja ] || cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMOCKSHOT_SANITIZE=ON
	cmake --build build-asan
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j2

bench:
	$(MAKE) build EXTRA_PACKAGES="$(BENCH_PACKAGES)"
	$(BUILD)/bench/command_bench $(BUILD)/mockshot $(BUILD)/bench/render_floor bench/peer_page.sh pages/templates
	$(BUILD)/bench/picture_bench
	$(BUILD)/bench/flow_bench
	$(BUILD)/bench/sheet_window_bench $(BUILD)/mockshot
	$(BUILD)/bench/million_rows_bench $(BUILD)/mockshot
	bench/hostile_pictures.sh $(BUILD)/mockshot $(BUILD)/bench/hostile_files
	bench/hostile_workbooks.sh $(BUILD)/mockshot $(BUILD)/bench/hostile_workbooks

# Runs the picture fuzzers (every format, then PNG and WebP alone), then the
# workbook fuzzer, for FUZZ_SECONDS each (make test
# runs their entries over their seeds alone, without libFuzzer); findings
# (crashes, inputs that take over a second or 2 GB) land in build-fuzz/ as crash-*,
# timeout-* and oom-* files.
fuzz: $(SOURCES)/libpng1.6.dsc $(SOURCES)/libwebp.dsc
	$(MAKE) deps EXTRA_PACKAGES="$(FUZZ_PACKAGES)"
	[ -f build-fuzz/build.ninja ] || cmake -S . -B build-fuzz -G Ninja -DMOCKSHOT_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz
	mkdir -p build-fuzz/seeds
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 build-fuzz/tests/fuzz/picture_fuzz_seeds build-fuzz/seeds
	for target in picture png webp heif; do \
	  mkdir -p build-fuzz/corpus-$$target && \
	  (cd build-fuzz && LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	    ./tests/fuzz/$${target}_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
	    -rss_limit_mb=2048 -timeout=1 -print_final_stats=1 corpus-$$target seeds) || exit 1; \
	done
	mkdir -p build-fuzz/workbook-seeds build-fuzz/workbook-corpus
	build-fuzz/tests/fuzz/workbook_fuzz_seeds build-fuzz/workbook-seeds
	cd build-fuzz && ./tests/fuzz/workbook_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
	  -rss_limit_mb=2048 -timeout=1 -print_final_stats=1 workbook-corpus workbook-seeds

# Wine runs 32-bit programs only with the i386 architecture added; the tests
# run Wine as a Chinese Windows, which needs the zh_CN.UTF-8 locale. The cross
# builds and the tests' PNG pictures need Debian's source packages, so apt
# learns where they are.
windows-deps: source-deps
	@dpkg --print-foreign-architectures | grep -qx i386 || { $(SUDO) dpkg --add-architecture i386 && $(SUDO) apt-get update; }
	$(MAKE) deps EXTRA_PACKAGES="$(WINDOWS_PACKAGES)"
	@locale -a 2>/dev/null | grep -qix 'zh_CN.utf8' || { echo "Generating the zh_CN.UTF-8 locale"; \
	  $(SUDO) sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen && $(SUDO) locale-gen >/dev/null; }

source-deps:
	$(MAKE) deps EXTRA_PACKAGES="dpkg-dev"
	@if ! grep -Rqs -e '^deb-src ' -e '^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d; then \
	  echo "Adding Debian's source packages to apt's sources"; \
	  if [ -f /etc/apt/sources.list.d/debian.sources ]; then \
	    sed 's/^Types: deb$$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $(SUDO) tee /etc/apt/sources.list.d/mockshot-src.sources >/dev/null; \
	  else \
	    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $(SUDO) tee /etc/apt/sources.list.d/mockshot-src.list >/dev/null; \
	  fi; \
	  $(SUDO) apt-get update; \
	fi

# Debian's own sources, the newest version apt serves: the security suite's
# sources are listed but not always served, so each version is tried in turn.
$(SOURCES)/%.dsc: | source-deps
	mkdir -p $(SOURCES)/$*
	cd $(SOURCES)/$* && rm -rf source ./*.dsc && \
	  for v in $$(apt-cache showsrc $* | sed -n 's/^Version: //p' | sort -Vru); do \
	    apt-get source --download-only $*=$$v >/dev/null 2>&1 && break; done && \
	  dpkg-source -x $*_*.dsc source >/dev/null
	touch $@

# libjpeg-turbo from Debian's source package, with its SIMD code, as a static library.
$(WIN)/sysroot/lib/libjpeg.a: $(SOURCES)/libjpeg-turbo.dsc
	cmake -S $(SOURCES)/libjpeg-turbo/source -B $(WIN)/src/libjpeg-turbo/build -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(WIN_TOOLCHAIN) -DCMAKE_INSTALL_PREFIX=$(WIN_SYSROOT) -DCMAKE_INSTALL_LIBDIR=$(WIN_SYSROOT)/lib \
	  -DCMAKE_INSTALL_INCLUDEDIR=$(WIN_SYSROOT)/include -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF
	cmake --build $(WIN)/src/libjpeg-turbo/build
	cmake --install $(WIN)/src/libjpeg-turbo/build >/dev/null

# expat, for reading workbooks, as a static library. Without document types:
# workbooks have none (the reader refuses them), and Debian's patches of that
# code test a value that its CMake build leaves empty.
$(WIN)/sysroot/lib/libexpat.a: $(SOURCES)/expat.dsc
	cmake -S $(SOURCES)/expat/source/expat -B $(WIN)/src/expat/build -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(WIN_TOOLCHAIN) -DCMAKE_INSTALL_PREFIX=$(WIN_SYSROOT) -DCMAKE_INSTALL_LIBDIR=lib \
	  -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
	  -DEXPAT_BUILD_DOCS=OFF -DEXPAT_MSVC_STATIC_CRT=OFF -DEXPAT_DTD=OFF
	cmake --build $(WIN)/src/expat/build
	cmake --install $(WIN)/src/expat/build >/dev/null

# minizip's reader from zlib's sources, over Debian's zlib for mingw.
$(WIN)/sysroot/lib/libminizip.a: $(SOURCES)/zlib.dsc
	cmake -S cmake/minizip -B $(WIN)/src/minizip -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(WIN_TOOLCHAIN) -DCMAKE_INSTALL_PREFIX=$(WIN_SYSROOT) \
	  -DMINIZIP_SOURCE=$(CURDIR)/$(SOURCES)/zlib/source/contrib/minizip
	cmake --build $(WIN)/src/minizip
	cmake --install $(WIN)/src/minizip >/dev/null

# libpng with Debian's patches, over Debian's zlib for mingw, as a static library.
$(WIN)/sysroot/lib/libpng.a: $(SOURCES)/libpng1.6.dsc
	cmake -S $(SOURCES)/libpng1.6/source -B $(WIN)/src/libpng1.6/build -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(WIN_TOOLCHAIN) -DCMAKE_INSTALL_PREFIX=$(WIN_SYSROOT) -DCMAKE_INSTALL_LIBDIR=lib \
	  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_USE_STATIC_LIBS=ON -DSKIP_INSTALL_PROGRAMS=ON
	cmake --build $(WIN)/src/libpng1.6/build
	cmake --install $(WIN)/src/libpng1.6/build >/dev/null

# libwebp and its demuxer (animations), as static libraries, without its tools.
$(WIN)/sysroot/lib/libwebp.a: $(SOURCES)/libwebp.dsc
	cmake -S $(SOURCES)/libwebp/source -B $(WIN)/src/libwebp/build -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(WIN_TOOLCHAIN) -DCMAKE_INSTALL_PREFIX=$(WIN_SYSROOT) -DCMAKE_INSTALL_LIBDIR=lib \
	  -DBUILD_SHARED_LIBS=OFF -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
	  -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF \
	  -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF
	cmake --build $(WIN)/src/libwebp/build
	cmake --install $(WIN)/src/libwebp/build >/dev/null

# Little CMS 2, for pictures' colour profiles, as a static library.
$(WIN)/sysroot/lib/liblcms2.a: $(SOURCES)/lcms2.dsc
	cmake -S cmake/lcms2 -B $(WIN)/src/lcms2 -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(WIN_TOOLCHAIN) -DCMAKE_INSTALL_PREFIX=$(WIN_SYSROOT) \
	  -DLCMS2_SOURCE=$(CURDIR)/$(SOURCES)/lcms2/source
	cmake --build $(WIN)/src/lcms2
	cmake --install $(WIN)/src/lcms2 >/dev/null

# GoogleTest from Debian's googletest sources.
$(WIN)/sysroot/lib/libgtest.a: | windows-deps
	cmake -S /usr/src/googletest -B $(WIN)/src/googletest -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(WIN_TOOLCHAIN) -DCMAKE_INSTALL_PREFIX=$(WIN_SYSROOT) -DCMAKE_INSTALL_LIBDIR=lib \
	  -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF
	cmake --build $(WIN)/src/googletest
	cmake --install $(WIN)/src/googletest >/dev/null

# The sample sheet, which the Linux build makes, and which the Windows tests drop on the exe.
SAMPLE := $(CURDIR)/$(BUILD)/示例
$(WIN)/build.ninja: | $(WIN)/sysroot/lib/libjpeg.a $(WIN)/sysroot/lib/libgtest.a $(WIN)/sysroot/lib/libexpat.a \
                      $(WIN)/sysroot/lib/libminizip.a $(WIN)/sysroot/lib/libpng.a $(WIN)/sysroot/lib/libwebp.a \
                      $(WIN)/sysroot/lib/liblcms2.a
	cmake -S . -B $(WIN) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=$(WIN_TOOLCHAIN) \
	  -DMOCKSHOT_WIN_SYSROOT=$(WIN_SYSROOT) -DMOCKSHOT_SAMPLE=$(SAMPLE)

# The program and a zip to hand out: the exe, a short read-me, Chinese first
# (UTF-8 with a byte-order mark and CRLF lines, as Notepad reads it best), and
# the sample sheet to start from; its names readable in Explorer (write_zip).
windows: windows-deps deps $(BUILD)/build.ninja $(WIN)/build.ninja
	cmake --build $(BUILD) --target sample write_zip
	grep -q '^MOCKSHOT_SAMPLE:' $(WIN)/CMakeCache.txt || cmake $(WIN) -DMOCKSHOT_SAMPLE=$(SAMPLE)
	cmake --build $(WIN)
	rm -rf $(WIN)/zip && mkdir -p $(WIN)/zip/mockshot
	cp $(WIN)/mockshot.exe $(WIN)/zip/mockshot/
	{ printf '\357\273\277'; sed 's/$$/\r/' gui/win32/README.txt; } > $(WIN)/zip/mockshot/README.txt
	cp -r $(SAMPLE) $(WIN)/zip/mockshot/
	rm -f $(WIN)/mockshot-windows.zip && $(BUILD)/tools/windows-zip/write_zip $(WIN)/mockshot-windows.zip $(WIN)/zip/mockshot

# The Windows tests, for each architecture in WINDOWS_ARCHES. The 32-bit program
# users get is built and checked statically on every machine, whether or not it
# can run here.
test-windows: windows
	tests/win32/check_exe.sh $(WIN)/mockshot.exe i686
	tests/win32/check_zip.sh $(WIN)/mockshot-windows.zip
	@case " $(strip $(WINDOWS_ARCHES)) " in *" i686 "*) ;; \
	  *) if /usr/lib/wine/wine --version >/dev/null 2>&1; then echo "32-bit Windows tests skipped: WINDOWS_ARCHES=$(strip $(WINDOWS_ARCHES))"; \
	     else echo "32-bit Windows tests skipped: this machine cannot run 32-bit code; the 32-bit program was checked statically"; fi;; esac
	@for arch in $(WINDOWS_ARCHES); do \
	  echo "Windows tests ($$arch) under $$( [ $$arch = i686 ] && echo 32 || echo 64)-bit Wine"; \
	  $(MAKE) --no-print-directory test-windows-arch WIN_ARCH=$$arch || exit 1; \
	done

# One architecture's tests, on an Xvfb of its own, since Wine's windows need a
# display, in a Chinese (Simplified, PRC) Windows: the locale, code page 936, the
# system's dialogs and fonts of one. A server of the prefix still ending would
# refuse the persistent one the tests start: it is ended and waited for.
test-windows-arch: export LANG := zh_CN.UTF-8
test-windows-arch: export LC_ALL := zh_CN.UTF-8
test-windows-arch: windows
	tests/win32/check_exe.sh $(WIN)/mockshot.exe $(WIN_ARCH)
	[ -f $(WINEPREFIX)/system.reg ] || { $(WINE) wineboot -u >/dev/null 2>&1 </dev/null && tests/win32/prepare_prefix.sh; }
	$(WINESERVER) -k 2>/dev/null; $(WINESERVER) -w 2>/dev/null || true
	tests/win32/under_xvfb.sh $(MAKE) --no-print-directory wine-ctest

# Wine's first process of a prefix leaves helpers holding its output open, which
# would keep a test runner waiting: a persistent server, warmed up first, on the
# display the tests use.
wine-ctest:
	$(WINESERVER) -p
	$(WINE) cmd /c exit </dev/null >/dev/null 2>&1
	cd $(WIN) && ctest --output-on-failure -j2; status=$$?; $(WINESERVER) -k; exit $$status

clean:
	rm -rf $(BUILD) $(SOURCES) build-asan build-fuzz build-core build-windows build-windows-x64
