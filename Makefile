# The commands of the README: `make run`, `make test` and `make package`. Each installs
# what is missing first (playing needs less than testing), then configures and builds.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
CMAKE_ARGS ?=

.PHONY: deps test-deps configure build run test test-asan package bench clean

# What building and playing need.
deps:
	@tools/install-deps.sh run

# What the tests and the package step need on top.
test-deps:
	@tools/install-deps.sh test

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTREL_WERROR=ON $(CMAKE_ARGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/game && ./quintrel

test: test-deps build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) test-asan

# The same tests once more under AddressSanitizer and UndefinedBehaviorSanitizer,
# built with clang, which also builds and runs the fuzz targets.
test-asan: test-deps
	@CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUINTREL_WERROR=ON \
		-DQUINTREL_SANITIZE=ON -DQUINTREL_FUZZ=ON > /dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE no-sanitize

# The Debian package, in the build folder: quintrel_<version>_<arch>.deb.
package: test-deps build
	cd $(BUILD) && cpack -G DEB

bench: build
	$(BUILD)/bench/bench_evaluate
	$(BUILD)/bench/bench_strategy
	QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy $(BUILD)/bench/bench_table $(BUILD)/game

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
