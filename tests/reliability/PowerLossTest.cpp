// Power cuts during saving: at every sync the writes not yet on the disk are kept, dropped or
// garbled, and after the reboot each save file must read as its old or its new version. A save
// that was reported done must be new.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <set>

#include "SaveFixture.h"
#include "SimulatedDisk.h"
#include "engine/files/FileLayer.h"

using engine::DataMap;
using Fate = SimulatedDisk::Fate;

namespace {

struct Policy {
    std::string name;
    SimulatedDisk::FateOf fate;
};

std::vector<Policy> policies() {
    std::vector<Policy> all{{"keep", [](int, bool) { return Fate::Keep; }},
                            {"drop", [](int, bool) { return Fate::Drop; }},
                            {"garble", [](int, bool) { return Fate::Garble; }}};
    for (unsigned seed = 1; seed <= 16; ++seed) {
        all.push_back({"mix" + std::to_string(seed), [seed](int i, bool) {
                           std::minstd_rand pick(seed * 7919u + static_cast<unsigned>(i) * 104729u + 1u);
                           pick.discard(3);
                           return static_cast<Fate>(pick() % 3);
                       }});
    }
    return all;
}

class PowerLossTest : public saves::SaveFixture {
protected:
    // One letter per save file after the reboot: O old, N new, X neither (or unreadable).
    std::string reboot(const std::map<std::string, std::string>& image, const std::string& folder) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (const auto& [path, bytes] : image)
            std::ofstream(folder + std::filesystem::path(path).filename().string(), std::ios::binary)
                << bytes;
        files_->setWritablePath(folder);
        EXPECT_TRUE(saves::strayTemps(folder).empty()) << "the start after the cut sweeps temporaries";
        std::string letters;
        std::vector<std::string> names = saves::fileNames();
        for (size_t i = 0; i < names.size(); ++i) {
            DataMap read;
            bool ok = files_->readValueMapFromFile(folder + names[i], &read);
            letters += !ok                             ? 'X'
                       : read == saves::contents(i, 1) ? 'O'
                       : read == saves::contents(i, 2) ? 'N'
                                                       : 'X';
        }
        return letters;
    }

    // Runs one save of all seven files on a disk that loses power at sync `k` (0: never).
    std::string runWithCut(SimulatedDisk* disk, int k, const Policy& policy, std::string folder) {
        std::vector<std::string> names = saves::fileNames();
        for (size_t i = 0; i < names.size(); ++i)
            disk->seed(savePath() + names[i], saves::plistOf(saves::contents(i, 1)));
        disk->cutPowerAtSync(k);
        files_->setFileLayer(disk);
        saves::writeEverything(2);
        files_->setFileLayer(nullptr);
        std::string saved = savePath();
        std::string letters =
            reboot(disk->powerCut() ? disk->crashImage(policy.fate) : disk->liveImage(), folder);
        files_->setWritablePath(saved);
        return letters;
    }
};

}  // namespace

TEST_F(PowerLossTest, EverySaveFileReadsOldOrNewAfterAPowerCutAtAnySync) {
    // Small chunks: each file reaches the disk as several writes, any of which may be lost.
    const size_t chunk = 512;
    SimulatedDisk clean(chunk);
    ASSERT_EQ(runWithCut(&clean, 0, policies()[0], dir_ / "reboot/"), "NNNNNNN");
    const int syncs = clean.syncCount();
    ASSERT_EQ(syncs, 14) << "each save syncs its file, then its folder";

    std::printf("power cut at sync k (of %d), files slot1..slot6,global: O old, N new, X corrupt\n", syncs);
    std::printf("%4s %8s  %-8s %-8s %-8s %s\n", "k", "unsynced", "keep", "drop", "garble", "16 random mixes");
    int corrupt = 0;
    for (int k = 1; k <= syncs; ++k) {
        std::string row[3];
        std::set<std::string> mixes;
        int unsynced = 0;
        std::vector<Policy> all = policies();
        for (size_t p = 0; p < all.size(); ++p) {
            SCOPED_TRACE("cut at sync " + std::to_string(k) + ", " + all[p].name);
            SimulatedDisk disk(chunk);
            std::string letters = runWithCut(&disk, k, all[p], dir_ / "reboot/");
            unsynced = disk.unsyncedCount();
            ASSERT_TRUE(disk.powerCut());
            corrupt += static_cast<int>(std::count(letters.begin(), letters.end(), 'X'));
            EXPECT_EQ(letters.find('X'), std::string::npos) << letters;
            // Files whose save finished (file and folder synced) before the cut must be new.
            const size_t done = static_cast<size_t>((k - 1) / 2);
            EXPECT_EQ(letters.substr(0, done), std::string(done, 'N')) << letters;
            EXPECT_EQ(letters.substr(done + 1), std::string(letters.size() - done - 1, 'O')) << letters;
            if (p < 3) {
                row[p] = letters;
            } else {
                mixes.insert(letters);
            }
        }
        std::string mixText;
        for (const std::string& m : mixes) mixText += m + " ";
        std::printf("%4d %8d  %-8s %-8s %-8s %s\n", k, unsynced, row[0].c_str(), row[1].c_str(),
                    row[2].c_str(), mixText.c_str());
    }
    std::printf("corrupt files after all cuts: %d\n", corrupt);
    EXPECT_EQ(corrupt, 0);
}

// The model is only worth something if it catches a writer that skips a step: renaming before
// the data is synced lets a cut leave a garbled file under the real name.
TEST_F(PowerLossTest, TheModelCatchesAWriterThatRenamesBeforeSyncing) {
    const std::string target = savePath() + "global_value.xml";
    const std::string oldBytes = saves::plistOf(saves::contents(6, 1));
    const std::string newBytes = saves::plistOf(saves::contents(6, 2));
    auto carelessSave = [&](engine::FileLayer& layer) {
        std::string temp = savePath() + ".duskfall-tmp-careless-XXXXXX";
        int fd = layer.createTemp(&temp);
        for (size_t at = 0; at < newBytes.size();) {
            ssize_t n = layer.write(fd, newBytes.data() + at, newBytes.size() - at);
            if (n <= 0) return;
            at += static_cast<size_t>(n);
        }
        layer.close(fd);
        layer.rename(temp, target);
        layer.syncDirectory(savePath());
    };
    SimulatedDisk disk(512);
    disk.seed(target, oldBytes);
    disk.cutPowerAtSync(1);
    carelessSave(disk);
    ASSERT_TRUE(disk.powerCut());
    auto garbled = disk.crashImage([](int, bool) { return Fate::Garble; });
    ASSERT_EQ(garbled.count(target), 1u);
    EXPECT_TRUE(garbled[target] != oldBytes && garbled[target] != newBytes)
        << garbled[target].size() << " bytes";
    // Losing the cached bytes but not the rename leaves the name on an empty file.
    auto emptied = disk.crashImage([](int, bool entry) { return entry ? Fate::Keep : Fate::Drop; });
    EXPECT_EQ(emptied[target], "");
}
