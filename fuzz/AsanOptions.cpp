// Every fuzzer's sanitizer settings, chosen so that a long run's memory stays flat and a real
// leak or cache stands out:
// - Freed memory is held back for a while to catch its use; the default holds back 256 MB.
// - Each allocation keeps the two innermost frames of its stack. The sanitizer stores every
//   distinct stack it sees for good, and the frames past the allocating function's caller are
//   read through code built without frame pointers (yaml-cpp and the C++ library come from
//   the system), so nearly every allocation made a new "distinct" stack: over a million in a
//   minute, growing by hundreds of MB in twenty. A finding's own stack is complete; to see
//   full allocation and free stacks, run its input again with
//   ASAN_OPTIONS=malloc_context_size=30:fast_unwind_on_malloc=0.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=32:malloc_context_size=2";
}
