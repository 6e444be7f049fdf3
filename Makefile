# make run  — install dependencies, build, start the program
# make test — install dependencies, build, run every test (also under sanitizers)
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps build run test test-fast test-sanitize fuzz bench clean

all: build

deps:
	bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

run: build
	@if [ -x $(BUILD)/bin/corvanta ]; then $(BUILD)/bin/corvanta; \
	else echo "The window is not built yet; the command-line charter is $(BUILD)/bin/corvanta-chart:"; \
	$(BUILD)/bin/corvanta-chart --help; fi

test-fast: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# The core tests again with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DCORVANTA_GUI=OFF -DCORVANTA_BENCH=OFF -DCORVANTA_SANITIZE=ON
	cmake --build $(BUILD)-asan -j$(JOBS) --target corvanta_core_tests
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(BUILD)-asan --output-on-failure -j$(JOBS)

# A short, bounded libFuzzer run over every registered parser and the layout.
fuzz: deps
	CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANTA_GUI=OFF -DCORVANTA_BENCH=OFF -DCORVANTA_TESTS=OFF -DCORVANTA_FUZZ=ON
	cmake --build $(BUILD)-fuzz -j$(JOBS)
	bash fuzz/run.sh $(BUILD)-fuzz/bin

# The full suite runs last so its summary closes the output.
test: test-sanitize fuzz test-fast

bench: build
	$(BUILD)/bin/bench_parse
	$(BUILD)/bin/bench_browser

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz
