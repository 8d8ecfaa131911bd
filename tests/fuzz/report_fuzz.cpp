// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// The report under any sequence of result and failure lines the input
// chooses. After each, the text must still begin with what it held before
// and never pass the buffer; a result line must be taken exactly when it
// fits before the failure line's room, whole and with its line ending, and
// leave the text as it was when refused; a failure line must be cut short
// only where the buffer ends, and always end with a line ending.

#include "fuzz_input.hpp"
#include "output.hpp"
#include "report.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <string_view>

namespace {

using demo::Report;
using fuzz::require;

// Where result lines must end.
constexpr std::size_t result_end = Report::capacity - Report::failure_room;

// Long enough for a failure's description and cause to pass the buffer.
constexpr std::size_t longest_part = Report::capacity + Report::failure_room;

// What each step appends.
enum class Step : std::uint8_t { result, raw_result, failure, kinds };
constexpr auto kinds = static_cast<std::size_t>(Step::kinds);

// The powers of ten a value is chosen from, each ten times the one before
// as doubles multiply.
constexpr std::array<double, 126> powers_of_ten = [] {
    std::array<double, 126> powers{};
    double power = 1;
    for (double& each : powers) {
        each = power;
        power *= 10;
    }
    return powers;
}();

// A value whose printed length one byte chooses: plus or minus a power of
// ten up to 10^125, an infinity or a NaN.
double chosen_value(std::uint8_t choice) noexcept
{
    const std::size_t magnitude = choice >> 1U;
    double value = std::numeric_limits<double>::quiet_NaN();
    if (magnitude < powers_of_ten.size()) {
        value = powers_of_ten.at(magnitude);
    } else if (magnitude == powers_of_ten.size()) {
        value = std::numeric_limits<double>::infinity();
    }
    return (choice & 1U) != 0 ? -value : value;
}

// Any double at all, up to the largest, whose line is over 600 bytes long.
double raw_value(fuzz::Input& input) noexcept
{
    std::array<std::uint8_t, sizeof(double)> bytes{};
    std::ranges::copy(input.bytes(bytes.size()), bytes.begin());
    return std::bit_cast<double>(bytes);
}

// The text as it was before a step, to compare the text after it with.
class Before {
public:
    explicit Before(const Report& report) noexcept : size_(report.text().size())
    {
        std::ranges::copy(report.text(), held_.begin());
    }

    [[nodiscard]] std::string_view text() const noexcept { return {held_.data(), size_}; }

    // What the step appended, once the text is checked to have kept the
    // old one and to be within the buffer.
    [[nodiscard]] std::string_view appended(const Report& report) const noexcept
    {
        const std::string_view after = report.text();
        require(after.size() <= Report::capacity, "the text never passes the buffer");
        require(after.starts_with(text()), "a line is appended, and the text before it kept");
        return after.substr(size_);
    }

private:
    std::array<char, Report::capacity> held_{};
    std::size_t size_;
};

template <const char* format> void result(Report& report, demo::Complex value)
{
    const Before before(report);
    // The line as printf's %f writes it, which is what the report promises.
    std::array<char, longest_part> line{};
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-array-to-pointer-decay): one of the formats
    const int length = std::snprintf(line.data(), line.size(), format, value.re, value.im);
    require(length >= 0 && static_cast<std::size_t>(length) < line.size(),
            "the line fits the check's own buffer");
    const std::string_view expected(line.data(), static_cast<std::size_t>(length));
    const std::size_t size = before.text().size();
    const std::size_t room = size < result_end ? result_end - size : 0;
    const bool fits = expected.size() + demo::line_ending.size() <= room;
    bool taken = true;
    try {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-array-to-pointer-decay): the same format
        report.result<format>(value);
    } catch (const std::exception&) {
        taken = false;
    }
    require(taken == fits, "a result line is taken exactly when it fits before the failure room");
    const std::string_view appended = before.appended(report);
    if (!taken) {
        require(appended.empty(), "a refused result line leaves the text as it was");
        return;
    }
    require(appended.size() == expected.size() + demo::line_ending.size() &&
                appended.starts_with(expected) && appended.ends_with(demo::line_ending),
            "a result line is appended whole, with its line ending");
}

// A result line in one of the formats, as a choice picks it.
constexpr std::array results = {result<demo::add_format>, result<demo::sub_format>,
                                result<demo::mul_format>};

// A failure's description or cause: any bytes, of any length up to more
// than the buffer holds.
std::string_view part(fuzz::Input& input, std::array<char, longest_part>& storage) noexcept
{
    const std::span<const std::uint8_t> bytes = input.bytes(input.number() % storage.size());
    std::ranges::copy(bytes, storage.begin());
    return {storage.data(), bytes.size()};
}

void failure(Report& report, fuzz::Input& input)
{
    std::array<char, longest_part> what_storage{};
    std::array<char, longest_part> cause_storage{};
    const std::string_view what = part(input, what_storage);
    const std::string_view cause = part(input, cause_storage);
    const Before before(report);
    report.failure(what, cause);
    const std::string_view appended = before.appended(report);
    const std::size_t free = Report::capacity - before.text().size();
    if (free < demo::line_ending.size()) {
        // A buffer a failure line has filled has no room for another.
        require(appended.empty(), "a full buffer takes no more");
        return;
    }
    require(appended.ends_with(demo::line_ending), "a failure line always ends its line");
    // The line is "Error: <what>", with ": <cause>" when there is one, cut
    // short only where the buffer ends.
    constexpr std::string_view error = "Error: ";
    const std::string_view separator = cause.empty() ? "" : ": ";
    const std::size_t kept = appended.size() - demo::line_ending.size();
    const std::size_t whole = error.size() + what.size() + separator.size() + cause.size();
    require(kept == std::min(whole, free - demo::line_ending.size()),
            "a failure line is cut short only where the buffer ends");
    std::string_view rest = appended.substr(0, kept);
    for (const std::string_view piece : {error, what, separator, cause}) {
        const std::size_t shown = std::min(piece.size(), rest.size());
        require(rest.substr(0, shown) == piece.substr(0, shown),
                "a failure line says \"Error: \", what failed, and its cause");
        rest.remove_prefix(shown);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input({data, size});
    Report report;
    while (!input.empty()) {
        const std::uint8_t choice = input.byte();
        const auto append_result = results.at(choice / kinds % results.size());
        switch (static_cast<Step>(choice % kinds)) {
        case Step::result: {
            const double re = chosen_value(input.byte());
            append_result(report, {re, chosen_value(input.byte())});
            break;
        }
        case Step::raw_result: {
            const double re = raw_value(input);
            append_result(report, {re, raw_value(input)});
            break;
        }
        case Step::failure:
        case Step::kinds:
            failure(report, input);
            break;
        }
    }
    return 0;
}
