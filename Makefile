# The two set-up commands: `make run` builds everything and starts WordPal,
# `make test` builds everything and runs the tests. Both install the Debian
# packages the build needs first, when any is missing.
# CMakePresets.json names the same builds for IDEs (plain, sanitize, fuzz,
# release, package, web): a change to a build's options here goes there too.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_FUZZ ?= build-fuzz
BUILD_RELEASE ?= build-release
BUILD_PACKAGE ?= build-package
BUILD_WEB  ?= build-web
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps deps-test deps-fuzz deps-package deps-web deps-style build web serve run demo test check test-slow test-sanitize fuzz fuzz-ci bench tidy format-check shellcheck install package clean

all: build

# What building needs, what the tests drive, what fuzzing needs: each its own
# group of scripts/install-deps.sh, so that a build never waits on a test tool.
deps:
	@bash scripts/install-deps.sh build
deps-test:
	@bash scripts/install-deps.sh build test webtest
deps-fuzz:
	@bash scripts/install-deps.sh build fuzz
deps-package:
	@bash scripts/install-deps.sh build package
deps-web:
	@bash scripts/install-deps.sh build web
deps-style:
	@bash scripts/install-deps.sh build style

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

# The page: the native build first (its picture disk goes into the page),
# then the program with Emscripten, then the site in $(BUILD)/web.
web: build deps-web
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(BUILD_WEB) -DCMAKE_BUILD_TYPE=Release \
	  -DWORDPAL_NATIVE_BUILD=$(abspath $(BUILD))
	NODE_PATH=/usr/share/nodejs cmake --build $(BUILD_WEB) -j $(JOBS)
	bash web/build-site.sh $(BUILD_WEB) $(BUILD) $(BUILD)/web

serve: web
	@echo "WordPal in the browser: http://127.0.0.1:8000/"
	cd $(BUILD)/web && python3 -m http.server --bind 127.0.0.1 8000

demo: build
	$(BUILD)/wordpal --headless --script scripts/demo.script --out $(BUILD)/demo
	@echo "Screenshots and logs of the session are in $(BUILD)/demo/"

# Two tiers of tests. The slow tier is what runs in real time: the desktop's
# sessions in a window under Xvfb, its sound recordings and the page in a
# browser (labels desktop-slow and slow); the fast tier is everything else.
# `make test` runs both, `make check` the fast tier alone.
FAST_TIER = -LE slow

test: build deps-test
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

check: build deps-test
	@echo "make check: the fast tier only (ctest $(FAST_TIER)); the real-time window, sound and browser tests are left out: make test runs them too"
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) $(FAST_TIER)

# The slow tier alone: CI runs it here, in the plain build, after the fast
# tier has run under the sanitizers (`make test-sanitize`), so no test runs
# twice. Its tests wait on windows, sound servers and a browser rather than
# the processor; those that must have the machine to themselves, or load it
# on purpose, say so (RUN_SERIAL).
test-slow: build deps-test
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L slow

# The fast tier under AddressSanitizer and UndefinedBehaviorSanitizer: the
# real-time tests measure timing, which the sanitizers' slowness distorts,
# and the plain build's `make test` runs them.
test-sanitize: deps-test
	cmake -S . -B $(BUILD_ASAN) -DCMAKE_BUILD_TYPE=Debug -DWORDPAL_SANITIZE=ON -DWORDPAL_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	@echo "make test-sanitize: the fast tier only (ctest $(FAST_TIER))"
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  ctest --test-dir $(BUILD_ASAN) --output-on-failure -j $(JOBS) $(FAST_TIER)

fuzz: deps-fuzz
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DWORDPAL_FUZZ=ON -DWORDPAL_SANITIZE=ON -DWORDPAL_TESTS=OFF -DWORDPAL_BENCH=OFF -DWORDPAL_SDL=OFF
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_all

# Each fuzz target for FUZZ_SECONDS, as many at once as there are cores
# (scripts/fuzz-ci.sh says how each is run). CI gives each 10 seconds, which
# finds what a change breaks at once; a longer local run, five minutes each,
# is `make fuzz-ci FUZZ_SECONDS=300` (its corpus is kept in $(BUILD_FUZZ)/corpus
# and grows run by run).
FUZZ_SECONDS ?= 30
fuzz-ci: fuzz
	bash scripts/fuzz-ci.sh $(BUILD_FUZZ) $(FUZZ_SECONDS) $(JOBS)

bench: build
	$(BUILD)/wordpal_bench

# The naming rule of .clang-tidy over every file the build compiles (about a
# minute on 4 cores; CI runs it on the plain build after the tests). The build's compile_commands.json says
# how each file is compiled. A name against the rule fails it.
tidy: build deps-style
	run-clang-tidy -p $(BUILD) -quiet -j $(JOBS) '$(CURDIR)/(src|tools|tests|bench|fuzz)/'

# The layout .clang-format gives, checked over every C and C++ file the
# repository holds (CI runs it); `clang-format -i FILE` mends a file.
format-check: deps-style
	git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format --dry-run -Werror

# shellcheck over every shell script of the project (CI runs it); -x follows
# the files a script sources.
SHELL_SCRIPTS = .ci/run $(sort $(shell find scripts tests web tools -name '*.sh' -not -path '*/node_modules/*'))
shellcheck: deps-style
	shellcheck -x $(SHELL_SCRIPTS)

# `make install` builds a Release tree of its own and installs it under
# PREFIX (and DESTDIR); it installs no Debian packages, so `sudo make install`
# after `make` does nothing but build that tree and install.
install:
	cmake -S . -B $(BUILD_RELEASE) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
	  -DWORDPAL_TESTS=OFF -DWORDPAL_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(BUILD_RELEASE) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_RELEASE)

# `make package`: the Debian package, in $(BUILD_PACKAGE)/package/, built with
# Debian's hardening flags (no -g: the package ships stripped binaries) and
# without the program's built-in copy of the pictures, which it installs.
DEB_FLAGS_ENV = DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CFLAGS_MAINT_STRIP=-g DEB_CXXFLAGS_MAINT_STRIP=-g
package: deps-package
	cmake -S . -B $(BUILD_PACKAGE) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DWORDPAL_TESTS=OFF -DWORDPAL_BENCH=OFF -DWORDPAL_EMBED_PICTURES=OFF -DWORDPAL_DEBIAN_CHANGELOG=ON \
	  -DCMAKE_C_FLAGS="$$($(DEB_FLAGS_ENV) dpkg-buildflags --get CFLAGS) $$($(DEB_FLAGS_ENV) dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS_ENV) dpkg-buildflags --get CXXFLAGS) $$($(DEB_FLAGS_ENV) dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS_ENV) dpkg-buildflags --get LDFLAGS)" $(CMAKE_ARGS)
	cmake --build $(BUILD_PACKAGE) -j $(JOBS)
	rm -f $(BUILD_PACKAGE)/package/*.deb
	cd $(BUILD_PACKAGE) && cpack -G DEB
	@ls $(BUILD_PACKAGE)/package/*.deb

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ) $(BUILD_RELEASE) $(BUILD_PACKAGE) $(BUILD_WEB)
