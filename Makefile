# The two commands of the README: `make run` and `make test`. Both install what is
# missing first, then configure and build.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
PLAY ?= $(CURDIR)/play
CMAKE_ARGS ?=

.PHONY: deps configure build run test test-asan bench clean

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTREL_WERROR=ON $(CMAKE_ARGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The game is played from an installed copy of its program folder outside the build
# folders, where it keeps the settings and players, so that `make clean` leaves them.
# Players an earlier `make run` left in the build folder come over once.
run: build
	@cmake --install $(BUILD) --prefix "$(PLAY)" > /dev/null
	@if ! ls "$(PLAY)"/lib/quintrel/*.qnt > /dev/null 2>&1; then \
		cp -n $(BUILD)/game/*.qnt "$(PLAY)"/lib/quintrel/ 2> /dev/null || true; fi
	cd "$(PLAY)"/lib/quintrel && ./quintrel

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) test-asan

# The same tests once more under AddressSanitizer and UndefinedBehaviorSanitizer,
# built with clang, which also builds and runs the fuzz targets.
test-asan: deps
	@CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUINTREL_WERROR=ON \
		-DQUINTREL_SANITIZE=ON -DQUINTREL_FUZZ=ON > /dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE no-sanitize

bench: build
	$(BUILD)/bench/bench_evaluate
	QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy $(BUILD)/bench/bench_table $(BUILD)/game

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
