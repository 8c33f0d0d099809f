# A thin wrapper over CMake and Ninja: the commands the README names.

BUILD := build
ASAN_BUILD := build-asan
JOBS := $(shell nproc)
CMAKE_FLAGS ?=
# Our own builds and CI treat warnings as errors; a plain CMake build does not.
PROJECT_FLAGS := -DPIZZERIA_WERROR=ON

# With a display the game opens a window; without one it plays the first level by itself
# and saves its last frame.
ifeq ($(strip $(DISPLAY)$(WAYLAND_DISPLAY)),)
PLAY_ARGS ?= --headless --scene GameOriginal --complete-goals --screenshot out/last-frame.png
else
PLAY_ARGS ?=
endif

# Tests draw through SDL's offscreen driver and play no sound.
TEST_ENV := SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Mesa allocates for the life of the process under the offscreen driver; only its libraries
# are suppressed, so every leak of ours still fails the run.
SANITIZER_ENV := $(TEST_ENV) \
	ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:check_initialization_order=1:verify_asan_link_order=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tools/asan/lsan.supp:print_suppressions=0
# The GL driver is unloaded before the leak check runs, which leaves its allocations in an
# unnamed module that no suppression can match; preloaded, it stays mapped and nameable.
MESA_DRIVER := $(wildcard /usr/lib/*/libEGL_mesa.so.0 /usr/lib/*/dri/swrast_dri.so)
SANITIZER_TEST_ENV := $(SANITIZER_ENV) LD_PRELOAD="$(subst $() ,:,$(strip $(MESA_DRIVER)))"

# Fuzzing: each tests/fuzz/fuzz_<name>.cpp is a target with its corpus in tests/fuzz/corpus/fuzz_<name>/.
FUZZ_TARGETS := $(basename $(notdir $(wildcard tests/fuzz/fuzz_*.cpp)))
FUZZ_SECONDS ?= 5

# The sanitizer build, with assertions on. With clang it also carries libFuzzer's coverage
# hooks, so the sanitized unit tests and the fuzz targets come from one compile of the game, and
# it is lightly optimised: the tests run in half the time and the fuzz targets as fast as fully
# optimised ones. Without clang it is an unoptimised GCC build of the unit tests alone (GCC's
# flow warnings misfire inside the standard library when sanitizers and optimisation meet, and
# warnings are errors), and the fuzz targets are skipped.
CLANG := $(shell command -v clang++ 2>/dev/null)
ifneq ($(CLANG),)
ASAN_COMPILERS := -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPIZZERIA_FUZZ=ON \
	"-DCMAKE_C_FLAGS_DEBUG=-O1 -g" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g"
else
ASAN_COMPILERS := -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++
endif
FUZZ_BUILD := $(ASAN_BUILD)

.PHONY: build play test test-unit test-asan test-e2e test-fuzz bench format clean

# Re-run when the package list changes.
$(BUILD)/.bootstrapped: scripts/bootstrap
	scripts/bootstrap
	@mkdir -p $(BUILD)
	@touch $@

# Configured again when this file changes, so that its project flags reach old build folders.
$(BUILD)/build.ninja: Makefile | $(BUILD)/.bootstrapped
	cmake -S . -B $(BUILD) -G Ninja $(PROJECT_FLAGS) $(CMAKE_FLAGS)

build: $(BUILD)/.bootstrapped $(BUILD)/build.ninja
	ninja -C $(BUILD) -j$(JOBS)

play: build
	@mkdir -p out
	$(BUILD)/pizzeria $(PLAY_ARGS)

# Every suite runs even when an earlier one fails; the last line says what failed.
test:
	@$(MAKE) --no-print-directory build || { echo "make test: FAILED: build"; exit 1; }
	@failed=""; \
	$(MAKE) --no-print-directory test-unit || failed="$$failed unit"; \
	$(MAKE) --no-print-directory test-asan || failed="$$failed sanitizers"; \
	$(MAKE) --no-print-directory test-e2e || failed="$$failed end-to-end"; \
	$(MAKE) --no-print-directory test-fuzz || failed="$$failed fuzz"; \
	if [ -n "$$failed" ]; then \
		echo "make test: FAILED:$$failed"; exit 1; \
	else \
		echo "make test: all tests passed (unit, sanitizers, end-to-end, fuzz)"; \
	fi

test-unit: build
	$(TEST_ENV) ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

$(ASAN_BUILD)/build.ninja: Makefile | $(BUILD)/.bootstrapped
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DPIZZERIA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
		$(ASAN_COMPILERS) $(PROJECT_FLAGS) $(CMAKE_FLAGS) >/dev/null

# Only the test program is built: nothing else runs under the sanitizers.
test-asan: $(ASAN_BUILD)/build.ninja
	$(SANITIZER_ENV) ninja -C $(ASAN_BUILD) -j$(JOBS) pizzeria_tests
	$(SANITIZER_TEST_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS)

# The end-to-end script finds the program to play in the environment variable PIZZERIA.
test-e2e:
	@if [ -x tests/e2e/run ]; then \
		$(MAKE) --no-print-directory build && \
		$(TEST_ENV) PIZZERIA=$(abspath $(BUILD))/pizzeria tests/e2e/run; \
	fi

# Each fuzz target runs FUZZ_SECONDS from its committed corpus; what it learns stays in the
# build folder. Skipped without clang.
ifneq ($(CLANG),)
test-fuzz: $(ASAN_BUILD)/build.ninja
	ninja -C $(FUZZ_BUILD) -j$(JOBS) $(FUZZ_TARGETS)
	tests/fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS) $(JOBS) $(FUZZ_TARGETS)
else
test-fuzz:
	@echo "test-fuzz: no clang, the fuzz targets are skipped"
endif

bench: build
	@for exe in $(BUILD)/bunnymark $(BUILD)/bench_*; do \
		if [ -f "$$exe" ] && [ -x "$$exe" ]; then \
			echo "== $$exe"; "$$exe" || exit 1; \
		fi; \
	done

format:
	find src app tests bench tools \( -name '*.cpp' -o -name '*.h' \) -print0 | \
		xargs -0 -r clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) out
