// SPDX-FileCopyrightText: 2026 the complex-demo authors
// SPDX-License-Identifier: MIT

// Writing to a descriptor on Windows: WriteFile on the descriptor's handle,
// so that the bytes leave as they were formatted, in one call, and the error
// that Windows gives is kept. The C library's _write would split the text at
// every line ending it adds, and report most failures as EINVAL.

#include "output.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include <io.h>
#include <windows.h>

namespace demo {

int errno_from_windows(unsigned long code) noexcept
{
    switch (code) {
    case ERROR_BROKEN_PIPE:        // the reader closed its end
    case ERROR_NO_DATA:            // the pipe is being closed
    case ERROR_PIPE_NOT_CONNECTED: // what Wine answers for either
        return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_INVALID_HANDLE:
    case ERROR_ACCESS_DENIED: // a handle not open for writing
        return EBADF;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NOT_ENOUGH_QUOTA:
        return ENOMEM;
    case ERROR_FILE_TOO_LARGE:
        return EFBIG;
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    default:
        // The device or the connection behind the handle failed: a write
        // fault, a reset or lost connection, a device gone, and any other
        // error a write can meet.
        return EIO;
    }
}

Attempt write_some(int descriptor, std::string_view text) noexcept
{
    // The C library keeps the handle as an integer; Windows takes a pointer.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr)
    auto* const handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
    if (handle == INVALID_HANDLE_VALUE) {
        return {.written = 0, .error = EBADF};
    }
    const auto size = static_cast<DWORD>(std::min<std::size_t>(text.size(), MAXDWORD));
    DWORD written = 0;
    if (::WriteFile(handle, text.data(), size, &written, nullptr) == FALSE) {
        return {.written = 0, .error = errno_from_windows(::GetLastError())};
    }
    return {.written = written, .error = 0};
}

int close_descriptor(int descriptor) noexcept
{
    _doserrno = 0;
    if (::_close(descriptor) == 0) {
        return 0;
    }
    // The C library keeps the Windows error when closing the handle failed.
    const unsigned long code = _doserrno;
    return code != 0 ? errno_from_windows(code) : errno;
}

} // namespace demo
