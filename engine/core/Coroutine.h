// The C++20 coroutine support types routines use. A standard library that still ships them
// only as <experimental/coroutine> (the browser build's) gets the same names under std.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
