// Every fuzzer's sanitizer settings. Freed memory is held back for a while to catch its use;
// the default holds back 256 MB, which shows in a long run as memory that only grows, so
// the hold is smaller here and a real leak or cache stands out.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=32";
}
