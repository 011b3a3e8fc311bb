# Beamset: the commands of README.md, plus a few conveniences.
#   make run     the game: installs what it needs, builds the game, its tools and data, opens it
#   make test    the everyday gate: the test suite and the browser build with its tests
#   make check   make test, then the sanitized suite and a short fuzzing pass (what CI runs)
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_WORK ?= /tmp/beamset-fuzz
FUZZ_TARGETS ?=
ASAN_BUILD ?= build-asan
# Extra arguments for CTest, as in make test CTEST_ARGS='-LE slow'.
CTEST_ARGS ?=
# Tests at once: twice the cores, as the window, browser and audio tests
# spend much of their time waiting on a real clock or another process.
TEST_JOBS ?= $(shell echo $$(( $$(nproc) * 2 )))
# The seconds of each fuzzer in make check's pass.
CHECK_FUZZ_SECONDS ?= 10

.PHONY: all deps deps-tests deps-web deps-fuzz configure configure-tests build build-tests run \
	test test-one check bench bench-web-jumps contact-sheet install package clean web serve-web fuzz fuzz-check \
	fuzz-keep asan test-asan

all: build

# Each purpose installs only the Debian packages it lacks (scripts/install-deps.sh).
deps:
	@scripts/install-deps.sh game
deps-tests:
	@scripts/install-deps.sh tests window web
deps-web:
	@scripts/install-deps.sh web
deps-fuzz:
	@scripts/install-deps.sh fuzz

# The game's configure leaves the tests as they are in an existing build
# directory (off in a new one), so make run after make test rebuilds nothing.
configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

configure-tests: deps-tests
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBEAMSET_TESTS=ON >/dev/null

# The game, its tools and the data: nothing a player does not run.
build: configure
	@cmake --build $(BUILD) -j $(JOBS) --target beamset beamset-tools data

# Everything: the game, the tools, the data, the icons, the tests and the benchmarks.
build-tests: configure-tests
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/beamset --data $(BUILD)/data

test: build-tests web
	cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS) $(CTEST_ARGS)

# One test, or every test whose name matches: make test-one TEST=Heap.
test-one: build-tests
	cd $(BUILD) && ctest --output-on-failure -R '$(TEST)'

check: test
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory fuzz-check

# The same suite again with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer in their own build: the end-to-end tests run this
# build's game and tools, so they are checked too. Any finding fails the test
# that met it. The game's own heap (base/Heap) is one malloc'd block: ASan sees
# its edges only, and sees inside it only where base/Heap.cpp poisons the free
# chunks for it.
ASAN_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
asan test-asan: export ASAN_OPTIONS = detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1
asan test-asan: export UBSAN_OPTIONS = print_stacktrace=1:halt_on_error=1
asan test-asan: export LSAN_OPTIONS = suppressions=$(abspath scripts/lsan.supp):print_suppressions=0

asan: deps-tests
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBEAMSET_TESTS=ON -DCMAKE_CXX_FLAGS="$(ASAN_FLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$(ASAN_FLAGS)" >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

# The page's own tests are left to the plain run (the browser is not under the
# sanitizers) and so is the real-window test, whose clicks wait on the real
# clock and would only grow slower and less certain here.
test-asan: asan
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -E '^(Web\.Audio|WebPageTest\.|Scales/WindowTest\.|WindowKeysTest\.|RecordTest\.AWindowSession)'


# The browser build: index.html, index.js, index.wasm, index.data (the game's
# data) and the title music in $(WEB_BUILD)/, made with Debian's emscripten
# from the desktop build's data; plus verify-web.js for the tests.
web: deps-web build
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
		-DBEAMSET_DATA_DIR=$(abspath $(BUILD))/data >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

# The page on http://127.0.0.1:$(WEB_PORT)/ for a person to open; Ctrl+C stops.
serve-web: web
	@echo "Beamset in the browser: http://127.0.0.1:$(WEB_PORT)/"
	@cd $(WEB_BUILD) && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# The benchmarks, then one summary table; the jumps in WebAssembly run first so
# that their medians stand in the table beside the desktop's.
bench: build-tests
	@$(MAKE) --no-print-directory bench-web-jumps
	BEAMSET_WEB_JUMPS=$(WEB_JUMPS) ./$(BUILD)/beamset_bench

# The jump benchmark compiled to WebAssembly (bench/web/RunJumpMain.cpp, the
# target run-jump-bench in $(WEB_BUILD)) and run by node on $(BUILD)'s data,
# when emscripten and node are there; skipped with a line otherwise. Its
# medians go to $(WEB_JUMPS) for the summary table.
WEB_JUMPS = $(BUILD)/run-jump-web.txt
bench-web-jumps:
	@rm -f $(WEB_JUMPS)
	@if command -v emcmake >/dev/null 2>&1 && command -v node >/dev/null 2>&1; then \
		NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
			-DBEAMSET_DATA_DIR=$(abspath $(BUILD))/data >/dev/null && \
		NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS) --target run-jump-bench >/dev/null && \
		node $(WEB_BUILD)/run-jump-bench.js --data $(BUILD)/data --reference $(BUILD)/content/reference \
			--report $(WEB_JUMPS); \
	else \
		echo "Jumps in WebAssembly: skipped, no emscripten or node (make deps-web installs them)"; \
	fi

# Every picture of Wad.dat and every level of the packs as PNGs, for review.
contact-sheet: build
	./$(BUILD)/beamset-tools contact-sheet $(BUILD)/data $(BUILD)/contact-sheet --reference $(BUILD)/content/reference

# The game, its tools, data, desktop entry, icons and AppStream entry under PREFIX.
install: configure
	@cmake --build $(BUILD) -j $(JOBS)
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the same files under /usr, into $(BUILD)/package/.
package: configure
	@cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && cpack -G DEB

# Every reader of outside data under libFuzzer (clang-14, AddressSanitizer and
# UndefinedBehaviorSanitizer), FUZZ_SECONDS each, one after the other, seeded
# from the game's data; ends with a table. What it finds stays in FUZZ_WORK.
fuzz: deps-fuzz build
	@CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBEAMSET_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@scripts/run-fuzz.sh $(FUZZ_BUILD) $(BUILD) $(FUZZ_SECONDS) $(FUZZ_WORK) $(FUZZ_TARGETS)

# A short pass of every fuzzer (CHECK_FUZZ_SECONDS each) from the seeds and the
# corpora, in a fresh work directory: any finding fails it.
fuzz-check: deps-fuzz build
	@CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBEAMSET_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@rm -rf $(FUZZ_BUILD)/check-work
	@scripts/run-fuzz.sh $(FUZZ_BUILD) $(BUILD) $(CHECK_FUZZ_SECONDS) $(FUZZ_BUILD)/check-work

# Keeps a found input as a regression input of the tests:
# make fuzz-keep TARGET=map INPUT=/tmp/beamset-fuzz/findings/map/crash-... NAME=short-directory
fuzz-keep:
	@test -n "$(TARGET)" -a -f "$(INPUT)" -a -n "$(NAME)" || { echo "make fuzz-keep TARGET=name INPUT=file NAME=what-it-shows"; exit 2; }
	@mkdir -p tests/fixtures/fuzz/$(TARGET) && cp "$(INPUT)" tests/fixtures/fuzz/$(TARGET)/$(NAME)

clean:
	rm -rf $(BUILD) $(WEB_BUILD) $(FUZZ_BUILD) $(ASAN_BUILD)
