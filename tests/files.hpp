// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// Files for tests, on every platform.

namespace test {

// The whole content of a file, byte for byte.
[[nodiscard]] std::string read_file(const std::string& path);

// The lines of a file, each without its newline.
[[nodiscard]] std::vector<std::string> read_lines(const std::string& path);

// `text` with each run of spaces and newlines as one space, and none at
// either end: pages wrap and fill their lines anywhere.
[[nodiscard]] std::string flat(const std::string& text);

// The report a complete run writes, as committed in tests/expected_output.txt,
// the one copy of it the tests compare with. A failure that shows it is
// followed by a note naming that file.
[[nodiscard]] const std::string& expected_report();

// Everything written to a stream so far, read back from its start.
[[nodiscard]] std::string contents(std::FILE* stream);

// `text` as a text stream writes it to a file: with the platform's own line
// ending for each newline.
[[nodiscard]] std::string as_written(const std::string& text);

// A fresh temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    TempDir(TempDir&&) = delete;
    TempDir& operator=(TempDir&&) = delete;
    ~TempDir();
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace test
