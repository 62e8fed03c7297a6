# The two commands a person needs: `make run` and `make test`. Everything else supports them.
PRESET ?= release
JOBS   ?= $(shell nproc)
DEPS   := $(shell grep -v '^\#' tools/deps.txt)
WEB_DEPS := $(shell grep -v '^\#' tools/web-deps.txt)
# The browser build: its libraries (built once per version), its build tree and the page.
WEB_LIBS ?= build/web-libs
WEB_OUT  := build/web
HOST ?= 127.0.0.1
PORT ?= 8080
export NODE_PATH ?= /usr/share/nodejs
BUILD  := build/$(PRESET)
ARGS   ?=

.PHONY: deps web-deps build run test asan-test web serve web-test bench fuzz validate size faults format clean

# install-packages LIST: installs the Debian packages of LIST that are missing (as root), or
# prints the apt-get line that would.
define install-packages
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -z "$$missing" ]; then exit 0; fi; \
	if [ "$$(id -u)" = 0 ]; then \
	  echo "make: installing$$missing"; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	else \
	  echo "make deps: missing packages; run as root:"; \
	  echo "  sudo apt-get install -y$$missing"; exit 1; \
	fi
endef

deps:
	$(call install-packages,$(DEPS))

web-deps:
	$(call install-packages,$(WEB_DEPS))

build: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	$(BUILD)/app/tether $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

asan-test: deps
	$(MAKE) test PRESET=asan

# The game for the browser (wasm32, emscripten) as a page in build/web/.
web: deps web-deps
	JOBS=$(JOBS) tools/web-libs.sh $(WEB_LIBS)
	emcmake cmake -S web -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DTETHER_WEB_PREFIX=$(abspath $(WEB_LIBS))/prefix -DTETHER_WEB_OUT=$(abspath $(WEB_OUT)) >/dev/null
	cmake --build build/web-build -j $(JOBS)

# Serves the page; HOST=0.0.0.0 lets a phone on the same network open it.
serve: web
	node tools/web-serve.mjs $(WEB_OUT) --host $(HOST) --port $(PORT)

# The page played in headless chromium (start screen, touch, autoplay, stored progress).
web-test: web
	node --experimental-websocket --test tests/web/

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

# Seeds each fault of tools/faults.table into a copy under build/faults and runs the suite
# against it (a rebuild per fault; a developer's tool, not part of CI). NAMES=... picks some;
# 4 jobs unless JOBS is given.
faults: deps
	JOBS=$(if $(filter command line,$(origin JOBS)),$(JOBS),4) tools/faults.sh $(NAMES)

format:
	find engine game app tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
