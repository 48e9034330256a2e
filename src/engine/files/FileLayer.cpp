// FileLayer: the real system calls behind atomic saves.
#include "engine/files/FileLayer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "engine/files/WholeFile.h"

namespace engine {

// Forwards the operations to the POSIX calls behind them and leaves results and errno for the
// caller to judge, with no retries or logging; readFile goes through the bounded reader instead.
// The class holds no data, so system() can lend one shared instance, which the caller must not
// delete.
FileLayer::~FileLayer() = default;

int FileLayer::readFile(const std::string& path, std::string* bytes) {
    // Bounded: a data file or save that never ends (/dev/zero) must not take the memory.
    return readWholeFile(path, bytes, nullptr) ? 0 : -1;
}

int FileLayer::createTemp(std::string* pattern) {
    // mkostemp writes the chosen name into its argument, so it needs a writable, terminated copy;
    // the caller's pattern changes only on success.
    std::vector<char> name(pattern->begin(), pattern->end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) pattern->assign(name.data());
    return fd;
}

ssize_t FileLayer::write(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}

int FileLayer::fsync(int fd) {
    return ::fsync(fd);
}

int FileLayer::close(int fd) {
    return ::close(fd);
}

int FileLayer::fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

int FileLayer::rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int FileLayer::unlink(const std::string& path) {
    return ::unlink(path.c_str());
}

int FileLayer::syncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    int result = ::fsync(fd);
    // close() may overwrite errno, so the value from fsync is carried across it.
    int err = errno;
    ::close(fd);
    errno = err;
    return result;
}

FileLayer* FileLayer::system() {
    static FileLayer real;
    return &real;
}

}  // namespace engine
