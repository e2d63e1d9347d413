# The two commands: `make demo` runs the demo, `make test` runs every test.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps demo test test-asan test-tsan test-clang bench fuzz release format clean

deps:
	@bash scripts/install-deps.sh

release: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DLH_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build/release -j $(JOBS)

demo: release
	bash examples/demo/run.sh build/release/app/luahost

# AddressSanitizer + UndefinedBehaviorSanitizer over every test, warnings as errors;
# then ThreadSanitizer over the tests labelled "threaded"; then the tree built and tested
# with clang, so that it stays warning-free with both compilers. The test trees build each
# layer as a shared library (LH_SHARED_LIBS): a static copy of the host in every test program
# made one tree over 20 GB.
test: test-asan test-tsan test-clang

test-asan: deps
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DLH_SANITIZE=address -DLH_WERROR=ON -DLH_SHARED_LIBS=ON $(CMAKE_FLAGS)
	cmake --build build/asan -j $(JOBS)
	ctest --test-dir build/asan --output-on-failure -j $(JOBS) --timeout 300

test-tsan: deps
	cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DLH_SANITIZE=thread -DLH_WERROR=ON -DLH_SHARED_LIBS=ON $(CMAKE_FLAGS)
	cmake --build build/tsan -j $(JOBS)
	TSAN_OPTIONS="suppressions=$(CURDIR)/tests/tsan.supp $(TSAN_OPTIONS)" \
	  ctest --test-dir build/tsan --output-on-failure -j $(JOBS) --timeout 300 -L threaded

test-clang: deps
	CC=clang CXX=clang++ cmake -S . -B build/clang -DCMAKE_BUILD_TYPE=Debug -DLH_WERROR=ON -DLH_SHARED_LIBS=ON $(CMAKE_FLAGS)
	cmake --build build/clang -j $(JOBS)
	ctest --test-dir build/clang --output-on-failure -j $(JOBS) --timeout 300

bench: deps
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DLH_BUILD_TESTS=OFF -DLH_BUILD_BENCH=ON $(CMAKE_FLAGS)
	cmake --build build/bench -j $(JOBS)
	bash bench/run_all.sh build/bench

# libFuzzer over every fuzz target for FUZZ_SECONDS each (clang build, layers as shared
# libraries like the test trees).
FUZZ_SECONDS ?= 60
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DLH_SANITIZE=address -DLH_FUZZ=ON -DLH_SHARED_LIBS=ON $(CMAKE_FLAGS)
	cmake --build build/fuzz -j $(JOBS) --target fuzzers
	bash tests/fuzz/run_all.sh build/fuzz $(FUZZ_SECONDS)

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
