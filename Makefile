# The two commands of the README: `make run` and `make test`. Both install what is
# missing first, then configure and build.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
CMAKE_ARGS ?=

.PHONY: deps configure build run test test-asan bench clean

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTREL_WERROR=ON $(CMAKE_ARGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/game && ./quintrel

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
	$(BUILD)/bench/bench_stats $(BUILD)
	QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy $(BUILD)/bench/bench_table $(BUILD)/game

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
