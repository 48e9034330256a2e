// SimulatedDisk: durable and cached state of files and directory entries, and the power cut.
#include "SimulatedDisk.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>

// Gate at the head of each overridden call: sync() sets cut_ and nothing clears it, so after the
// cut no cached, pending or durable state changes, and crashImage() sees the disk frozen at that
// moment.
bool SimulatedDisk::dead() {
    if (cut_) errno = EIO;
    return cut_;
}

// File and directory syncs share one counter. With cutAt_ 2 the first sync works and the second
// fails before its caller makes anything durable. The count is at least 1 when compared, so cutAt_
// 0 never matches.
bool SimulatedDisk::sync() {
    ++syncs_;
    if (syncs_ == cutAt_) cut_ = true;
    return !dead();
}

void SimulatedDisk::seed(const std::string& path, const std::string& bytes) {
    // Durable and live bytes start equal with nothing pending, so no fate applies to a seeded
    // file. Inodes are never erased, which keeps the indexes held by entries and descriptors
    // valid.
    inodes_.push_back({bytes, bytes, {}});
    durableEntries_[path] = liveEntries_[path] = static_cast<int>(inodes_.size()) - 1;
}

int SimulatedDisk::createTemp(std::string* pattern) {
    if (dead()) return -1;
    // As with mkstemp, the six X must end the pattern. They are overwritten in place with a serial
    // number, 000000 first, and the caller reads the name back from its own string.
    size_t x = pattern->rfind("XXXXXX");
    if (x == std::string::npos || x + 6 != pattern->size()) {
        errno = EINVAL;
        return -1;
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, "%06d", nextTemp_++ % 1000000);
    pattern->replace(x, 6, tail);
    inodes_.push_back({});
    int inode = static_cast<int>(inodes_.size()) - 1;
    liveEntries_[*pattern] = inode;
    // Only the cached directory knows the new name so far. If this change is dropped in a crash,
    // the bytes have no path and are absent from the image, even when the file itself was synced.
    pendingEntries_.push_back({EntryChange::Create, "", *pattern, inode});
    open_[nextFd_] = {inode, 0};
    return nextFd_++;
}

ssize_t SimulatedDisk::write(int fd, const void* data, size_t size) {
    if (dead()) return -1;
    auto it = open_.find(fd);
    if (it == open_.end()) {
        errno = EBADF;
        return -1;
    }
    // A large write is cut short, so the caller has to loop: with a chunk of 1024, 1500 bytes go
    // as 1024 and then 476, and each part meets its own fate in a crash.
    size_t n = std::min(size, chunk_);
    Inode& inode = inodes_[it->second.inode];
    std::string bytes(static_cast<const char*>(data), n);
    size_t at = it->second.position;
    if (inode.live.size() < at + n) inode.live.resize(at + n, '\0');
    inode.live.replace(at, n, bytes);
    inode.pending.push_back({at, bytes});
    it->second.position += n;
    return static_cast<ssize_t>(n);
}

int SimulatedDisk::fsync(int fd) {
    if (dead()) return -1;
    auto it = open_.find(fd);
    if (it == open_.end()) {
        errno = EBADF;
        return -1;
    }
    if (!sync()) return -1;
    Inode& inode = inodes_[it->second.inode];
    // The live bytes already include each pending write, so copying them settles all of these at
    // once. The list must be emptied, or crashImage() could still drop or garble synced data.
    inode.durable = inode.live;
    inode.pending.clear();
    return 0;
}

int SimulatedDisk::close(int fd) {
    if (dead()) return -1;
    return open_.erase(fd) ? 0 : (errno = EBADF, -1);
}

int SimulatedDisk::fchmod(int fd, mode_t) {
    if (dead()) return -1;
    return open_.count(fd) ? 0 : (errno = EBADF, -1);
}

int SimulatedDisk::rename(const std::string& from, const std::string& to) {
    if (dead()) return -1;
    auto it = liveEntries_.find(from);
    if (it == liveEntries_.end()) {
        errno = ENOENT;
        return -1;
    }
    int inode = it->second;
    // The running program sees the move at once, and a file already at the target loses its name.
    // On disk both names stay as they were until a directory sync.
    liveEntries_.erase(it);
    liveEntries_[to] = inode;
    pendingEntries_.push_back({EntryChange::Rename, from, to, inode});
    return 0;
}

int SimulatedDisk::unlink(const std::string& path) {
    if (dead()) return -1;
    auto it = liveEntries_.find(path);
    if (it == liveEntries_.end()) {
        errno = ENOENT;
        return -1;
    }
    pendingEntries_.push_back({EntryChange::Remove, path, "", it->second});
    liveEntries_.erase(it);
    return 0;
}

int SimulatedDisk::syncDirectory(const std::string&) {
    if (dead()) return -1;
    if (!sync()) return -1;
    // One folder is all the saves use, so a directory sync makes every entry change durable.
    for (const EntryChange& change : pendingEntries_) apply(&durableEntries_, change);
    pendingEntries_.clear();
    return 0;
}

void SimulatedDisk::apply(std::map<std::string, int>* entries, const EntryChange& change) {
    switch (change.kind) {
        case EntryChange::Create:
            (*entries)[change.to] = change.inode;
            break;
        case EntryChange::Rename: {
            // Replaying a rename whose source never reached the disk: there is nothing to move.
            auto it = entries->find(change.from);
            // The inode check also covers a source name that now belongs to another file. When a
            // temporary's creation is dropped but its rename kept, the target keeps its old file.
            if (it == entries->end() || it->second != change.inode) break;
            entries->erase(it);
            (*entries)[change.to] = change.inode;
            break;
        }
        case EntryChange::Remove:
            entries->erase(change.from);
            break;
    }
}

int SimulatedDisk::unsyncedCount() const {
    // Equals the number of times crashImage() asks for a fate, so its indexes run from 0 to this
    // count minus 1.
    int n = static_cast<int>(pendingEntries_.size());
    for (const Inode& inode : inodes_) n += static_cast<int>(inode.pending.size());
    return n;
}

// Replays the pending changes over copies of the durable state, so one cut can be examined under
// many fates. Indexes go to file writes first, inode by inode, then to entry changes in order. The
// fixed noise seed makes garbled bytes repeatable.
std::map<std::string, std::string> SimulatedDisk::crashImage(const FateOf& fate) const {
    int index = 0;
    std::mt19937 noise(12345);
    std::vector<std::string> bytes;
    for (const Inode& inode : inodes_) {
        std::string content = inode.durable;
        for (const Write& w : inode.pending) {
            Fate f = fate(index++, false);
            if (f == Fate::Drop) continue;
            std::string data = w.bytes;
            if (f == Fate::Garble)
                for (char& c : data) c = static_cast<char>(noise());
            // A dropped earlier write leaves a hole of zeros: in a new file, losing bytes 0 to
            // 1023 but keeping 476 bytes at offset 1024 gives 1500 bytes, the first 1024 of them
            // zero.
            if (content.size() < w.offset + data.size()) content.resize(w.offset + data.size(), '\0');
            content.replace(w.offset, data.size(), data);
        }
        bytes.push_back(std::move(content));
    }
    std::map<std::string, int> entries = durableEntries_;
    for (const EntryChange& change : pendingEntries_)
        if (fate(index++, true) != Fate::Drop) apply(&entries, change);
    std::map<std::string, std::string> image;
    for (const auto& [path, inode] : entries) image[path] = bytes[inode];
    return image;
}

std::map<std::string, std::string> SimulatedDisk::liveImage() const {
    std::map<std::string, std::string> image;
    for (const auto& [path, inode] : liveEntries_) image[path] = inodes_[inode].live;
    return image;
}
