# Builds, plays and tests the game. `make play` and `make test` install what is missing first.
JOBS ?= $(shell nproc)
BUILD ?= build
# ON turns every warning of the game's own code into an error, as CI builds it.
WERROR ?= OFF
ASAN_BUILD ?= build-asan

.PHONY: deps build play test test-fast test-asan test-package fuzz package windows web \
	test-windows test-web test-platforms bench bench-web format clean

deps:
	@./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLOKKELO_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

play: build
	@./$(BUILD)/blokkelo

# Every test: the normal build (with the short soak), the same tests under AddressSanitizer and
# UBSan, the Debian package installed into a scratch root and played, and a short fuzzing run.
test: test-fast test-asan test-package fuzz

# The Debian package, in $(BUILD).
package: build
	cmake --build $(BUILD) --target package

test-package: build
	./scripts/test-package.sh $(BUILD)

# Every fuzz target for FUZZ_SECONDS each (make fuzz FUZZ_SECONDS=600 for a long run).
FUZZ_SECONDS ?= 30
fuzz: deps
	./scripts/fuzz.sh $(FUZZ_SECONDS)

test-fast: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DBLOKKELO_SANITIZE=ON -DBLOKKELO_BENCH=OFF \
		-DBLOKKELO_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The Windows build (build-windows/Blokkelo-windows.zip), cross-compiled with mingw-w64, and
# the web build (build-web/site/), with Emscripten; their libraries are built once from
# Debian's source packages and kept in build-deps/. Each script installs what it needs.
windows:
	./scripts/windows.sh build

web:
	./scripts/web.sh build

# The Windows unit tests and a scripted puzzle under Wine; the web page played in headless
# Chromium.
test-windows:
	./scripts/windows.sh test

test-web:
	./scripts/web.sh test

test-platforms: test-windows test-web

# Every benchmark runs, and the target fails afterwards when any of them was over its budget.
bench: build
	@status=0; \
	./$(BUILD)/frame_bench || status=1; \
	./$(BUILD)/redraw_bench || status=1; \
	./$(BUILD)/first_frame_bench || status=1; \
	./$(BUILD)/startup_bench || status=1; \
	exit $$status

# The web page's benchmark (the web build and headless Chromium, so not part of `make bench`):
# the idle menu's CPU against an empty page, and the splashes' pace.
bench-web:
	./scripts/web.sh bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.hpp')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz build-windows build-web
