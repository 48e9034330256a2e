// The system calls that files are read and saves written through. The engine uses the real ones;
// tests put in a layer of their own to fail a call (a full disk, a read-only folder, a file that
// cannot be read) or to model what a power cut leaves on the disk.
//
// Every call follows the POSIX convention: -1 (or a negative count) with errno set on failure.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace engine {

class FileLayer {
public:
    virtual ~FileLayer();

    /// Reads a whole file into `bytes` (left as it was on failure), at most kMaxReadFileBytes
    /// (WholeFile.h): a larger one fails with EFBIG, a folder with EISDIR.
    virtual int readFile(const std::string& path, std::string* bytes);

    /// Creates and opens a new file from a mkstemp() pattern ending in "XXXXXX", which is
    /// replaced by the name made; returns the descriptor.
    virtual int createTemp(std::string* pattern);
    virtual ssize_t write(int fd, const void* data, size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int fchmod(int fd, mode_t mode);
    virtual int rename(const std::string& from, const std::string& to);
    virtual int unlink(const std::string& path);
    /// Makes the entries of a directory (new names, renames) durable.
    virtual int syncDirectory(const std::string& directory);

    /// The real calls.
    static FileLayer* system();
};

}  // namespace engine
