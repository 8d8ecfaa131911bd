// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#include "process.hpp"

#include "test_build.hpp"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

// Starts a program in a child process with a chosen kind of standard output, gathers what it
// writes under a deadline, and reports how it ended. run prepares arguments, environment and
// descriptors before the fork; then exec_child wires them up in the child while the parent drains
// the pipes and reaps it. run_program and run_traced_writes build on run, putting an emulator or
// strace in front of the program under test. The remaining functions make or read the text such
// runs depend on: expected write calls, environment settings for a preloaded shim, and that shim's
// log.
extern char** environ; // NOLINT(readability-redundant-declaration): POSIX leaves it undeclared

namespace test {

namespace {

// Reads errno, so it must be called straight after the failing call, before anything else can
// change it.
[[noreturn]] void fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// A descriptor closed when it goes out of scope.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept
    {
        // The source is emptied before reset runs, so even a self-move keeps the descriptor: with
        // 5 held, fd_ becomes -1, reset closes nothing and stores 5 again.
        reset(std::exchange(other.fd_, -1));
        return *this;
    }
    ~Fd() { reset(); }

    [[nodiscard]] int get() const noexcept { return fd_; }
    void reset(int fd = -1) noexcept
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

struct Pipe {
    Fd read;
    Fd write;
};

Pipe make_pipe()
{
    std::array<int, 2> fds{};
    // Close-on-exec keeps both ends out of the executed program, which sees only the copies that
    // dup2 puts on descriptors 1 and 2.
    if (::pipe2(fds.data(), O_CLOEXEC) != 0) {
        fail("pipe2");
    }
    return {Fd(fds[0]), Fd(fds[1])};
}

// The runner's environment with the launch's variables put over it.
std::vector<std::string> child_environment(const std::vector<std::string>& overrides)
{
    std::vector<std::string> env;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): environ is a C array
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view item(*entry);
        // The name keeps its equals sign so that only whole names match: an override LANGUAGE=en
        // does not displace an inherited LANG=C, since it does not start with "LANG=".
        const auto name = item.substr(0, item.find('=') + 1);
        bool replaced = false;
        for (const auto& over : overrides) {
            replaced = replaced || std::string_view(over).starts_with(name);
        }
        if (!replaced) {
            env.emplace_back(item);
        }
    }
    env.insert(env.end(), overrides.begin(), overrides.end());
    return env;
}

// The pointers lead into the strings themselves, so the vector must outlive the result and stay
// unchanged while it is used. The closing null is how execve finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> result;
    result.reserve(strings.size() + 1);
    for (auto& s : strings) {
        result.push_back(s.data());
    }
    result.push_back(nullptr);
    return result;
}

// Reads both pipes until they close or the deadline passes.
bool drain(int out_fd, int err_fd, std::string& out, std::string& err,
           std::chrono::steady_clock::time_point deadline)
{
    // Polling both streams together keeps the child from blocking on one full pipe while the
    // parent waits on the other. A stdout kind without a reader passes -1 here, which counts as
    // already closed.
    std::array<pollfd, 2> fds{{{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}}};
    std::array<std::string*, 2> sinks{&out, &err};
    std::array<char, 65536> buffer{};
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The cast drops fractions, so with 0.7 ms left the count is 0 and the time is up. Text
        // read until then stays in out and err.
        if (left.count() <= 0) {
            return false;
        }
        const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) {
            fail("poll");
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            pollfd& stream = fds.at(i);
            // Any event leads to a read, not just POLLIN: a hang-up may come alone, and the read
            // then returns 0 and ends the stream.
            if (stream.fd < 0 || stream.revents == 0) {
                continue;
            }
            const ssize_t got = ::read(stream.fd, buffer.data(), buffer.size());
            if (got > 0) {
                // A read error other than EINTR ends the stream like an end of file. On Linux a
                // terminal's master reports EIO once its other side is closed, so that is its
                // normal end.
                sinks.at(i)->append(buffer.data(), static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                stream.fd = -1; // closed: poll ignores negative descriptors
            }
        }
    }
    return true;
}

} // namespace

namespace {

// What becomes the child's descriptor 1: none when it is to be closed. A
// pipe's read end is left in `reader`; a file's name in `path`.
Fd stdout_target(Stdout kind, Fd& reader, std::string& path)
{
    switch (kind) {
    case Stdout::pipe: {
        Pipe pipe = make_pipe();
        reader = std::move(pipe.read);
        return std::move(pipe.write);
    }
    case Stdout::terminal: {
        // The parent reads from the master and the child writes to the terminal opened below.
        // O_NOCTTY keeps either from becoming the runner's controlling terminal.
        Fd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
        if (master.get() < 0 || ::grantpt(master.get()) != 0 || ::unlockpt(master.get()) != 0) {
            fail("posix_openpt");
        }
        std::array<char, 128> name{};
        if (::ptsname_r(master.get(), name.data(), name.size()) != 0) {
            fail("ptsname_r");
        }
        Fd terminal(::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC));
        termios mode{};
        if (terminal.get() < 0 || ::tcgetattr(terminal.get(), &mode) != 0) {
            fail("open terminal");
        }
        ::cfmakeraw(&mode); // bytes as written: no "\r\n" for "\n"
        // Set before the fork, so the raw mode already holds for the child's first byte.
        if (::tcsetattr(terminal.get(), TCSANOW, &mode) != 0) {
            fail("tcsetattr");
        }
        reader = std::move(master);
        return terminal;
    }
    case Stdout::broken_pipe:
        return std::move(make_pipe().write); // the read end closes here
    case Stdout::file: {
        std::string name = (std::filesystem::temp_directory_path() / "complex-demo-out.XXXXXX");
        // mkostemp replaces the X's in place, so name holds the real file name only after this
        // call. The reader stays empty; run reads the file by its path once the child has ended.
        Fd file(::mkostemp(name.data(), O_CLOEXEC));
        if (file.get() < 0) {
            fail("mkostemp");
        }
        path = name;
        return file;
    }
    case Stdout::dev_full: {
        // Opening /dev/full succeeds, but each write to it fails with ENOSPC.
        Fd full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
        if (full.get() < 0) {
            fail("open /dev/full");
        }
        return full;
    }
    case Stdout::closed:
    case Stdout::accepts_nothing: // opened in the child
        break;
    }
    // An empty Fd gives -1, which tells exec_child to close descriptor 1 unless it opens its own
    // target first.
    return {};
}

// In the child, between fork and execve: only async-signal-safe calls.
[[noreturn]] void exec_child(const std::string& program, const Launch& launch, int out_fd,
                             int err_fd, char* const* argv, char* const* envp)
{
    if (launch.close_stdin) {
        ::close(STDIN_FILENO);
    }
    if (launch.out == Stdout::accepts_nothing) {
        // The memory it stands for is gone once the exec replaces it.
        out_fd = ::open("/proc/self/mem", O_WRONLY | O_CLOEXEC);
    }
    // dup2 does not copy the close-on-exec flag, so descriptor 1 survives the exec while out_fd
    // itself is closed by it.
    if (out_fd >= 0) {
        ::dup2(out_fd, STDOUT_FILENO);
    } else {
        ::close(STDOUT_FILENO);
    }
    ::dup2(err_fd, STDERR_FILENO);
    ::signal(SIGPIPE, launch.ignore_sigpipe ? SIG_IGN : SIG_DFL); // NOLINT(cert-err33-c)
    ::execve(program.c_str(), argv, envp);
    ::_exit(127);
}

// Waits for the child to end, killing it once the deadline has passed.
int wait_for(pid_t pid, std::chrono::steady_clock::time_point deadline, bool& timed_out)
{
    // timed_out arrives true when drain has already run out of time. The loop below still runs
    // after a kill, so that the child is reaped.
    if (timed_out) {
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 while the child runs, which lets the loop check the deadline. A child
        // that closes its outputs but keeps running is caught this way.
        const pid_t waited = ::waitpid(pid, &status, WNOHANG);
        if (waited == pid) {
            return status;
        }
        if (waited < 0 && errno != EINTR) {
            fail("waitpid");
        }
        if (!timed_out && std::chrono::steady_clock::now() >= deadline) {
            timed_out = true;
            ::kill(pid, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

Outcome run(const std::string& program, const Launch& launch)
{
    std::vector<std::string> argv_strings{program};
    argv_strings.insert(argv_strings.end(), launch.args.begin(), launch.args.end());
    std::vector<std::string> env_strings = child_environment(launch.env);
    // All allocation is done before the fork, because the child may not safely allocate between
    // fork and execve.
    const std::vector<char*> argv = pointers(argv_strings);
    const std::vector<char*> envp = pointers(env_strings);

    Pipe err = make_pipe();
    Fd out_reader;
    std::string out_path;
    Fd out_target = stdout_target(launch.out, out_reader, out_path);

    const pid_t pid = ::fork();
    if (pid < 0) {
        fail("fork");
    }
    if (pid == 0) {
        exec_child(program, launch, out_target.get(), err.write.get(), argv.data(), envp.data());
    }
    // The parent must drop its copies of the write ends: while they are open the pipes never reach
    // end of file, and drain would wait until the deadline.
    out_target.reset();
    err.write.reset();

    Outcome outcome;
    // One deadline covers both draining and waiting, so wait_for gets only the time drain has
    // left.
    const auto deadline = std::chrono::steady_clock::now() + launch.timeout;
    outcome.timed_out =
        !drain(out_reader.get(), err.read.get(), outcome.out, outcome.err, deadline);
    const int status = wait_for(pid, deadline, outcome.timed_out);
    // A failed execve also ends up here, as exit status 127.
    if (WIFEXITED(status)) {
        outcome.exit_status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    if (!out_path.empty()) {
        outcome.out = read_file(out_path);
        ::unlink(out_path.c_str());
    }
    return outcome;
}

// Gives the first reason that applies, or nullopt when strace can be used. The caller has to ask,
// since run_traced_writes does not check.
std::optional<std::string> strace_unusable()
{
    if (!std::filesystem::exists(strace)) {
        return "strace is not installed";
    }
    if (test_build::sanitized) {
        return "LeakSanitizer cannot work under strace";
    }
    if (test_build::coverage) {
        return "coverage data is written out through descriptor 1 once stdout is closed";
    }
    if (!test_build::emulator.empty()) {
        return "strace would trace the emulator's system calls, not the program's";
    }
    return std::nullopt;
}

std::string write_call(int fd, const std::string& text, const std::string& result)
{
    std::string quoted;
    for (const char c : text) {
        quoted += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    // The size is that of the text before escaping: "hi" and a newline count as 3, though the
    // quoted form has 4 characters.
    return "write(" + std::to_string(fd) + ", \"" + quoted + "\", " + std::to_string(text.size()) +
           ") = " + result;
}

Outcome run_program(const Launch& launch)
{
    if (test_build::emulator.empty()) {
        return run(test_build::program, launch);
    }
    Launch emulated = launch;
    emulated.args.clear();
    // The emulator's first element is the executable to run, so its own arguments start at index
    // 1. They come before the program's path, and the program's arguments follow it.
    for (std::size_t i = 1; i < test_build::emulator.size(); ++i) {
        emulated.args.emplace_back(test_build::emulator.at(i));
    }
    emulated.args.emplace_back(test_build::program);
    emulated.args.insert(emulated.args.end(), launch.args.begin(), launch.args.end());
    return run(test_build::emulator.front(), emulated);
}

TracedWrites run_traced_writes(std::vector<std::string> options, Launch launch)
{
    const TempDir dir;
    const std::string trace = (dir.path() / "trace").string();
    // These go in front of the caller's options, and all of them before the program's path, where
    // strace takes them as its own. With -o the trace goes to a file, leaving stderr to the
    // program; strings are cut at 256 bytes.
    options.insert(options.begin(), {"-qq", "-s", "256", "-e", "trace=write", "-o", trace});
    // -E sets the program's environment, not strace's own.
    for (const auto& setting : launch.env) {
        options.insert(options.end(), {"-E", setting});
    }
    options.emplace_back(test_build::program);
    options.insert(options.end(), launch.args.begin(), launch.args.end());
    launch.args = std::move(options);
    // Already passed on through -E, the settings would otherwise reach strace as well.
    launch.env.clear();
    TracedWrites result{.outcome = run(strace, launch)};
    // run returns only after strace has been reaped, so the trace is finished when it is read.
    result.writes = read_lines(trace);
    return result;
}

std::vector<std::string> with_shim(std::vector<std::string> settings, const std::string& log)
{
    settings.insert(settings.end(), test_build::preload_alloc_fail_shim.begin(),
                    test_build::preload_alloc_fail_shim.end());
    settings.push_back("ALLOC_LOG=" + log);
    return settings;
}

ShimLog read_shim_log(const std::string& log)
{
    ShimLog result;
    if (!std::filesystem::exists(log)) {
        return result;
    }
    // Order matters, as the main lines switch what follows. For allocation, main reached,
    // allocation, main returned, allocation, the result lists three allocations, and only the
    // second is in in_main.
    for (auto& line : read_lines(log)) {
        if (line == "shim loaded: malloc reaches it") {
            result.in_front = true;
        } else if (line == "main reached") {
            result.main_reached = true;
        } else if (line == "main returned") {
            result.main_returned = true;
        } else if (line.starts_with("allocation ")) {
            // The copy into in_main must come before the move below, which gives the line's text
            // away.
            if (result.main_reached && !result.main_returned) {
                result.in_main.push_back(line);
            }
            result.allocations.push_back(std::move(line));
        }
    }
    return result;
}

std::ostream& operator<<(std::ostream& os, const Outcome& outcome)
{
    os << "{exit ";
    // Tests whether a status is present, not its value, so a successful exit prints 0 and a child
    // ended by a signal prints none.
    if (outcome.exit_status) {
        os << *outcome.exit_status;
    } else {
        os << "none";
    }
    os << ", signal " << outcome.signal << (outcome.timed_out ? ", timed out" : "") << ", stdout \""
       << outcome.out << "\", stderr \"" << outcome.err << "\"}";
    return os;
}

} // namespace test
