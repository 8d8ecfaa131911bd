// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// Allocation failure injection and tracing for end-to-end tests, preloaded
// into the program under test with LD_PRELOAD. It stands in front of every C
// allocation function, so it sees what the C and C++ runtimes allocate as
// well as the program's own operator new (which calls malloc), and it wraps
// the program's main, so it can tell the runtime's start-up and exit work
// from what the program itself does.
//
//   ALLOC_FAIL_AFTER=N   the first N allocations succeed
//   ALLOC_FAIL_MODE=M    "persistent": every later one fails;
//                        "once": only the next one fails
//   ALLOC_LOG=PATH       one line is appended for every allocation, e.g.
//                        "allocation 0 of 72704 bytes: failed"; one when
//                        the shim is loaded, which says whether the
//                        process's calls to malloc reach it: "shim loaded:
//                        malloc reaches it"; and "main reached" and "main
//                        returned" around the program's main
//
// Without ALLOC_FAIL_AFTER nothing fails. The real work is left to glibc's
// own entry points, which the shim cannot recurse into. glibc only.

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/uio.h>
#include <unistd.h>

// glibc's own allocator entry points, which its public ones call, and its
// start of a program.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* old, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
// The entry from _start into the program, which the shim wraps.
int __libc_start_main(int (*main)(int, char**, char**), int argc, char** argv, void (*init)(),
                      void (*fini)(), void (*rtld_fini)(), void* stack_end);
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

namespace {

// Allocations counted so far. The program under test is single-threaded;
// the state is atomic all the same, so the shim stays right if it is not.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
std::atomic<unsigned long> allocations{0};
// Set while the shim tries a call to malloc on itself: that one is not
// counted, logged or made to fail, only noticed.
std::atomic<bool> probing{false};
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

// Appends one line of `length` bytes to the log with plain system calls:
// nothing here may allocate.
void log_line(const char* line, int length)
{
    const char* path = std::getenv("ALLOC_LOG"); // NOLINT(concurrency-mt-unsafe)
    if (path == nullptr || length <= 0) {
        return;
    }
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    // A log that cannot be written loses a line; the test reading it then
    // finds that line missing. It is written by writev, so that a trace of
    // the program's write calls shows none of the shim's own.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): writev only reads it
    const iovec part{const_cast<char*>(line), static_cast<std::size_t>(length)};
    [[maybe_unused]] const ssize_t written = ::writev(fd, &part, 1);
    ::close(fd);
}

void log_text(std::string_view line)
{
    log_line(line.data(), static_cast<int>(line.size()));
}

void log_allocation(unsigned long index, std::size_t size, bool failed)
{
    std::array<char, 96> line{};
    const int length = std::snprintf(line.data(), line.size(), "allocation %lu of %zu bytes: %s\n",
                                     index, size, failed ? "failed" : "made");
    log_line(line.data(), length);
}

// Counts one allocation, logs it and says whether it is to fail.
bool should_fail(std::size_t size)
{
    if (probing.exchange(false)) {
        return false;
    }
    const unsigned long index = allocations.fetch_add(1);
    const char* after_text = std::getenv("ALLOC_FAIL_AFTER"); // NOLINT(concurrency-mt-unsafe)
    bool fail = false;
    if (after_text != nullptr) {
        const unsigned long after = std::strtoul(after_text, nullptr, 10);
        const char* mode = std::getenv("ALLOC_FAIL_MODE"); // NOLINT(concurrency-mt-unsafe)
        const bool once = mode != nullptr && std::strcmp(mode, "once") == 0;
        fail = once ? index == after : index >= after;
    }
    log_allocation(index, size, fail);
    return fail;
}

void* refuse()
{
    errno = ENOMEM;
    return nullptr;
}

} // namespace

// The shim is an allocator: it hands out raw memory by definition.
// NOLINTBEGIN(cppcoreguidelines-no-malloc)
extern "C" {

void* malloc(std::size_t size)
{
    return should_fail(size) ? refuse() : __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    return should_fail(count * size) ? refuse() : __libc_calloc(count, size);
}

void* realloc(void* old, std::size_t size)
{
    // realloc(p, 0) frees; only a request for memory can fail.
    return size != 0 && should_fail(size) ? refuse() : __libc_realloc(old, size);
}

void* reallocarray(void* old, std::size_t count, std::size_t size)
{
    std::size_t total = 0;
    if (__builtin_mul_overflow(count, size, &total)) {
        return refuse();
    }
    return realloc(old, total);
}

void* memalign(std::size_t alignment, std::size_t size)
{
    return should_fail(size) ? refuse() : __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size)
{
    if (alignment == 0 || alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) {
        return EINVAL;
    }
    void* memory = memalign(alignment, size);
    if (memory == nullptr) {
        return ENOMEM;
    }
    *result = memory;
    return 0;
}

void* valloc(std::size_t size)
{
    return should_fail(size) ? refuse() : __libc_valloc(size);
}

void* pvalloc(std::size_t size)
{
    return should_fail(size) ? refuse() : __libc_pvalloc(size);
}

} // extern "C"
// NOLINTEND(cppcoreguidelines-no-malloc)

// When the shim is loaded: whether a call to malloc, resolved as the
// program's own calls are, reaches the shim. The call goes through a
// volatile pointer, so that the compiler cannot drop it with its free.
namespace {

[[gnu::constructor]] void report_loaded()
{
    probing = true;
    void* (*volatile allocate)(std::size_t) = &malloc;
    std::free(allocate(1)); // NOLINT(cppcoreguidelines-no-malloc)
    const bool reached = !probing.exchange(false);
    log_text(reached ? "shim loaded: malloc reaches it\n"
                     : "shim loaded: malloc does not reach it\n");
}

} // namespace

// The program's main, wrapped so that the log shows which allocations come
// from the runtime's start-up, which from main, and which from the exit
// that follows, and that main was run at all.
namespace {

using Main = int (*)(int, char**, char**);
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): set once, at start-up
Main program_main = nullptr;

int traced_main(int argc, char** argv, char** envp)
{
    log_text("main reached\n");
    const int status = program_main(argc, argv, envp);
    log_text("main returned\n");
    return status;
}

} // namespace

// glibc's entry from _start into the program, which calls main.
extern "C" int __libc_start_main(Main main, int argc, char** argv, void (*init)(), void (*fini)(),
                                 void (*rtld_fini)(), void* stack_end)
{
    using StartMain = int (*)(Main, int, char**, void (*)(), void (*)(), void (*)(), void*);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym returns void*
    const auto real = reinterpret_cast<StartMain>(::dlsym(RTLD_NEXT, "__libc_start_main"));
    program_main = main;
    return real(traced_main, argc, argv, init, fini, rtld_fini, stack_end);
}
