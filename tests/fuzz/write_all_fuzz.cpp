// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// The write loop under a write the input scripts: each write takes some
// bytes, all but some, all, or none, is interrupted, or fails. Whatever the
// script, each write is offered exactly what is still to be written (so what
// arrives is a prefix of the text), nothing is written after a failure or a
// write that took nothing, and the loop returns 0 only when every byte
// arrived, otherwise the cause of the failure that ended it.

#include "fuzz_input.hpp"
#include "output.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using fuzz::require;

// Longer than any report, so that long runs of short writes are tried too.
constexpr std::size_t longest_text = 4096;

// The causes a scripted failure gives.
constexpr std::array causes{EIO, EPIPE, ENOSPC, EFBIG, EAGAIN, EBADF};

// What one scripted write does. An input that has run out writes the rest
// at once, so that every script ends.
enum class Step : std::uint8_t { all, some, all_but, interrupted, nothing, failure, kinds };
constexpr auto kinds = static_cast<std::size_t>(Step::kinds);

// The script's state, and the one write it makes when the loop asks.
class ScriptedWrite {
public:
    ScriptedWrite(fuzz::Input& script, std::string_view text) noexcept
        : script_(script), text_(text)
    {
    }

    [[nodiscard]] demo::Attempt operator()(std::string_view rest) noexcept
    {
        require(!ended_, "nothing is written after a failure or a write that took nothing");
        require(!rest.empty(), "no write is made once everything is written");
        require(rest.data() == text_.substr(arrived_).data() &&
                    rest.size() == text_.size() - arrived_,
                "each write is offered exactly what is still to be written");
        const std::uint8_t choice = script_.byte();
        const std::size_t amount = choice / kinds;
        switch (static_cast<Step>(choice % kinds)) {
        case Step::all:
            return took(rest.size());
        case Step::some:
            return took(std::min(amount + 1, rest.size()));
        case Step::all_but:
            return took(rest.size() > amount ? rest.size() - amount : 1);
        case Step::interrupted:
            return {.written = 0, .error = EINTR};
        case Step::nothing:
            return end(ENOSPC, {.written = 0, .error = 0});
        case Step::failure:
        case Step::kinds:
            break;
        }
        const int cause = causes.at(amount % causes.size());
        return end(cause, {.written = 0, .error = cause});
    }

    [[nodiscard]] std::size_t arrived() const noexcept { return arrived_; }
    [[nodiscard]] bool ended() const noexcept { return ended_; }
    [[nodiscard]] int cause() const noexcept { return cause_; }

private:
    demo::Attempt took(std::size_t bytes) noexcept
    {
        arrived_ += bytes;
        return {.written = bytes, .error = 0};
    }

    demo::Attempt end(int cause, demo::Attempt attempt) noexcept
    {
        ended_ = true;
        cause_ = cause;
        return attempt;
    }

    fuzz::Input& script_;
    std::string_view text_;
    std::size_t arrived_ = 0;
    bool ended_ = false;
    int cause_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input({data, size});
    static constexpr std::array<char, longest_text> storage{};
    const std::string_view text(storage.data(), input.number() % (storage.size() + 1));
    ScriptedWrite write(input, text);
    // The loop takes its writer by value, so it gets one that refers to the
    // script.
    const int result =
        demo::write_all(text, [&write](std::string_view rest) { return write(rest); });
    if (write.ended()) {
        require(result == write.cause(), "a delivery that failed returns the failure's cause");
    } else {
        require(result == 0 && write.arrived() == text.size(),
                "a delivery that met no failure writes every byte and returns 0");
    }
    return 0;
}
