# Beamset: the two commands of README.md, plus a few conveniences.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
WEB_BUILD ?= build-web
WEB_PORT ?= 8080

.PHONY: all deps configure build run test bench contact-sheet install package clean web serve-web

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/beamset --data $(BUILD)/data

test: build web
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The browser build: index.html, index.js, index.wasm, index.data (the game's
# data) and the title music in $(WEB_BUILD)/, made with Debian's emscripten
# from the desktop build's data; plus verify-web.js for the tests.
web: build
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
		-DBEAMSET_DATA_DIR=$(abspath $(BUILD))/data >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

# The page on http://127.0.0.1:$(WEB_PORT)/ for a person to open; Ctrl+C stops.
serve-web: web
	@echo "Beamset in the browser: http://127.0.0.1:$(WEB_PORT)/"
	@cd $(WEB_BUILD) && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

bench: build
	./$(BUILD)/beamset_bench

# Every picture of Wad.dat and every level of the packs as PNGs, for review.
contact-sheet: build
	./$(BUILD)/beamset-tools contact-sheet $(BUILD)/data $(BUILD)/contact-sheet --reference $(BUILD)/content/reference

# The game, its tools, data, desktop entry, icons and AppStream entry under PREFIX.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the same files under /usr, into $(BUILD)/package/.
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(WEB_BUILD)
