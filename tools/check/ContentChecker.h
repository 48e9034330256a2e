// The content checker behind duskfall-check: loads every data file of an assets folder and lists
// each broken reference with the file and the key where it sits: script keys that a language
// lacks, unknown events, malformed conditions, missing pictures, skeletons, atlases and music,
// destinations outside scene/path.xml, keys present in one language only, too few passers-by,
// and every file that is empty, unreadable, or holds a required key missing or of the wrong type
// (settings, the new game's values, scene codes, scene entries, interface texts). Files are found,
// read and decoded as the game does: a path it refuses, a picture, font or skeleton it cannot
// use, or text that is not UTF-8 is a problem here too.
#pragma once

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/files/DataValue.h"
#include "engine/render/PictureSize.h"

struct ContentProblem {
    std::string file;  // relative to the assets folder
    std::string key;   // where in the file, e.g. "[2].tag", "chief.talk[0].name" or "case_0_1[3]"
    std::string message;
    int step = -1;  // the step of a script (or the answer of a question) the key ends with, or -1
};

class ContentChecker {
public:
    explicit ContentChecker(std::string assetsDir);

    /// Checks everything; the problems come in a stable order (file by file).
    std::vector<ContentProblem> run();

    /// A condition string the game can read: five-letter section "basic", "event" or "stuff",
    /// "_", a key, ":", a whole number.
    static bool isValidCondition(const std::string& cond);
    /// Whether a condition list holds for `values` (sections of keys to numbers), as the game
    /// tests it: absent values read 0, an empty list holds.
    static bool holds(const engine::DataValue& conds, const engine::DataMap& values);

private:
    using DataValue = engine::DataValue;
    using DataMap = engine::DataMap;
    using DataList = engine::DataList;

    /// The full path of a file of the data folder as the game finds it, "" when it is missing or
    /// refused (a refusal is reported).
    std::string find(const std::string& rel);
    bool exists(const std::string& rel);
    DataValue load(const std::string& rel, bool required);
    /// A required file whose root must be a dictionary (or else an array).
    DataValue loadRoot(const std::string& rel, bool dictionary);
    /// An optional array of dictionaries under `field` of `parent`.
    void needEntries(const DataMap& parent, const std::string& field, const std::string& file,
                     const std::string& key);
    /// Whether an entry is a dictionary, as it must be; reports it when it is not.
    bool isEntry(const DataValue& v, const std::string& file, const std::string& key);
    /// Required numbers (integer or real) of an entry.
    void needNumbers(const DataMap& entry, std::initializer_list<const char*> fields, const std::string& file,
                     const std::string& key);
    void report(const std::string& file, const std::string& key, const std::string& message);
    /// A problem at step `step` of the script (or answer of the question) `key`.
    void report(const std::string& file, const std::string& key, int step, const std::string& message);

    void checkConditions(const DataValue& conds, const std::string& file, const std::string& key);
    void checkOptionalConditions(const DataMap& entry, const std::string& file, const std::string& key);
    void needScript(const std::string& script, const std::string& file, const std::string& key);
    void needPicture(const std::string& rel, const std::string& file, const std::string& key);
    /// What the game would refuse in a picture file (its header, its size, its data), or "".
    std::string pictureProblem(const std::string& full, engine::PictureSize* size);
    void decodeAllPictures();
    void needSkeleton(const std::string& name, const std::string& file, const std::string& key);
    void needCharacter(const std::string& id, const std::string& file, const std::string& key);
    void needItem(const std::string& id, const std::string& file, const std::string& key);
    void needDestination(const std::string& area, const std::string& des, const std::string& file,
                         const std::string& key);
    void needChoiceList(const DataValue& list, bool scripts, const std::string& file, const std::string& key);

    void loadAll();
    void checkLanguages();
    /// The same event steps in each script and the same answers to each question, language by language.
    void checkParity();
    void checkScripts();
    bool usesPartnerSeat(const std::string& script) const;
    void checkStep(const std::string& script, size_t index, const std::string& step);
    void checkEntries();
    void checkCharacters();
    void checkPassersby();
    void checkReactions();
    void checkItems();
    void checkPlaces();
    void checkCodes(const std::string& area, const DataMap& scenes);
    void checkScene(const std::string& area, const std::string& path);
    void checkMap();
    void checkTips();
    void checkQuestions();
    void checkDefaults();
    void checkGlobals();
    void checkFont();

    std::string root_;
    std::vector<ContentProblem> problems_;
    std::set<std::string> reported_;

    DataMap scripts_[2];
    DataMap questions_[2];
    DataMap info_[2];
    DataMap ui_[2];
    DataMap paths_;
    DataMap characters_;
    DataMap reactions_;
    DataMap randomLists_;
    DataMap newGame_;  // independentValue.xml
    DataList stuffOrder_;
    std::set<std::string> sceneKeys_;    // every scene key of every area
    std::set<std::string> codedScenes_;  // the scene keys that some area gives a code
    std::set<std::string> skeletonsSeen_;
    std::map<std::string, std::set<std::string>> animations_;  // skeleton -> its animations
    struct Picture {
        engine::PictureSize size;
        std::string problem;
    };
    static Picture examine(const std::string& full);
    std::map<std::string, Picture> pictures_;  // by full path: each is decoded once
};
