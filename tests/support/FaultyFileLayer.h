// The real file calls, except that one of them fails with a chosen error: a full disk, a
// read-only folder, a file the system will not let us read, a removal refused. A fault may be
// limited to one file (the reads and removals name theirs; writes go through temporary files and
// fail for every file). Install it with FileUtils::setFileLayer and put null back after.
#pragma once

#include <algorithm>
#include <cerrno>
#include <string>

#include "engine/files/FileLayer.h"

class FaultyFileLayer : public engine::FileLayer {
public:
    enum class Call { Read, Create, Write, PartWrite, Sync, Close, Rename, Unlink };
    FaultyFileLayer(Call call, int error, std::string onlyPath = "")
        : call_(call), error_(error), onlyPath_(std::move(onlyPath)) {}

    int readFile(const std::string& path, std::string* bytes) override {
        return call_ == Call::Read && hits(path) ? fail() : system()->readFile(path, bytes);
    }
    int createTemp(std::string* pattern) override {
        return call_ == Call::Create ? fail() : system()->createTemp(pattern);
    }
    ssize_t write(int fd, const void* data, size_t size) override {
        if (call_ == Call::Write) return fail();
        if (call_ == Call::PartWrite) {
            // Room for a little, then none.
            if (wrote_) return fail();
            wrote_ = true;
            return system()->write(fd, data, std::min<size_t>(size, 100));
        }
        return system()->write(fd, data, size);
    }
    int fsync(int fd) override { return call_ == Call::Sync ? fail() : system()->fsync(fd); }
    int close(int fd) override {
        // The descriptor is closed all the same, as the system does when close reports an error.
        int result = system()->close(fd);
        return call_ == Call::Close ? fail() : result;
    }
    int rename(const std::string& from, const std::string& to) override {
        return call_ == Call::Rename ? fail() : system()->rename(from, to);
    }
    int unlink(const std::string& path) override {
        return call_ == Call::Unlink && hits(path) ? fail() : system()->unlink(path);
    }

private:
    bool hits(const std::string& path) const { return onlyPath_.empty() || path == onlyPath_; }
    int fail() {
        errno = error_;
        return -1;
    }
    Call call_;
    int error_;
    std::string onlyPath_;
    bool wrote_ = false;
};
