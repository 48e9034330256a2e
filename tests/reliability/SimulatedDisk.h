// A disk in memory behind the engine's file layer, for power-cut tests. It tracks what has
// reached the platter (synced) and what sits only in the cache, and can "cut the power" at the
// k-th sync: after that every call fails, and crashImage() tells what a reboot would find, with
// each write that was never synced kept, dropped or garbled.
//
// The model is strict on purpose: fsync(fd) makes a file's bytes durable but not its name;
// only a sync of the directory makes creations, renames and removals durable.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/files/FileLayer.h"

class SimulatedDisk : public engine::FileLayer {
public:
    enum class Fate { Keep, Drop, Garble };

    /// Writes larger than `chunk` bytes are split into several, as a real device may take them.
    explicit SimulatedDisk(size_t chunk = 1024) : chunk_(chunk) {}

    /// A durable file, as left by earlier runs.
    void seed(const std::string& path, const std::string& bytes);
    /// Power fails at the k-th sync call (1-based); 0 means never.
    void cutPowerAtSync(int k) { cutAt_ = k; }
    bool powerCut() const { return cut_; }
    int syncCount() const { return syncs_; }

    /// The writes not yet synced when the power went (file bytes and directory entries).
    int unsyncedCount() const;
    /// What the disk holds after the reboot: full path to bytes. `fate(i, entry)` decides the
    /// i-th unsynced write, `entry` telling a directory entry from file bytes; a garbled entry
    /// counts as kept (the name made it to the disk, whatever its bytes).
    using FateOf = std::function<Fate(int index, bool entry)>;
    std::map<std::string, std::string> crashImage(const FateOf& fate) const;
    /// What the running program sees (for the case without a power cut).
    std::map<std::string, std::string> liveImage() const;

    int createTemp(std::string* pattern) override;
    ssize_t write(int fd, const void* data, size_t size) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int fchmod(int fd, mode_t mode) override;
    int rename(const std::string& from, const std::string& to) override;
    int unlink(const std::string& path) override;
    int syncDirectory(const std::string& directory) override;

private:
    struct Write {
        size_t offset;
        std::string bytes;
    };
    struct Inode {
        std::string durable;
        std::string live;
        std::vector<Write> pending;
    };
    struct EntryChange {
        enum Kind { Create, Rename, Remove } kind;
        std::string from, to;
        int inode;
    };
    struct Open {
        int inode;
        size_t position;
    };

    bool dead();  // true, with errno set, once the power is gone
    bool sync();  // counts a sync; false when this one is where the power goes
    static void apply(std::map<std::string, int>* entries, const EntryChange& change);

    size_t chunk_;
    int cutAt_ = 0;
    int syncs_ = 0;
    bool cut_ = false;
    int nextFd_ = 100;
    int nextTemp_ = 0;
    std::vector<Inode> inodes_;
    std::map<std::string, int> durableEntries_, liveEntries_;
    std::vector<EntryChange> pendingEntries_;
    std::map<int, Open> open_;
};
