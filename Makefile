# Set-up, build and test in one step each: `make run` and `make test`.
# Both first install what is missing from Debian's packages (as root, or through sudo).

BUILD ?= build
PACKAGES := cmake ninja-build g++ make qt6-base-dev qt6-translations-l10n libfontconfig-dev libjpeg62-turbo-dev libgtest-dev libbenchmark-dev \
            fonts-noto-cjk xvfb xdotool xclip desktop-file-utils
FUZZ_PACKAGES := clang libclang-rt-14-dev
# The benchmarks' peer: the obvious ImageMagick script.
BENCH_PACKAGES := imagemagick
FUZZ_SECONDS ?= 60
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps build run test test-asan bench templates fuzz clean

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

run: build
	$(BUILD)/mockshot

# The whole suite, then the core and its tests once more without Qt, as another
# system builds them, so that nothing above the platform layer comes to need it.
test: build
	cd $(BUILD) && ctest --output-on-failure -j2
	[ -f build-core/build.ninja ] || cmake -S . -B build-core -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=TRUE
	cmake --build build-core
	cd build-core && ctest --output-on-failure -j2

# Redraws the page templates into pages/templates (committed; the build embeds them).
templates: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/tools/templates/draw_templates pages/templates

# The whole suite again under ASan and UBSan, in its own build folder.
test-asan: deps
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
	bench/hostile_pictures.sh $(BUILD)/mockshot $(BUILD)/bench/hostile_files

# Runs the picture fuzzer for FUZZ_SECONDS; findings (crashes, and inputs that take over a
# second) land in build-fuzz/ as crash-* and timeout-* files.
fuzz:
	$(MAKE) deps EXTRA_PACKAGES="$(FUZZ_PACKAGES)"
	[ -f build-fuzz/build.ninja ] || cmake -S . -B build-fuzz -G Ninja -DMOCKSHOT_FUZZ=ON \
	  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz
	mkdir -p build-fuzz/seeds build-fuzz/corpus
	build-fuzz/tests/fuzz/picture_fuzz_seeds build-fuzz/seeds
	cd build-fuzz && ./tests/fuzz/picture_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
	  -rss_limit_mb=2048 -timeout=1 -print_final_stats=1 corpus seeds

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-core
