// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// The man page's promises about the program, held to the program: each exit
// status it lists is one that real runs end with, each diagnostic arrives
// with its exact text on the stream the page names, every cause of a write
// error it names is the one a run in that case prints, and the example's
// output is what a run prints. The page is read as a reader sees it:
// rendered for a terminal by mandoc.

#include "failure_cases.hpp"
#include "files.hpp"
#include "process.hpp"
#include "report.hpp"
#include "test_build.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using test::expected_report;
using test::flat;

// The bytes of the UTF-8 character that starts with `lead`.
std::size_t character_length(char lead)
{
    const auto byte = static_cast<unsigned char>(lead);
    if (byte >= 0xF0) {
        return 4;
    }
    if (byte >= 0xE0) {
        return 3;
    }
    return byte >= 0xC0 ? 2 : 1;
}

// A terminal rendering as text: a character struck over itself (bold) is
// shown once, and a run of characters struck over underscores (italic, the
// page's placeholders) is shown in angle brackets, as the README writes them.
std::string plain_text(const std::string& rendered)
{
    std::string text;
    bool in_italic = false;
    std::size_t i = 0;
    while (i < rendered.size()) {
        const bool underlined =
            rendered.compare(i, 2, "_\b") == 0 && i + 2 < rendered.size() && rendered[i + 2] != '_';
        if (underlined) {
            i += 2;
        }
        const std::string character = rendered.substr(i, character_length(rendered[i]));
        i += character.size();
        if (rendered.compare(i, character.size() + 1, "\b" + character) == 0) {
            i += character.size() + 1;
        }
        if (underlined != in_italic) {
            text += underlined ? '<' : '>';
            in_italic = underlined;
        }
        text += character;
    }
    return text;
}

std::size_t indent(const std::string& line)
{
    return std::min(line.find_first_not_of(' '), line.size());
}

// A tagged paragraph: its tag and its body, as shown, with the spaces of
// filled lines collapsed.
struct Entry {
    std::string tag;
    std::string body;
};

// The page as mandoc shows it on a terminal, by section: a heading starts
// at the left margin, and the text of a section is indented.
class Page {
public:
    explicit Page(const std::string& rendered)
    {
        std::istringstream lines(plain_text(rendered));
        std::string section;
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.front() != ' ') {
                section = flat(line);
            } else {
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

    // The tagged paragraphs of a section: a tag at the section's indent,
    // then its body, further in; a tag shorter than that indent has the
    // body's first line beside it, after a gap of spaces.
    [[nodiscard]] std::vector<Entry> entries(const std::string& name) const
    {
        std::vector<Entry> result;
        std::optional<std::size_t> tag_indent;
        for (const auto& line : section(name)) {
            if (line.find_first_not_of(' ') == std::string::npos) {
                continue;
            }
            if (!tag_indent) {
                tag_indent = indent(line);
            }
            if (indent(line) == *tag_indent) {
                const std::string text = line.substr(*tag_indent);
                const auto gap = text.find("  ");
                result.push_back({text.substr(0, gap), ""});
                if (gap != std::string::npos) {
                    result.back().body = flat(text.substr(gap));
                }
            } else if (!result.empty()) {
                Entry& entry = result.back();
                entry.body = flat(entry.body + " " + line);
            }
        }
        return result;
    }

    // The entry of a section whose tag starts with this text.
    [[nodiscard]] Entry entry(const std::string& name, const std::string& tag) const
    {
        for (const auto& entry : entries(name)) {
            if (entry.tag.starts_with(tag)) {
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

// The built page, rendered. Where mandoc is not installed, nothing.
const std::optional<Page>& page()
{
    static const std::optional<Page> man_page = []() -> std::optional<Page> {
        if (std::strlen(test_build::mandoc) == 0) {
            return std::nullopt;
        }
        const test::Outcome run =
            test::run(test_build::mandoc, {.args = {"-T", "utf8", test_build::man_page}});
        if (run.exit_status != 0 || !run.err.empty()) {
            std::ostringstream what;
            what << "mandoc cannot render " << test_build::man_page << ": " << run;
            throw std::runtime_error(what.str());
        }
        return Page(run.out);
    }();
    return man_page;
}

class ManPage : public testing::Test {
protected:
    void SetUp() override
    {
        if (!page()) {
            GTEST_SKIP() << "mandoc is not installed: the page cannot be read as it is shown";
        }
    }
    static const Page& man() { return *page(); }
};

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

// The runs that end in a write error, each the case the page names it by,
// and the error the system gives there.
struct Cause {
    std::string named_as;
    test::Launch launch;
    int error;
};

const std::vector<Cause>& write_error_causes()
{
    static const std::vector<Cause> causes = {
        {"a full disk", {.out = test::Stdout::dev_full}, ENOSPC},
        {"a closed descriptor", {.out = test::Stdout::closed}, EBADF},
        {"a device that accepts nothing", {.out = test::Stdout::accepts_nothing}, ENOSPC},
        {"a pipe whose reader has gone while SIGPIPE is ignored",
         {.out = test::Stdout::broken_pipe, .ignore_sigpipe = true},
         EPIPE},
    };
    return causes;
}

// The causes a sentence lists: "a, b, c, or d".
std::vector<std::string> listed(std::string list)
{
    std::vector<std::string> items;
    for (auto comma = list.find(", "); comma != std::string::npos; comma = list.find(", ")) {
        items.push_back(list.substr(0, comma));
        list.erase(0, comma + 2);
    }
    if (list.starts_with("or ")) {
        list.erase(0, 3);
    }
    items.push_back(list);
    return items;
}

// Every status the page lists is one that runs end with, and they end with
// no other; status 0 comes exactly when the three lines were delivered.
TEST_F(ManPage, ExitStatusesAreThoseOfRuns)
{
    const std::set<int> documented = man().exit_statuses();
    std::vector<std::pair<std::string, test::Launch>> runs = {{"a plain run", {}}};
    for (const auto& cause : write_error_causes()) {
        runs.emplace_back(cause.named_as, cause.launch);
    }
    std::set<int> seen;
    for (const auto& [name, launch] : runs) {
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

// The write error line: every cause the page names, each made for real, and
// the line that run prints, on the stream the page names, with status 1:
// the cause the page says it is reported as, or else the system's own
// description of the error.
TEST_F(ManPage, WriteErrorIsAsDescribed)
{
    const std::string prefix = "Error: write error: ";
    const Entry entry = man().entry("DIAGNOSTICS", prefix);
    const std::string placeholder = entry.tag.substr(std::min(prefix.size(), entry.tag.size()));
    EXPECT_EQ(placeholder, "<cause>");
    EXPECT_NE(entry.body.find("The " + placeholder + " is the system's description of the error."),
              std::string::npos)
        << entry.body;
    const Stream stream = written_to(entry);

    // "... could not take the report: a, b, c, or d." names the cases.
    const std::string opening = "could not take the report: ";
    const auto list = entry.body.find(opening);
    ASSERT_NE(list, std::string::npos) << entry.body;
    const auto from = list + opening.size();
    const std::vector<std::string> named =
        listed(entry.body.substr(from, entry.body.find(". ", from) - from));
    const std::vector<Cause>& causes = write_error_causes();
    for (const auto& name : named) {
        EXPECT_TRUE(std::any_of(causes.begin(), causes.end(),
                                [&](const Cause& cause) { return cause.named_as == name; }))
            << "the page names a case this test does not make: " << name;
    }
    for (const auto& [named_as, launch, error] : causes) {
        SCOPED_TRACE(named_as);
        EXPECT_NE(std::find(named.begin(), named.end(), named_as), named.end())
            << "the page does not name it: " << entry.body;
        // "A device that accepts nothing is reported as No space left on
        // device." names the cause itself.
        std::string said = named_as;
        said[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(said[0])));
        said += " is reported as ";
        std::string cause = std::strerror(error); // NOLINT(concurrency-mt-unsafe): one thread
        if (const auto at = entry.body.find(said); at != std::string::npos) {
            const auto start = at + said.size();
            cause = entry.body.substr(start, entry.body.find(". ", start) - start);
        }
        const test::Outcome run = test::run_program(launch);
        const std::string line = prefix + cause + "\n";
        EXPECT_EQ(run.err, stream == Stream::err ? line : "") << run;
        EXPECT_EQ(run.out, stream == Stream::out ? line : "") << run;
        EXPECT_EQ(run.exit_status, 1) << run;
        EXPECT_TRUE(man().exit_statuses().contains(1));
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
TEST_F(ManPage, FailureReportIsAsDescribed)
{
    const Entry entry = man().entry("DIAGNOSTICS", "Error: Out of memory");
    EXPECT_EQ(written_to(entry), Stream::out);
    EXPECT_NE(entry.body.find("after any result lines already written"), std::string::npos)
        << entry.body;
    EXPECT_NE(entry.body.find("Any other failure gives the same kind of line, with its own "
                              "description after Error:."),
              std::string::npos)
        << entry.body;
    const std::vector<test::FailureBody> failures = test::failure_bodies<test::first_line>();
    EXPECT_EQ(failures.front().line, entry.tag + "\n");
    for (const auto& [name, body, line] : failures) {
        SCOPED_TRACE(name);
        demo::Report out;
        const int status = demo::run_reported(out, body);
        EXPECT_EQ(out.text(), test::as_written(test::expected_first_line() + line));
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(man().exit_statuses().contains(status));
    }
}

// The example shows the command and exactly what it prints.
TEST_F(ManPage, ExampleIsWhatARunPrints)
{
    std::string command;
    std::string printed;
    for (const auto& line : man().section("EXAMPLES")) {
        const std::string shown = line.substr(indent(line));
        if (shown.empty()) {
            continue;
        }
        if (command.empty()) {
            command = shown;
        } else {
            printed += shown + "\n";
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
TEST_F(ManPage, ReadmeSaysTheSame)
{
    const std::string readme = flat(test::read_file(test_build::readme));

    for (const auto& entry : man().entries("EXIT STATUS")) {
        SCOPED_TRACE("status " + entry.tag);
        // "The three lines were ..." as "0 when the three lines were ...".
        std::string meaning = entry.body.substr(0, entry.body.find_last_of('.'));
        meaning[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(meaning[0])));
        EXPECT_NE(readme.find(entry.tag + " when " + meaning), std::string::npos) << meaning;
    }

    for (const auto& entry : man().entries("DIAGNOSTICS")) {
        SCOPED_TRACE(entry.tag);
        const auto item = readme.find("- `" + entry.tag + "`");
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
