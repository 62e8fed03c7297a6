# The two commands a person needs: `make run` and `make test`. Everything else supports them.
PRESET ?= release
JOBS   ?= $(shell nproc)
DEPS   := $(shell grep -v '^\#' tools/deps.txt)
BUILD  := build/$(PRESET)
ARGS   ?=

.PHONY: deps build run test asan-test bench fuzz validate size format clean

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
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_loader fuzz_prefs_input fuzz_sound \
	  fuzz_animation fuzz_font
	tools/fuzz-seeds.sh content build/fuzz/seeds
	mkdir -p build/fuzz/corpus build/fuzz/corpus-prefs-input build/fuzz/corpus-sound \
	  build/fuzz/corpus-animation build/fuzz/corpus-font
	build/fuzz/fuzz/fuzz_loader -max_total_time=$${FUZZ_SECONDS:-300} -max_len=65536 -rss_limit_mb=2048 \
	  build/fuzz/corpus build/fuzz/seeds fuzz/corpus
	build/fuzz/fuzz/fuzz_prefs_input -max_total_time=$${FUZZ_SECONDS:-300} -max_len=16384 -rss_limit_mb=2048 \
	  build/fuzz/corpus-prefs-input fuzz/corpus-prefs-input
	build/fuzz/fuzz/fuzz_sound -max_total_time=$${FUZZ_SECONDS:-300} -max_len=65536 -rss_limit_mb=2048 \
	  build/fuzz/corpus-sound content/sounds fuzz/corpus-sound
	build/fuzz/fuzz/fuzz_animation -max_total_time=$${FUZZ_SECONDS:-300} -max_len=65536 -rss_limit_mb=2048 \
	  build/fuzz/corpus-animation content/animations content/templates
	build/fuzz/fuzz/fuzz_font -max_total_time=$${FUZZ_SECONDS:-300} -max_len=65536 -rss_limit_mb=2048 \
	  build/fuzz/corpus-font content/fonts

validate: build
	$(BUILD)/app/tether --validate content

# The stripped size of what a phone build carries (program, its own libraries, content, fonts).
size: build
	tools/size.sh $(BUILD)/app/tether content

format:
	find engine game app tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
