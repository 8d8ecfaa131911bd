// Prints the sum, difference and product of two fixed complex numbers.
// The command line is accepted and ignored; nothing is read.

#include "report.hpp"

#include <array>
#include <cstdio>

int main()
{
    // The whole report fits in one block, so it leaves in a single write(2)
    // whatever standard output is, and stdio neither allocates a buffer nor
    // probes the stream to size one. The buffer outlives the stream, which
    // is closed before main returns.
    std::array<char, 1024> buffer{};
    std::setvbuf(stdout, buffer.data(), _IOFBF, buffer.size());

    const int run_status = demo::run_reported(stdout, demo::write_results);
    const int output_status = demo::close_output(stdout, stderr);
    return run_status == demo::status_ok ? output_status : run_status;
}
