# The two set-up commands: `make run` builds everything and starts WordPal,
# `make test` builds everything and runs the tests. Both install the Debian
# packages the build needs first, when any is missing.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_FUZZ ?= build-fuzz
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps deps-test deps-fuzz build run demo test test-sanitize fuzz fuzz-ci bench clean

all: build

# What building needs, what the tests drive, what fuzzing needs: each its own
# group of scripts/install-deps.sh, so that a build never waits on a test tool.
deps:
	@bash scripts/install-deps.sh build
deps-test:
	@bash scripts/install-deps.sh build test
deps-fuzz:
	@bash scripts/install-deps.sh build fuzz

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# A window when there is a display to open one on; otherwise (the program
# exits with status 4 when it cannot open a window) a scripted session on the
# headless host, whose screenshots land in build/demo.
run: build
	@status=0; $(BUILD)/wordpal || status=$$?; \
	if [ $$status -eq 4 ]; then \
	  echo "Running a scripted session on the headless host instead."; \
	  $(BUILD)/wordpal --headless --script scripts/demo.script --out $(BUILD)/demo && \
	  echo "Screenshots and logs of the session are in $(BUILD)/demo/"; \
	else exit $$status; fi

demo: build
	$(BUILD)/wordpal --headless --script scripts/demo.script --out $(BUILD)/demo
	@echo "Screenshots and logs of the session are in $(BUILD)/demo/"

test: build deps-test
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-sanitize: deps-test
	cmake -S . -B $(BUILD_ASAN) -DCMAKE_BUILD_TYPE=Debug -DWORDPAL_SANITIZE=ON -DWORDPAL_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  ctest --test-dir $(BUILD_ASAN) --output-on-failure -j $(JOBS)

fuzz: deps-fuzz
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DWORDPAL_FUZZ=ON -DWORDPAL_SANITIZE=ON -DWORDPAL_TESTS=OFF -DWORDPAL_BENCH=OFF -DWORDPAL_SDL=OFF
	cmake --build $(BUILD_FUZZ) -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS (30 in CI), with fuzz/NAME.dict as its
# dictionary when there is one. A target's own status decides, not tail's.
FUZZ_SECONDS ?= 30
fuzz-ci: fuzz
	@for t in $(BUILD_FUZZ)/fuzz_*; do \
	  [ -x "$$t" ] || continue; \
	  dict=fuzz/$$(basename "$$t").dict; \
	  [ -f "$$dict" ] && dict_arg="-dict=$$dict" || dict_arg=; \
	  echo "== $$t for $(FUZZ_SECONDS) s"; \
	  log=$(BUILD_FUZZ)/$$(basename "$$t").log; \
	  status=0; "$$t" $$dict_arg -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 >"$$log" 2>&1 || status=$$?; \
	  tail -n 12 "$$log"; \
	  [ $$status -eq 0 ] || { echo "$$t failed with status $$status (full log: $$log)"; exit 1; }; \
	done

bench: build
	$(BUILD)/wordpal_bench

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ)
