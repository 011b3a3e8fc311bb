# Beamset: the two commands of README.md, plus a few conveniences.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all deps configure build run test bench contact-sheet install package clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/beamset --data $(BUILD)/data

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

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
	rm -rf $(BUILD)
