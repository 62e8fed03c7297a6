# The two commands a person needs: `make run` and `make test`. Everything else supports them.
PRESET ?= release
JOBS   ?= $(shell nproc)
DEPS   := $(shell grep -v '^\#' tools/deps.txt)
BUILD  := build/$(PRESET)
ARGS   ?=

.PHONY: deps build run test asan-test bench fuzz validate size faults format clean

deps:
	@missing=""; for p in $(DEPS); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -z "$$missing" ]; then exit 0; fi; \
	if [ "$$(id -u)" = 0 ]; then \
	  echo "make deps: installing$$missing"; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	else \
	  echo "make deps: missing packages; run as root:"; \
	  echo "  sudo apt-get install -y$$missing"; exit 1; \
	fi

build: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	$(BUILD)/app/tether $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

asan-test: deps
	$(MAKE) test PRESET=asan

bench: deps
	$(MAKE) build PRESET=release
	for b in $(BUILD)/bench/bench_*; do [ -x $$b ] && $$b; done

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_loader fuzz_prefs_input
	tools/fuzz-seeds.sh content build/fuzz/seeds
	mkdir -p build/fuzz/corpus build/fuzz/corpus-prefs-input
	build/fuzz/fuzz/fuzz_loader -max_total_time=$${FUZZ_SECONDS:-300} -max_len=65536 -rss_limit_mb=2048 \
	  build/fuzz/corpus build/fuzz/seeds fuzz/corpus
	build/fuzz/fuzz/fuzz_prefs_input -max_total_time=$${FUZZ_SECONDS:-300} -max_len=16384 -rss_limit_mb=2048 \
	  build/fuzz/corpus-prefs-input fuzz/corpus-prefs-input

validate: build
	$(BUILD)/app/tether --validate content

# The stripped size of what a phone build carries (program, its own libraries, content, fonts).
size: build
	tools/size.sh $(BUILD)/app/tether content

# Seeds each fault of tools/faults.table into a copy under build/faults and runs the suite
# against it (a rebuild per fault; a developer's tool, not part of CI). NAMES=... picks some;
# 4 jobs unless JOBS is given.
faults: deps
	JOBS=$(if $(filter command line,$(origin JOBS)),$(JOBS),4) tools/faults.sh $(NAMES)

format:
	find engine game app tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
