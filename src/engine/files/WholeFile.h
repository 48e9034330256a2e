// Whole files read and written in one go, for what the player or a tool names on the command
// line (replays, dumps, screenshots, the plist tool's input) and for the engine's data files.
// Both say why they failed; neither follows a failure with a partial result.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// Data files, replays and tool input larger than this are refused unread: the largest shipped
/// file is a few hundred KiB, and an endless one (/dev/zero) must not take the memory.
constexpr size_t kMaxReadFileBytes = size_t(64) << 20;

/// Reads all of `path` ("-": standard input) into `out`. False, with `out` left as it was and
/// the reason in `error` ("a folder", "is larger than 64 MiB", the system's word), when it
/// cannot.
bool readWholeFile(const std::string& path, std::string* out, std::string* error,
                   size_t limit = kMaxReadFileBytes);

/// Writes all of `data` to `path`, relative to the working directory. A regular file (or a new
/// one) is replaced atomically, so a failure leaves no partial file; a device or a pipe
/// (/dev/stdout, /dev/full) is written straight, every byte checked. False with the reason in
/// `error` when any of it cannot be written.
bool writeWholeFile(const std::string& path, const std::string& data, std::string* error);

}  // namespace engine
