// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#include "report.hpp"

#include "complex.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <new>

namespace demo {

void write_results(std::FILE* out)
{
    constexpr Complex first{2.0, 3.0};
    constexpr Complex second{5.0, 7.0};

    // Each line is complete before the next result is computed.
    const Complex sum = add(first, second);
    std::fprintf(out, "Add: C: %f %f\n", sum.re, sum.im);

    const Complex difference = sub(first, second);
    std::fprintf(out, "Sub: C: %f %f\n", difference.re, difference.im);

    const Complex product = mul(first, second);
    std::fprintf(out, "Mul: C: %f %f\n", product.re, product.im);
}

namespace {

// fputs copies the text into the stream without allocating, and an
// unbuffered stream (what stdio falls back to without memory) still works.
void report_failure(std::FILE* out, const char* description) noexcept
{
    std::fputs("Error: ", out);
    std::fputs(description, out);
    std::fputc('\n', out);
}

} // namespace

int run_reported(std::FILE* out, ReportBody body) noexcept
{
    try {
        body(out);
        return status_ok;
    } catch (const std::bad_alloc&) {
        report_failure(out, "Out of memory");
    } catch (const std::exception& failure) {
        report_failure(out, failure.what());
    } catch (...) {
        report_failure(out, "unknown failure");
    }
    return status_failed;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): both are named at the call
int close_output(std::FILE* out, std::FILE* err) noexcept
{
    // An earlier failed flush leaves the error flag set; the close flushes
    // what is still buffered and reports its own failure.
    const bool earlier_failure = std::ferror(out) != 0;
    const bool close_failed = std::fclose(out) != 0;
    if (!earlier_failure && !close_failed) {
        return status_ok;
    }
    // errno describes the failure only when the close itself failed.
    const int cause = close_failed ? errno : 0;
    // The line is put together first, so that it leaves the unbuffered
    // standard error in one write and cannot be torn by another writer.
    std::array<char, 256> line{};
    std::snprintf(line.data(), line.size(), "Error: write error%s%s\n", cause != 0 ? ": " : "",
                  cause != 0 ? std::strerror(cause) : ""); // NOLINT(concurrency-mt-unsafe)
    std::fputs(line.data(), err);
    return status_failed;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): both are named at the call
int run(std::FILE* out, std::FILE* err, ReportBody body) noexcept
{
    const int run_status = run_reported(out, body);
    // The output is closed and checked either way: a failure report must
    // arrive as surely as the results.
    const int output_status = close_output(out, err);
    return run_status == status_ok ? output_status : run_status;
}

} // namespace demo
