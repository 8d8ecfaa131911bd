// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#include "files.hpp"

#include "test_build.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

namespace test {

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::string> read_lines(const std::string& path)
{
    std::istringstream text(read_file(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string flat(const std::string& text)
{
    std::string result;
    for (const char c : text) {
        if (c != ' ' && c != '\n') {
            result += c;
        } else if (!result.empty() && result.back() != ' ') {
            result += ' ';
        }
    }
    if (!result.empty() && result.back() == ' ') {
        result.pop_back();
    }
    return result;
}

const std::string& expected_report()
{
    static const std::string text = read_file(test_build::expected_output);
    return text;
}

namespace {

// Whether `message` shows a line of the expected report inside a printed
// string: followed by its newline escaped, once as EXPECT_EQ prints a string
// and strace a write, or twice as EXPECT_EQ prints a string in a container.
bool shows_expected_report(std::string_view message)
{
    // std::any_of, not std::ranges::any_of, which libc++ 14 lacks.
    const std::vector<std::string> lines = read_lines(test_build::expected_output);
    return std::any_of(lines.begin(), lines.end(), [message](const std::string& line) {
        return !line.empty() && (message.find(line + "\\n") != std::string_view::npos ||
                                 message.find(line + "\\\\n") != std::string_view::npos);
    });
}

// After each failure that shows the expected report, says which file holds
// it, so that a change to the program's output names the one file to bring
// up to date.
class ExpectedReportNote final : public testing::EmptyTestEventListener {
public:
    void OnTestPartResult(const testing::TestPartResult& result) override
    {
        if (result.failed() && shows_expected_report(result.message())) {
            std::printf("  (The expected report above is %s. If the program's output changed on "
                        "purpose, write its new output there.)\n",
                        test_build::expected_output);
        }
    }
};

// Every test program that reads files gets the note; gtest owns it.
const bool note_added = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ExpectedReportNote);
    return true;
}();

} // namespace

std::string contents(std::FILE* stream)
{
    std::fflush(stream);
    std::rewind(stream);
    std::string text;
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) {
        text.push_back(static_cast<char>(c));
    }
    return text;
}

std::string as_written(const std::string& text)
{
#ifdef _WIN32
    std::string written;
    for (const char c : text) {
        written += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return written;
#else
    return text;
#endif
}

TempDir::TempDir()
{
    std::random_device entropy;
    std::mt19937_64 names(entropy());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate =
            std::filesystem::temp_directory_path() / ("complex-demo-" + std::to_string(names()));
        // Creating it is what claims it: a folder that exists is another's.
        if (std::filesystem::create_directory(candidate)) {
            path_ = std::move(candidate);
            return;
        }
    }
    throw std::runtime_error("no temporary folder could be made");
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace test
