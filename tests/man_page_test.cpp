// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// The man page's promises about the program, held to the program: each exit
// status it lists is one that real runs end with, each diagnostic arrives
// with its exact text on the stream the page names, and the example's output
// is what a run prints.

#include "files.hpp"
#include "process.hpp"
#include "report.hpp"
#include "test_build.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using test::expected_report;

// The text a line of the page shows: a request's arguments, unquoted, with
// a space between them, except for the requests that alternate two fonts
// (.BR, .BI and the like), which run them together; any other line as
// written. \- is the minus it prints.
std::string shown(const std::string& line)
{
    std::string text;
    if (line.starts_with('.')) {
        const auto space = line.find(' ');
        const auto name = line.substr(1, space == std::string::npos ? space : space - 1);
        const bool alternating = name.size() == 2 && name != "SH" && name != "TH";
        bool quoted = false;
        bool between = false;
        for (auto i = space == std::string::npos ? line.size() : space + 1; i < line.size(); ++i) {
            if (line[i] == '"') {
                quoted = !quoted;
            } else if (line[i] == ' ' && !quoted) {
                between = true;
            } else {
                if (between && !alternating && !text.empty()) {
                    text += ' ';
                }
                between = false;
                text += line[i];
            }
        }
    } else {
        text = line;
    }
    std::string minus_shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\\-") == 0) {
            ++i;
        }
        minus_shown += text[i];
    }
    return minus_shown;
}

// A tagged paragraph (.TP): its tag and its body, as shown. For a tag set
// with .BI, `tag` is its bold part and `placeholder` the italic word after it.
struct Entry {
    std::string tag;
    std::string placeholder;
    std::string body;
};

// The page's source, by section.
class ManPage {
public:
    explicit ManPage(const std::string& path)
    {
        std::string section;
        for (const auto& line : test::read_lines(path)) {
            if (line.starts_with(".SH ")) {
                section = shown(line);
            } else if (!section.empty() && !line.starts_with(".\\\"")) {
                sections_[section].push_back(line);
            }
        }
    }

    [[nodiscard]] const std::vector<std::string>& section(const std::string& name) const
    {
        static const std::vector<std::string> none;
        const auto found = sections_.find(name);
        if (found == sections_.end()) {
            ADD_FAILURE() << "no section " << name << " in the man page";
            return none;
        }
        return found->second;
    }

    // The tagged paragraphs of a section.
    [[nodiscard]] std::vector<Entry> entries(const std::string& name) const
    {
        std::vector<Entry> result;
        const auto& lines = section(name);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == ".TP" && i + 1 < lines.size()) {
                Entry entry;
                const std::string& tag = lines[++i];
                if (tag.starts_with(".BI ")) {
                    // .BI "bold part" italic
                    const auto close = tag.rfind('"');
                    entry.tag = tag.substr(tag.find('"') + 1, close - tag.find('"') - 1);
                    entry.placeholder = shown(".I " + tag.substr(close + 1));
                } else {
                    entry.tag = shown(tag);
                }
                while (i + 1 < lines.size() && lines[i + 1] != ".TP" && lines[i + 1] != ".PP") {
                    if (!entry.body.empty()) {
                        entry.body += ' ';
                    }
                    entry.body += shown(lines[++i]);
                }
                result.push_back(entry);
            }
        }
        return result;
    }

    // The entry of a section with this tag.
    [[nodiscard]] Entry entry(const std::string& name, const std::string& tag) const
    {
        for (const auto& entry : entries(name)) {
            if (entry.tag == tag) {
                return entry;
            }
        }
        ADD_FAILURE() << "no entry \"" << tag << "\" in " << name;
        return {};
    }

    // The exit statuses it lists.
    [[nodiscard]] std::set<int> exit_statuses() const
    {
        std::set<int> statuses;
        for (const auto& entry : entries("EXIT STATUS")) {
            statuses.insert(std::stoi(entry.tag));
        }
        return statuses;
    }

private:
    std::map<std::string, std::vector<std::string>> sections_;
};

const ManPage& page()
{
    static const ManPage man_page(test_build::man_page);
    return man_page;
}

enum class Stream { out, err, unnamed };

// The stream a diagnostic's entry says it is written to.
Stream written_to(const Entry& entry)
{
    if (entry.body.starts_with("Written to standard output")) {
        return Stream::out;
    }
    if (entry.body.starts_with("Written to standard error")) {
        return Stream::err;
    }
    ADD_FAILURE() << "\"" << entry.tag << "\" names no stream: " << entry.body;
    return Stream::unnamed;
}

// Runs whose ends the page describes, for what each shows.
struct Run {
    const char* name;
    test::Launch launch;
};

const std::vector<Run>& runs()
{
    static const std::vector<Run> all = {
        {"plain run", {}},
        {"standard output on /dev/full", {.out = test::Stdout::dev_full}},
        {"standard output closed", {.out = test::Stdout::closed}},
        {"reader gone, SIGPIPE ignored",
         {.out = test::Stdout::broken_pipe, .ignore_sigpipe = true}},
    };
    return all;
}

// Every status the page lists is one that runs end with, and they end with
// no other; status 0 comes exactly when the three lines were delivered.
TEST(ManPage, ExitStatusesAreThoseOfRealRuns)
{
    const std::set<int> documented = page().exit_statuses();
    std::set<int> seen;
    for (const auto& [name, launch] : runs()) {
        SCOPED_TRACE(name);
        const test::Outcome run = test::run_program(launch);
        ASSERT_TRUE(run.exit_status.has_value()) << run;
        EXPECT_TRUE(documented.contains(*run.exit_status))
            << "status " << *run.exit_status << " is not in EXIT STATUS";
        EXPECT_EQ(*run.exit_status == 0, run.out == expected_report())
            << run << "\nthe expected report is " << test_build::expected_output;
        seen.insert(*run.exit_status);
    }
    EXPECT_EQ(seen, documented);
}

// The write error line: its exact text with the system's own description of
// each cause the page names, on the stream it names, and status 1.
TEST(ManPage, WriteErrorIsAsDescribed)
{
    const Entry entry = page().entry("DIAGNOSTICS", "Error: write error: ");
    EXPECT_EQ(entry.placeholder, "cause");
    EXPECT_NE(entry.body.find("The cause is the system's description of the error."),
              std::string::npos)
        << entry.body;
    const Stream stream = written_to(entry);
    struct Cause {
        const char* named_as;
        test::Launch launch;
        int error;
    };
    const std::vector<Cause> causes = {
        {"a full disk", {.out = test::Stdout::dev_full}, ENOSPC},
        {"a closed descriptor", {.out = test::Stdout::closed}, EBADF},
        {"a pipe whose reader has gone while SIGPIPE is ignored",
         {.out = test::Stdout::broken_pipe, .ignore_sigpipe = true},
         EPIPE},
    };
    for (const auto& [named_as, launch, error] : causes) {
        SCOPED_TRACE(named_as);
        EXPECT_NE(entry.body.find(named_as), std::string::npos) << entry.body;
        const test::Outcome run = test::run_program(launch);
        // NOLINTNEXTLINE(concurrency-mt-unsafe): the test has one thread
        const std::string line = entry.tag + std::strerror(error) + "\n";
        EXPECT_EQ(run.err, stream == Stream::err ? line : "") << run;
        EXPECT_EQ(run.out, stream == Stream::out ? line : "") << run;
        EXPECT_EQ(run.exit_status, 1) << run;
        EXPECT_TRUE(page().exit_statuses().contains(1));
    }

    // And with SIGPIPE at its default, that run ends by the signal, silently.
    EXPECT_NE(entry.body.find("With SIGPIPE at its default action, such a run ends by that signal"),
              std::string::npos)
        << entry.body;
    const test::Outcome run = test::run_program({.out = test::Stdout::broken_pipe});
    EXPECT_EQ(run.signal, SIGPIPE) << run;
    EXPECT_EQ(run.err, "") << run;
}

// The failure report, as the program makes it: the page's line after the
// lines already written, status 1, and another failure's own description in
// the same kind of line. Memory cannot be made to run out in the program
// from outside (it allocates nothing while it runs), so the report is made
// in process, on a stream that stands for standard output.
TEST(ManPage, FailureReportIsAsDescribed)
{
    const Entry entry = page().entry("DIAGNOSTICS", "Error: Out of memory");
    EXPECT_EQ(written_to(entry), Stream::out);
    EXPECT_NE(entry.body.find("after any result lines already written"), std::string::npos)
        << entry.body;
    EXPECT_NE(entry.body.find("Any other failure gives the same kind of line, with its own "
                              "description after Error:."),
              std::string::npos)
        << entry.body;
    const std::string first_line = expected_report().substr(0, expected_report().find('\n') + 1);

    struct Failure {
        const char* name;
        demo::ReportBody body;
        std::string line;
    };
    const std::vector<Failure> failures = {
        {"memory gone",
         [](demo::Report& out) {
             out.result<demo::add_format>(demo::add(demo::first_operand, demo::second_operand));
             throw std::bad_alloc();
         },
         entry.tag + "\n"},
        {"another failure",
         [](demo::Report& out) {
             out.result<demo::add_format>(demo::add(demo::first_operand, demo::second_operand));
             throw std::runtime_error("disk on fire");
         },
         "Error: disk on fire\n"},
    };
    for (const auto& [name, body, line] : failures) {
        SCOPED_TRACE(name);
        demo::Report out;
        const int status = demo::run_reported(out, body);
        EXPECT_EQ(out.text(), test::as_written(first_line + line));
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(page().exit_statuses().contains(status));
    }
}

// The example shows the command and exactly what it prints.
TEST(ManPage, ExampleIsWhatTheProgramPrints)
{
    const auto& lines = page().section("EXAMPLES");
    std::string command;
    std::string printed;
    bool in_example = false;
    for (const auto& line : lines) {
        if (line == ".EX") {
            in_example = true;
        } else if (line == ".EE") {
            in_example = false;
        } else if (in_example && command.empty()) {
            command = shown(line);
        } else if (in_example) {
            printed += shown(line) + "\n";
        }
    }
    EXPECT_EQ(command, "$ complex-demo");
    const test::Outcome run = test::run_program({});
    EXPECT_TRUE(printed == run.out) << "the EXAMPLES section of docs/complex-demo.1.in, now:\n"
                                    << printed << "must show what the program prints:\n"
                                    << run.out;
    EXPECT_EQ(run.exit_status, 0) << run;
}

// The README's account of using the program says what the page says: the
// same exit statuses for the same outcomes, and each error line on the same
// stream in the same case. (Whitespace aside, as both wrap their lines.)
TEST(ManPage, ReadmeSaysTheSame)
{
    const auto flat = [](const std::string& text) {
        std::string result;
        for (const char c : text) {
            if (c == '\n' || c == ' ') {
                if (!result.empty() && result.back() != ' ') {
                    result += ' ';
                }
            } else {
                result += c;
            }
        }
        return result;
    };
    const std::string readme = flat(test::read_file(test_build::readme));

    for (const auto& entry : page().entries("EXIT STATUS")) {
        SCOPED_TRACE("status " + entry.tag);
        // "The three lines were ..." as "0 when the three lines were ...".
        std::string meaning = entry.body.substr(0, entry.body.find_last_of('.'));
        meaning[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(meaning[0])));
        EXPECT_NE(readme.find(entry.tag + " when " + meaning), std::string::npos) << meaning;
    }

    for (const auto& entry : page().entries("DIAGNOSTICS")) {
        SCOPED_TRACE(entry.tag);
        const auto item = readme.find("- `" + entry.tag);
        ASSERT_NE(item, std::string::npos) << "the README has no item for it";
        const std::string said = readme.substr(item, readme.find(" - ", item + 1) - item);
        const std::string stream =
            written_to(entry) == Stream::out ? "on standard output" : "on standard error";
        EXPECT_NE(said.find(stream), std::string::npos) << said;
        // The case it arises in: from "when" to the end of that sentence.
        const auto when = entry.body.find(" when ");
        ASSERT_NE(when, std::string::npos) << entry.body;
        const std::string arises = entry.body.substr(when + 1, entry.body.find(". ", when) - when);
        EXPECT_NE(said.find(arises), std::string::npos)
            << "the page: " << arises << "\nthe README: " << said;
    }
}

} // namespace
