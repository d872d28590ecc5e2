# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The commands of the README: `make run`, `make test` and `make package`. Each installs
# what is missing first (playing needs less than testing), then configures and builds.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
PLAY ?= $(CURDIR)/play
CMAKE_ARGS ?=

.PHONY: deps test-deps configure build run test test-asan package bench clean

# What building and playing need.
deps:
	@tools/install-deps.sh run

# What the tests and the package step need on top.
test-deps:
	@tools/install-deps.sh test

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTREL_WERROR=ON $(CMAKE_ARGS)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The game is played from an installed copy of its program folder outside the build
# folders, where it keeps the settings and players, so that `make clean` leaves them.
# When it has no players yet, those of an earlier `make run` come over once: with their
# settings and statistics from the program folder's former place play/lib/quintrel/ (which
# is left as it was), or else the players left in the build folder.
PLAY_DIR = $(PLAY)/lib/games/quintrel
OLD_PLAY_DIR = $(PLAY)/lib/quintrel
run: build
	@cmake --install $(BUILD) --prefix "$(PLAY)" > /dev/null
	@if ! ls "$(PLAY_DIR)"/*.qnt > /dev/null 2>&1; then \
		if ls "$(OLD_PLAY_DIR)"/*.qnt > /dev/null 2>&1; then \
			find "$(OLD_PLAY_DIR)" -maxdepth 1 -type f ! -name '*.lck' -exec cp -n {} "$(PLAY_DIR)"/ \; ; \
		else cp -n $(BUILD)/game/*.qnt "$(PLAY_DIR)"/ 2> /dev/null || true; fi; fi
	cd "$(PLAY_DIR)" && ./quintrel

test: test-deps build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) test-asan

# The same tests once more under AddressSanitizer and UndefinedBehaviorSanitizer,
# built with clang, which also builds and runs the fuzz targets. It builds only what the
# tests need: no benchmarks, and no asset generators where the normal build has made
# the assets, which it copies.
ASSETS_FROM = $(if $(wildcard $(BUILD)/game/Quintimg.dll),$(abspath $(BUILD)))
test-asan: test-deps
	@CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUINTREL_WERROR=ON \
		-DQUINTREL_SANITIZE=ON -DQUINTREL_FUZZ=ON -DQUINTREL_BENCH=OFF -DQUINTREL_ASSETS_FROM=$(ASSETS_FROM)
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE no-sanitize

# The Debian package, in the build folder: quintrel_<version>_<arch>.deb.
package: test-deps build
	cd $(BUILD) && cpack -G DEB

# The start-up figure needs a virtual X display, which comes with the test tools.
bench: test-deps build
	$(BUILD)/bench/bench_evaluate
	$(BUILD)/bench/bench_strategy
	$(BUILD)/bench/bench_chart
	bench/analyze_hands.sh $(BUILD)
	$(BUILD)/bench/bench_stats $(BUILD)
	$(BUILD)/bench/bench_history $(BUILD)
	$(BUILD)/bench/bench_review $(BUILD)
	$(BUILD)/bench/bench_prefs
	QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy $(BUILD)/bench/bench_table $(BUILD)/game
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/bench_cards $(BUILD)/game
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/bench_practice $(BUILD)/game
	QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 $(BUILD)/bench/bench_cards $(BUILD)/game
	$(BUILD)/bench/bench_media
	bench/startup.sh $(BUILD)
	bench/idle.sh $(BUILD)
	bench/stakes_start.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
