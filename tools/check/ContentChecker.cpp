/*
 * Cross-checks the data files of a game folder and returns what does not fit together as a list of
 * ContentProblem. loadAll() reads the tables that several checks share into members; the check
 * functions then compare these tables with each other and with the scene, map and tip files they
 * load themselves. The need... helpers each follow one reference and report at the place that made
 * it, and report() drops exact repeats. Order matters: the tables come before the checks, and
 * characters and passers-by come before scripts, because loading their skeletons collects the
 * animation names that script events are compared with. A file that fails to load is reported and
 * the remaining checks still run.
 */
#include "ContentChecker.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "TextChecks.h"
#include "engine/files/DataShapes.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Plist.h"
#include "engine/files/WholeFile.h"
#include "engine/render/sdl/PictureDecoder.h"
#include "engine/render/sdl/SdlFont.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/TextureAtlasData.h"

using engine::DataList;
using engine::DataMap;
using engine::DataValue;
namespace fs = std::filesystem;
using engine::listOf;
using engine::mapOf;

namespace {

// The position here is the index into scripts_, questions_, info_ and ui_, and 1 - l gives the
// other language. checkParity() and checkScripts() take index 0 as the reference, so the order
// must not change.
const char* const kLanguages[2] = {"en", "zh"};

// The events a script may name; "event_r" is known to the game but stalls a script for good.
const std::set<std::string> kEvents = {
    "event_q",      "event_is",  "event_rs",       "event_r",         "event_t",       "event_d",
    "event_m",      "event_ha",  "event_ga",       "event_fa",        "event_ega",     "event_sleep",
    "event_update", "event_end", "event_follower", "event_dfollower", "event_eg",      "event_deg",
    "event_tp",     "event_c",   "event_add_img",  "event_del_img",   "event_case_end"};
// checkDefaults() spells out the same two ids with their codes, so a new follower has to be added
// there as well.
const std::set<std::string> kFollowers = {"reporter", "xiameng"};
// checkLanguages() reports an absent key of this list once, as a missing interface text, and
// leaves it out of the comparison between the languages.
const char* const kUiKeys[] = {"data0_0", "data0_1", "data1_0", "data1_1", "msc0",    "msc1",
                               "cancel",  "select0", "select1", "select2", "select3", "show0",
                               "toss0",   "toss1_0", "toss1_1", "toss1_2"};

bool isList(const DataValue& v) {
    return v.getType() == DataValue::Type::LIST;
}
bool isMap(const DataValue& v) {
    return v.getType() == DataValue::Type::MAP;
}
bool isString(const DataValue& v) {
    return v.getType() == DataValue::Type::STRING;
}
bool isInt(const DataValue& v) {
    return v.getType() == DataValue::Type::INTEGER;
}
// Positions and scales may be whole or fractional, so an integer passes too. Codes, flags and
// counts are tested with isInt() instead, which refuses FLOAT and DOUBLE.
bool isNumber(const DataValue& v) {
    return isInt(v) || v.getType() == DataValue::Type::FLOAT || v.getType() == DataValue::Type::DOUBLE;
}

bool has(const DataMap& m, const std::string& key) {
    return m.find(key) != m.end();
}

// Gives the reports a fixed order whatever order DataMap iterates in. It also fixes which mention
// of a skeleton comes first, and that is the only place where needSkeleton() reports it.
std::vector<std::string> sortedKeys(const DataMap& m) {
    std::vector<std::string> keys;
    for (const auto& kv : m) keys.push_back(kv.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// at("talk", 2) gives "talk[2]", and at("", 2) gives "[2]" for a list at the root of a file.
// asJson() in CheckTool.cpp cuts exactly this suffix off when a problem has a step, so the two
// must keep the same form.
std::string at(const std::string& key, size_t i) {
    return key + "[" + std::to_string(i) + "]";
}
// An empty key stands for the root of the file: dot("", "content") is "content", without a leading
// dot.
std::string dot(const std::string& key, const std::string& field) {
    return key.empty() ? field : key + "." + field;
}

// The event steps of a script, in order, with their places: the steps whose first five
// characters are "event".
std::vector<std::pair<size_t, std::string>> eventsOf(const DataValue& steps) {
    // The number kept is the index in the whole script, dialogue included, so that a report can
    // point at the step: {"h:a", "text", "event_t:x"} gives the single pair (2, "event_t:x").
    std::vector<std::pair<size_t, std::string>> out;
    const DataList& list = listOf(steps);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].asString().compare(0, 5, "event") == 0) out.emplace_back(i, list[i].asString());
    return out;
}

// compare() from position 0 accepts a step shorter than the prefix, even an empty one, and finds
// it different. A text that itself begins with one of these prefixes counts as a header.
bool isDialogueHeader(const std::string& s) {
    return s.compare(0, 2, "h:") == 0 || s.compare(0, 2, "g:") == 0 || s.compare(0, 2, "f:") == 0 ||
           s.compare(0, 3, "eg:") == 0 || s.compare(0, 2, "n:") == 0;
}

}  // namespace

// An empty folder name stays empty: with a slash added it would become "/", the root of the file
// system.
ContentChecker::ContentChecker(std::string assetsDir) : root_(std::move(assetsDir)) {
    if (!root_.empty() && root_.back() != '/') root_ += '/';
}

// Accepts section_name:number, with the section taken from the first five characters, as holds()
// takes it. For "event_a:-2", u is 5 and c is 7, the section is "event", and the digits start
// after the sign. "event_:1" is refused because u + 1 == c leaves no name.
bool ContentChecker::isValidCondition(const std::string& cond) {
    size_t u = cond.find('_');
    size_t c = cond.find(':');
    if (u == std::string::npos || c == std::string::npos || u >= c || u + 1 == c) return false;
    std::string section = cond.substr(0, 5);
    if (section != "basic" && section != "event" && section != "stuff") return false;
    // Spaces and one sign may stand before the digits, which atoi() in holds() accepts as well.
    size_t i = c + 1;
    while (i < cond.size() && cond[i] == ' ') ++i;
    if (i < cond.size() && (cond[i] == '+' || cond[i] == '-')) ++i;
    size_t digits = i;
    while (i < cond.size() && std::isdigit(static_cast<unsigned char>(cond[i]))) ++i;
    // Needs at least one digit and nothing after the digits: "stuff_a:" stops with i == digits,
    // and "stuff_a:1x" stops before the end.
    return i > digits && i == cond.size();
}

// Returns the full path, or an empty string when there is no such file. A refusal is reported
// under the name of the file itself; the caller may add its own report at the entry that named it.
std::string ContentChecker::find(const std::string& rel) {
    // By the game's own rule: a name that climbs out, or a link out of the folder, reads as missing.
    std::string refusal;
    std::string full = engine::FileUtils::findInside(root_, rel, &refusal);
    if (!refusal.empty()) report(rel, "", "the game reads it as missing: it " + refusal);
    return full;
}

bool ContentChecker::exists(const std::string& rel) {
    return !find(rel).empty();
}

// The step -1 means that the place is complete as given; the JSON output then shows null for the
// step.
void ContentChecker::report(const std::string& file, const std::string& key, const std::string& message) {
    report(file, key, -1, message);
}

// With a step, the place becomes at(key, step): key "case_1" and step 4 are stored as "case_1[4]"
// with step 4 beside it.
void ContentChecker::report(const std::string& file, const std::string& key, int step,
                            const std::string& message) {
    const std::string where = step >= 0 ? at(key, size_t(step)) : key;
    std::string id = file + "\n" + where + "\n" + message;
    // insert() tells whether the id is new. File, place and message together make the id, so a
    // file refused by find() on several look-ups is listed once, while the same message at another
    // place is a problem of its own.
    if (!reported_.insert(id).second) return;
    problems_.push_back({file, where, message, step});
}

// Returns a null value after any failure. Each failure is reported here, except a missing file
// that was not required, so callers must not report a null value again.
DataValue ContentChecker::load(const std::string& rel, bool required) {
    const std::string full = find(rel);
    if (full.empty()) {
        if (required) report(rel, "", "missing");
        return DataValue();
    }
    std::string text, why;
    if (!engine::readWholeFile(full, &text, &why)) {
        report(rel, "", "cannot be read (" + why + ")");
        return DataValue();
    }
    if (text.empty()) {
        report(rel, "", "empty");
        return DataValue();
    }
    DataValue out;
    engine::PlistError error;
    if (!engine::Plist::parse(text, &out, &error)) {
        // The line number takes the place of the key, since a text that did not parse has no keys
        // to name.
        report(rel, "line " + std::to_string(error.line), "not a property list: " + error.message);
        return DataValue();
    }
    return out;
}

// A null root was already reported by load() and is not called a wrong type as well. A root of the
// wrong type is reported but still returned, and callers pass it through mapOf() or listOf().
DataValue ContentChecker::loadRoot(const std::string& rel, bool dictionary) {
    DataValue root = load(rel, true);
    if (!root.isNull() && (dictionary ? !isMap(root) : !isList(root)))
        report(rel, "",
               dictionary ? "wrong type: the root must be a dictionary"
                          : "wrong type: the root must be an array");
    return root;
}

// An absent field is accepted, a field that is no list gets one report, and each element that is
// no dictionary is reported by its place. checkScene() depends on this call, because its own loops
// skip such elements without a word.
void ContentChecker::needEntries(const DataMap& parent, const std::string& field, const std::string& file,
                                 const std::string& key) {
    const DataValue& v = lookup(parent, field);
    if (!v.isNull() && !isList(v)) {
        report(file, dot(key, field), "wrong type: must be an array");
        return;
    }
    const DataList& list = listOf(v);
    for (size_t i = 0; i < list.size(); ++i)
        if (!isMap(list[i])) report(file, at(dot(key, field), i), "wrong type: must be a dictionary");
}

// Reports and answers in one call, so a loop can write "if (!isEntry(...)) continue;" before it
// uses asMap() on the element.
bool ContentChecker::isEntry(const DataValue& v, const std::string& file, const std::string& key) {
    if (!isMap(v)) report(file, key, "wrong type: must be a dictionary");
    return isMap(v);
}

void ContentChecker::needNumbers(const DataMap& entry, std::initializer_list<const char*> fields,
                                 const std::string& file, const std::string& key) {
    for (const char* field : fields) {
        if (!has(entry, field))
            report(file, dot(key, field), "missing");
        else if (!isNumber(entry.at(field)))
            report(file, dot(key, field), "wrong type: must be a number");
    }
}

// An empty list passes, since holds() takes it as fulfilled. Each malformed element gets its own
// report, and isString() is asked first so that only real strings reach isValidCondition().
void ContentChecker::checkConditions(const DataValue& conds, const std::string& file,
                                     const std::string& key) {
    if (!isList(conds)) {
        report(file, key, "conditions must be a list");
        return;
    }
    const DataList& list = conds.asList();
    for (size_t i = 0; i < list.size(); ++i)
        if (!isString(list[i]) || !isValidCondition(list[i].asString()))
            report(file, at(key, i), "malformed condition '" + list[i].asString() + "'");
}

// For entries that may go without conditions; callers that look for a fallback count exactly those
// entries. Where conditions are compulsory, the caller tests for "conds" itself and calls
// checkConditions().
void ContentChecker::checkOptionalConditions(const DataMap& entry, const std::string& file,
                                             const std::string& key) {
    if (has(entry, "conds")) checkConditions(entry.at("conds"), file, dot(key, "conds"));
}

void ContentChecker::needScript(const std::string& script, const std::string& file, const std::string& key) {
    // Missing from one language only is the parity check's report; here only the key nobody wrote.
    if (!has(scripts_[0], script) && !has(scripts_[1], script))
        report(file, key, "script '" + script + "' is in neither scriptContent file");
}

// The verdict comes from pictures_, so a damaged picture named by five entries is decoded once but
// reported at each of the five.
void ContentChecker::needPicture(const std::string& rel, const std::string& file, const std::string& key) {
    const std::string full = find(rel);
    if (full.empty()) {
        report(file, key, "missing picture " + rel);
        return;
    }
    const std::string problem = pictureProblem(full, nullptr);
    if (!problem.empty()) report(file, key, "picture " + rel + ": " + problem);
}

void ContentChecker::decodeAllPictures() {
    // Decoding is most of the checker's time: every picture of the folder is read up front, four
    // at a time. Links are not followed; what they lead to is found (or refused) when named.
    std::vector<std::string> files;
    // With an error code, a folder that cannot be opened ends the walk instead of throwing.
    // Pictures not reached here are still examined by pictureProblem() when something names them.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
        // The comparison is case-sensitive: a name ending in ".PNG" is left for pictureProblem()
        // to examine on demand.
        const std::string ext = it->path().extension().string();
        // is_regular_file() follows links, so is_symlink() has to be asked as well. The paths kept
        // come from findInside(), as those from find() do, so that later look-ups in pictures_ use
        // the same spelling.
        if (!it->is_symlink() && it->is_regular_file() && (ext == ".png" || ext == ".jpg" || ext == ".jpeg"))
            files.push_back(
                engine::FileUtils::findInside(root_, it->path().lexically_relative(root_).string()));
    }
    // Done on this thread before any worker exists, so that no two workers set the libraries up at
    // the same time.
    engine::SdlRenderer::initLibraries();
    // Hands out the work: next++ gives each index to one worker only. With three files the indices
    // 0, 1 and 2 are each drawn once, and a worker that draws 3 or more leaves its loop.
    std::atomic<size_t> next{0};
    std::mutex done;
    auto work = [&] {
        for (size_t i = next++; i < files.size(); i = next++) {
            // Runs outside the lock, which is possible because examine() touches no member. Only
            // the insertion into pictures_ is guarded; holding the lock here would make the four
            // workers decode one after another.
            Picture picture = examine(files[i]);
            std::lock_guard<std::mutex> lock(done);
            pictures_.emplace(files[i], std::move(picture));
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) workers.emplace_back(work);
    // The workers hold references to files, next and done, so they must end before this function
    // returns. From then on a single thread uses pictures_, and pictureProblem() needs no lock.
    for (std::thread& worker : workers) worker.join();
}

ContentChecker::Picture ContentChecker::examine(const std::string& full) {
    // The header first, as the game reads it: a picture beyond the bound is never decoded.
    Picture picture;
    // The && keeps the order: a bad header leaves its own text in problem and skips the decoding,
    // and only a picture that passes the header test can get the text below. An empty problem
    // means that both steps succeeded.
    if (engine::readPictureFileSize(full, &picture.size, &picture.problem) &&
        !engine::PictureDecoder::decode(full).ok)
        picture.problem = "damaged or cut short: it cannot be decoded";
    return picture;
}

// Examines on demand what decodeAllPictures() passed over, such as the target of a link, and
// remembers the result. size may be null. It is filled in even when there is a problem, so a
// caller should use it only when the returned text is empty.
std::string ContentChecker::pictureProblem(const std::string& full, engine::PictureSize* size) {
    auto known = pictures_.find(full);
    if (known == pictures_.end()) known = pictures_.emplace(full, examine(full)).first;
    if (size) *size = known->second.size;
    return known->second.problem;
}

// The name is remembered before any file is looked at, so a broken skeleton is not reported again
// at later mentions either.
void ContentChecker::needSkeleton(const std::string& name, const std::string& file, const std::string& key) {
    // Each skeleton is reported once, at its first mention.
    if (!skeletonsSeen_.insert(name).second) return;
    // The name serves as folder and as file stem: "songshan" leads to
    // db_resource/songshan/songshan_ske.json and songshan_tex.json.
    const std::string folder = "db_resource/" + name + "/";
    const std::string base = folder + name;
    const std::string skeletonFile = find(base + "_ske.json");
    if (skeletonFile.empty()) {
        report(file, key, "missing skeleton " + base + "_ske.json");
        return;
    }
    const std::string atlasFile = find(base + "_tex.json");
    if (atlasFile.empty()) {
        report(file, key, "missing atlas " + base + "_tex.json");
        return;
    }
    // Loaded as the game loads them, so that whatever it would refuse is said here.
    std::string text, error;
    // Stays null whether the reading or the parsing fails, and error then holds the text of the
    // step that failed, so one test covers both. The atlas below is loaded in the same way.
    std::shared_ptr<engine::SkeletonData> skeleton;
    if (engine::readWholeFile(skeletonFile, &text, &error))
        skeleton = engine::SkeletonData::parse(text, 1.0f, &error);
    if (!skeleton) {
        report(file, key, "unreadable skeleton " + base + "_ske.json: " + error);
        return;
    }
    std::shared_ptr<engine::TextureAtlasData> atlas;
    if (engine::readWholeFile(atlasFile, &text, &error))
        atlas = engine::TextureAtlasData::parse(text, folder, &error);
    if (!atlas) {
        report(file, key, "unreadable atlas " + base + "_tex.json: " + error);
        return;
    }
    // The atlas was parsed with its folder, and the resulting image path is looked up from the
    // root of the data folder like any other name.
    const std::string image = atlas->getImagePath();
    const std::string imageFile = find(image);
    engine::PictureSize size;
    if (imageFile.empty()) {
        report(file, key, "missing atlas image " + image);
    } else if (std::string problem = pictureProblem(imageFile, &size); !problem.empty()) {
        report(file, key, "atlas image " + image + ": " + problem);
    } else {
        for (const std::string& region : atlas->getRegionNames()) {
            // A region may touch the edge: in an image 512 wide, one at x 500 with width 12 ends
            // at 512 and passes, while width 13 ends at 513 and is reported.
            const engine::Rect& r = atlas->getRegion(region)->pixels;
            if (r.getMaxX() > float(size.width) || r.getMaxY() > float(size.height))
                report(file, key,
                       "region '" + region + "' of " + base + "_tex.json lies outside its " +
                           std::to_string(size.width) + " x " + std::to_string(size.height) + " image");
        }
    }
    // Reached even when the atlas image is missing or too small, but not when the skeleton or
    // atlas was unreadable. checkStep() searches these names for the animation events.
    std::set<std::string>& names = animations_[name];
    for (const engine::ArmatureData& armature : skeleton->getArmatures())
        for (const engine::AnimationData& animation : armature.animations) names.insert(animation.name);
}

void ContentChecker::checkFont() {
    const std::string rel = "fonts/black.ttf";
    const std::string full = find(rel);
    if (full.empty()) {
        report(rel, "", "missing: every text of the game is drawn with it");
        return;
    }
    const std::string problem = engine::SdlFont::problemWith(full);
    if (!problem.empty()) report(rel, "", problem);
}

// "main_character" is a key of the same table but holds the hero's list of looks, so it does not
// count as a character. The skeleton is only looked for when the id is listed.
void ContentChecker::needCharacter(const std::string& id, const std::string& file, const std::string& key) {
    if (!has(characters_, id) || id == "main_character")
        report(file, key, "'" + id + "' is not in db_resource/regular_chara_list.xml");
    else
        needSkeleton(id, file, key);
}

// Looks in the order list alone; checkItems() checks that each id of that list has texts and
// pictures.
void ContentChecker::needItem(const std::string& id, const std::string& file, const std::string& key) {
    bool listed = std::any_of(stuffOrder_.begin(), stuffOrder_.end(),
                              [&](const DataValue& v) { return v.asString() == id; });
    if (!listed) report(file, key, "evidence '" + id + "' is not in script/details/stuff_order.xml");
}

// A destination reads scene:fraction and must stay inside the given area: "hall:0.5" needs a key
// "hall" among the area's scenes. "code" is a key there too, but holds the scene codes and not a
// scene.
void ContentChecker::needDestination(const std::string& area, const std::string& des, const std::string& file,
                                     const std::string& key) {
    size_t colon = des.find(':');
    // Without a colon substr() takes the whole text, and the test below then refuses it for the
    // missing colon.
    std::string scene = des.substr(0, colon);
    const DataMap& scenes = mapOf(lookup(paths_, area));
    if (colon == std::string::npos || scene.empty() || scene == "code" || !has(scenes, scene)) {
        report(file, key, "destination '" + des + "' is not a scene of " + area + " in scene/path.xml");
        return;
    }
    const std::string frac = des.substr(colon + 1);
    char* end = nullptr;
    // end must reach the end of the text, so "0.5x" is refused. Writing !(f > 0.0) instead of f <=
    // 0.0 also refuses "nan", for which every comparison is false.
    double f = std::strtod(frac.c_str(), &end);
    if (frac.empty() || end == nullptr || *end != '\0' || !(f > 0.0))
        report(file, key, "destination '" + des + "' has no fraction above 0");
}

// The flag scripts says what the names refer to: script keys when true, reaction tables when
// false. Both kinds of list need an entry without conditions, wherever it stands; if each entry
// had some, there could be a moment when none holds.
void ContentChecker::needChoiceList(const DataValue& list, bool scripts, const std::string& file,
                                    const std::string& key) {
    if (!isList(list) || list.asList().empty()) {
        report(file, key, "must be a non-empty list");
        return;
    }
    const DataList& entries = list.asList();
    bool fallback = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!isEntry(entries[i], file, at(key, i))) continue;
        const DataMap& e = entries[i].asMap();
        checkOptionalConditions(e, file, at(key, i));
        if (!has(e, "conds")) fallback = true;
        std::string name = lookup(e, "name").asString();
        std::string where = dot(at(key, i), "name");
        if (scripts) {
            needScript(name, file, where);
        } else if (!isMap(lookup(reactions_, name)) || !has(mapOf(lookup(reactions_, name)), "no_interest")) {
            report(file, where,
                   "reaction table '" + name +
                       "' is not in script/dialogue/reactList.xml or has no no_interest");
        }
    }
    if (!fallback)
        report(file, key, "no entry without conditions: the scene can be left with nothing to say");
}

// Assigns the shared tables anew but only adds to sceneKeys_ and codedScenes_, which run()
// therefore empties first.
void ContentChecker::loadAll() {
    for (int l = 0; l < 2; ++l) {
        std::string lang = kLanguages[l];
        scripts_[l] = mapOf(loadRoot("script/dialogue/scriptContent_" + lang + ".xml", true));
        questions_[l] = mapOf(loadRoot("script/dialogue/questionList_" + lang + ".xml", true));
        info_[l] = mapOf(loadRoot("script/details/info_" + lang + ".xml", true));
        ui_[l] = mapOf(loadRoot("script/ui/uiText_" + lang + ".xml", true));
    }
    paths_ = mapOf(loadRoot("scene/path.xml", true));
    characters_ = mapOf(loadRoot("db_resource/regular_chara_list.xml", true));
    reactions_ = mapOf(loadRoot("script/dialogue/reactList.xml", true));
    randomLists_ = mapOf(loadRoot("script/dialogue/randomList.xml", true));
    stuffOrder_ = listOf(loadRoot("script/details/stuff_order.xml", false));
    newGame_ = mapOf(loadRoot("independentValue.xml", true));
    for (const auto& area : paths_) {
        // "main_street" maps area names to scene names, so its keys are not scenes unless it also
        // has a "code" of its own. Without this test area names would enter sceneKeys_, and
        // event_tp could name one unnoticed.
        if (area.first == "main_street" && !has(mapOf(area.second), "code")) continue;
        for (const auto& scene : mapOf(area.second))
            if (scene.first != "code") sceneKeys_.insert(scene.first);
        for (const auto& code : mapOf(lookup(mapOf(area.second), "code"))) codedScenes_.insert(code.first);
    }
}

void ContentChecker::checkLanguages() {
    // maps points at two tables, one for each language, and stem is their file name up to the
    // language, so maps[l] belongs to stem + kLanguages[l] + ".xml".
    struct Pair {
        const DataMap* maps;
        const char* stem;
    };
    const Pair pairs[] = {{scripts_, "script/dialogue/scriptContent_"},
                          {questions_, "script/dialogue/questionList_"},
                          {info_, "script/details/info_"},
                          {ui_, "script/ui/uiText_"}};
    // (An interface text that every language needs is reported as missing below instead.)
    auto required = [this](const DataMap* maps, const std::string& key) {
        // Comparing the pointers tells which pair is at hand; a key such as "cancel" is special
        // only among the interface texts.
        return maps == ui_ && std::find(std::begin(kUiKeys), std::end(kUiKeys), key) != std::end(kUiKeys);
    };
    for (const Pair& p : pairs) {
        // With l = 0 the Chinese keys are looked up in the English table, and with l = 1 the other
        // way round, so the report names the file that lacks the key.
        for (int l = 0; l < 2; ++l)
            for (const std::string& key : sortedKeys(p.maps[1 - l]))
                if (!has(p.maps[l], key) && !required(p.maps, key))
                    report(std::string(p.stem) + kLanguages[l] + ".xml", key,
                           std::string("present in ") + kLanguages[1 - l] + " but missing here");
    }
    for (int l = 0; l < 2; ++l) {
        const std::string file = std::string("script/ui/uiText_") + kLanguages[l] + ".xml";
        for (const char* key : kUiKeys)
            if (!has(ui_[l], key)) report(file, key, "interface text missing");
        for (const std::string& key : sortedKeys(ui_[l]))
            if (!isString(ui_[l].at(key))) report(file, key, "wrong type: must be a string");
        for (const std::string& id : sortedKeys(info_[l])) {
            // The size is tested first, since texts[0] and texts[1] both exist only when it is
            // right.
            const DataList& texts = listOf(info_[l].at(id));
            if (texts.size() != 2 || !isString(texts[0]) || !isString(texts[1]))
                report(std::string("script/details/info_") + kLanguages[l] + ".xml", id,
                       "must be a name and a description");
        }
    }
}

// Scripts and questions found in one language only are skipped, as checkLanguages() reports them.
void ContentChecker::checkParity() {
    // Only the texts differ between the languages: the same events in the same order.
    const std::string scripts = "script/dialogue/scriptContent_zh.xml";
    for (const std::string& key : sortedKeys(scripts_[0])) {
        if (!has(scripts_[1], key)) continue;
        const auto en = eventsOf(scripts_[0].at(key));
        const auto zh = eventsOf(scripts_[1].at(key));
        // Stops at the first difference, because one extra event shifts all that follow: {a, b, c}
        // against {a, x, b, c} differs at k = 1 and would differ again at k = 2. The counts, 3 and
        // 4, are reported separately below.
        for (size_t k = 0; k < en.size() && k < zh.size(); ++k)
            if (en[k].second != zh[k].second) {
                report(scripts, key, int(zh[k].first),
                       "'" + zh[k].second + "' where the English script has '" + en[k].second +
                           "' (its step " + std::to_string(en[k].first) + ")");
                break;
            }
        if (en.size() != zh.size())
            report(
                scripts, key,
                std::to_string(zh.size()) + " event steps, the English script " + std::to_string(en.size()));
    }
    // The same answers, leading to the same scripts.
    const std::string questions = "script/dialogue/questionList_zh.xml";
    for (const std::string& key : sortedKeys(questions_[0])) {
        if (!has(questions_[1], key)) continue;
        const DataList& en = listOf(questions_[0].at(key));
        const DataList& zh = listOf(questions_[1].at(key));
        if (en.size() != zh.size())
            report(questions, key,
                   std::to_string(zh.size()) + " answers, the English question " + std::to_string(en.size()));
        for (size_t i = 0; i < en.size() && i < zh.size(); ++i) {
            // Only element 0, the script an answer leads to, is compared; the text beside it
            // differs by language. An empty answer has no element 0 and is compared as "". Unlike
            // with events, each differing answer is reported.
            const std::string to = listOf(zh[i]).empty() ? "" : listOf(zh[i])[0].asString();
            const std::string englishTo = listOf(en[i]).empty() ? "" : listOf(en[i])[0].asString();
            if (to != englishTo)
                report(questions, key, int(i),
                       "leads to '" + to + "', the English answer to '" + englishTo + "'");
        }
    }
}

void ContentChecker::checkScripts() {
    for (int l = 0; l < 2; ++l) {
        std::string file = std::string("script/dialogue/scriptContent_") + kLanguages[l] + ".xml";
        for (const std::string& key : sortedKeys(scripts_[l])) {
            const DataValue& steps = scripts_[l].at(key);
            if (!isList(steps)) {
                report(file, key, "must be a list of steps");
                continue;
            }
            const DataList& list = steps.asList();
            for (size_t i = 0; i < list.size(); ++i) {
                const std::string s = list[i].asString();
                // Event steps never reach the text tests below. A script that only the Chinese
                // file has gets its events checked in the second pass.
                if (s.compare(0, 5, "event") == 0) {
                    // Events are the same in both files (checked above); look at them once.
                    if (l == 0 || !has(scripts_[0], key)) checkStep(key, i, s);
                    continue;
                }
                // {"h:a", "event_t:x"} is reported at step 0, {"h:a", "Hello"} is not. The test
                // for the last step comes first, so that list[i + 1] is only read when it exists.
                if (isDialogueHeader(s) &&
                    (i + 1 >= list.size() || isDialogueHeader(list[i + 1].asString()) ||
                     list[i + 1].asString().compare(0, 5, "event") == 0))
                    report(file, at(key, i), "a speaker header must be followed by its text");
                // The literal stands for two backslashes in the text; a single one passes.
                if (s.find("\\\\") != std::string::npos)
                    report(file, at(key, i), "two backslashes in a row stop the typing");
            }
        }
    }
}

void ContentChecker::checkStep(const std::string& script, size_t index, const std::string& step) {
    // Names the file whose step is being checked: checkScripts() passes the English step whenever
    // the English file has the script, and the Chinese one otherwise.
    const std::string file =
        "script/dialogue/scriptContent_" + std::string(has(scripts_[0], script) ? "en" : "zh") + ".xml";
    const std::string key = at(script, index);
    // Only the first colon divides: "event_t:a:b" gives the name "event_t" and the argument "a:b".
    // Without a colon the argument is the whole step, so a bare "event_t" looks for a script of
    // that name and is reported when there is none.
    size_t colon = step.find(':');
    std::string name = step.substr(0, colon);
    std::string arg = colon == std::string::npos ? step : step.substr(colon + 1);
    // Nothing can be said about the argument of an unknown event, so this ends the check. Known
    // events without a branch below, such as event_update, only have to be spelled right.
    if (!kEvents.count(name)) {
        report(file, key, "unknown event '" + name + "'");
        return;
    }
    if (name == "event_r") {
        report(file, key, "event_r stops the script for good");
    } else if (name == "event_q") {
        if (!has(questions_[0], arg) && !has(questions_[1], arg))
            report(file, key, "question '" + arg + "' is in neither questionList file");
    } else if (name == "event_is" || name == "event_rs") {
        needItem(arg, file, key);
    } else if (name == "event_t") {
        needScript(arg, file, key);
    } else if (name == "event_d") {
        // A condition takes its name from between the first '_' and the first ':'. An empty flag
        // gives "event_:1", which isValidCondition() refuses, and a flag "a:b" would be read as
        // "a".
        if (arg.empty() || arg.find(':') != std::string::npos)
            report(file, key, "flag '" + arg + "' cannot be tested");
    } else if (name == "event_m") {
        if (arg != "stop" && !exists("music/" + arg + ".mp3"))
            report(file, key, "missing music music/" + arg + ".mp3");
    } else if (name == "event_eg") {
        needCharacter(arg, file, key);
    } else if (name == "event_follower") {
        if (!kFollowers.count(arg))
            report(file, key, "'" + arg + "' cannot follow the hero");
        else
            needCharacter(arg, file, key);
    } else if (name == "event_tp") {
        // The order keeps it to one report: a scene that no area has is not also reported as
        // lacking a code.
        if (!sceneKeys_.count(arg))
            report(file, key, "scene '" + arg + "' is in no area of scene/path.xml");
        else if (!codedScenes_.count(arg))
            report(file, key, "scene '" + arg + "' has no code in its area of scene/path.xml");
    } else if (name == "event_add_img") {
        needPicture("demo/" + arg + ".png", file, key);
    } else if (name == "event_c") {
        // An empty argument or one such as "-1" fails this test and is reported without reaching
        // stoi(). Of the plain numbers, "23" passes and "24" does not.
        bool digits = !arg.empty() &&
                      std::all_of(arg.begin(), arg.end(), [](unsigned char c) { return std::isdigit(c); });
        if (!digits || std::stoi(arg) > 23) report(file, key, "hour '" + arg + "' is not 0 to 23");
    } else if (name == "event_ha" || name == "event_ga" || name == "event_fa" || name == "event_ega") {
        // The hero's looks for the hero; for the others any character who might stand there.
        bool found = false;
        // animations_ is filled by needSkeleton(), so the characters must have been checked by
        // now; otherwise each of these events would be reported. The hero's looks are the
        // skeletons whose names begin with "songshan".
        for (const auto& skeleton : animations_)
            if (name != "event_ha" || skeleton.first.compare(0, 8, "songshan") == 0)
                found = found || skeleton.second.count(arg) > 0;
        if (!found) report(file, key, "no skeleton has the animation '" + arg + "'");
    }
}

void ContentChecker::checkEntries() {
    const std::string file = "script/event_list.xml";
    // A copy, because the value from loadRoot() is gone at the end of this statement and a
    // reference into it would dangle. The other files loaded inside a check are copied for the
    // same reason.
    const DataList entries = listOf(loadRoot(file, false));
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string key = at("", i);
        if (!isEntry(entries[i], file, key)) continue;
        const DataMap& e = entries[i].asMap();
        if (!has(e, "conds"))
            report(file, dot(key, "conds"), "every entry needs conditions");
        else
            checkConditions(e.at("conds"), file, dot(key, "conds"));
        needScript(lookup(e, "tag").asString(), file, dot(key, "tag"));
        if (has(e, "g")) needCharacter(e.at("g").asString(), file, dot(key, "g"));
        if (has(e, "f") && !kFollowers.count(e.at("f").asString()))
            report(file, dot(key, "f"), "'" + e.at("f").asString() + "' cannot follow the hero");
        if (!has(e, "pos")) report(file, dot(key, "pos"), "missing");
        // Only the entry's "g" fills the partner seat when its script starts.
        if (!has(e, "g") && usesPartnerSeat(lookup(e, "tag").asString()))
            report(file, dot(key, "tag"),
                   "its script speaks from the partner seat \"g:\" but the entry places no \"g\"");
    }
    needScript("case_0_1", file, "case_0_1");
    // A new game plays the opening over the entry that holds for the new game's values, which
    // alone can give the opening its partner.
    if (usesPartnerSeat("case_0_1")) {
        // Takes the first entry that holds, so the order of the list decides and later matches do
        // not count. isMap() passes over malformed entries, reported above, and makes asMap() on
        // the result valid.
        const auto opening = std::find_if(entries.begin(), entries.end(), [&](const DataValue& e) {
            return isMap(e) && holds(lookup(e.asMap(), "conds"), newGame_);
        });
        if (opening == entries.end() || !has(opening->asMap(), "g"))
            report(file, "case_0_1",
                   "the opening speaks from the partner seat \"g:\" but no entry that holds in a new game "
                   "places a "
                   "\"g\"");
    }
}

// One step that begins with "g:" in either language is enough.
bool ContentChecker::usesPartnerSeat(const std::string& script) const {
    for (const DataMap& lang : scripts_)
        for (const DataValue& step : listOf(lookup(lang, script)))
            if (step.asString().compare(0, 2, "g:") == 0) return true;
    return false;
}

// All conditions must hold, so an empty list gives true. "event_met:1" has u 5 and colon 9: it
// reads "met" from the section "event" and compares the value with 1.
bool ContentChecker::holds(const DataValue& conds, const DataMap& values) {
    for (const DataValue& c : listOf(conds)) {
        const std::string cond = c.asString();
        const size_t u = cond.find('_');
        const size_t colon = cond.find(':');
        // A condition without both marks in order cannot be evaluated and makes the whole list
        // fail; the report of its form comes from checkConditions().
        if (u == std::string::npos || colon == std::string::npos || u > colon) return false;
        const DataMap& section = mapOf(lookup(values, cond.substr(0, 5)));
        if (lookup(section, cond.substr(u + 1, colon - u - 1)).asInt() != std::atoi(cond.c_str() + colon + 1))
            return false;
    }
    return true;
}

void ContentChecker::checkCharacters() {
    const std::string file = "db_resource/regular_chara_list.xml";
    const DataList& looks = listOf(lookup(characters_, "main_character"));
    if (has(characters_, "main_character") && !isList(characters_.at("main_character")))
        report(file, "main_character", "wrong type: must be an array");
    // At least one look must go without conditions, or the hero could be left with none that
    // applies.
    bool fallback = false;
    for (size_t i = 0; i < looks.size(); ++i) {
        const DataMap& e = mapOf(looks[i]);
        checkOptionalConditions(e, file, at("main_character", i));
        fallback = fallback || !has(e, "conds");
        needSkeleton(lookup(e, "name").asString(), file, dot(at("main_character", i), "name"));
    }
    if (!fallback) report(file, "main_character", "needs an entry without conditions");
    if (!has(characters_, "songshan")) report(file, "songshan", "the hero's entry is missing");
    for (const std::string& id : sortedKeys(characters_)) {
        if (id == "main_character") continue;
        // The id is also the name of the skeleton. This comes before the test of the entry's type,
        // so the animations are collected even when the entry itself is malformed.
        needSkeleton(id, file, id);
        if (!isEntry(characters_.at(id), file, id)) continue;
        const DataMap& c = characters_.at(id).asMap();
        for (const char* field : {"scale", "name_en", "name_zh"})
            if (!has(c, field)) report(file, dot(id, field), "missing");
        // The hero needs only the fields above; the lists for talking and reacting are required of
        // the others.
        if (id == "songshan") continue;
        needChoiceList(lookup(c, "talk"), true, file, dot(id, "talk"));
        needChoiceList(lookup(c, "react"), false, file, dot(id, "react"));
    }
}

void ContentChecker::checkPassersby() {
    const std::string file = "db_resource/random_chara_list.xml";
    const DataList walkers = listOf(loadRoot(file, false));
    if (walkers.size() < 4) report(file, "", "fewer than four passers-by");
    for (size_t i = 0; i < walkers.size(); ++i) {
        std::string key = at("", i);
        if (!isEntry(walkers[i], file, key)) continue;
        const DataMap& w = walkers[i].asMap();
        needSkeleton(lookup(w, "path_name").asString(), file, dot(key, "path_name"));
        // "talk" names a list in randomList.xml and not a script. The scripts of each list are
        // checked once in the loop at the end, which also covers lists that no passer-by uses.
        std::string talk = lookup(w, "talk").asString();
        if (listOf(lookup(randomLists_, talk)).empty())
            report(file, dot(key, "talk"),
                   "random list '" + talk + "' is not in script/dialogue/randomList.xml or is empty");
        const std::string react = lookup(w, "react").asString();
        if (!has(mapOf(lookup(reactions_, react)), "no_interest"))
            report(file, dot(key, "react"),
                   "reaction table '" + react +
                       "' is not in script/dialogue/reactList.xml or has no no_interest");
        for (const char* field : {"name_en", "name_zh", "scale"})
            if (!has(w, field)) report(file, dot(key, field), "missing");
    }
    const std::string lists = "script/dialogue/randomList.xml";
    for (const std::string& name : sortedKeys(randomLists_)) {
        const DataList& keys = listOf(randomLists_.at(name));
        if (keys.empty()) report(lists, name, "empty");
        for (size_t i = 0; i < keys.size(); ++i) needScript(keys[i].asString(), lists, at(name, i));
    }
}

void ContentChecker::checkReactions() {
    const std::string file = "script/dialogue/reactList.xml";
    for (const std::string& table : sortedKeys(reactions_)) {
        const DataMap& t = mapOf(reactions_.at(table));
        if (!has(t, "no_interest")) report(file, table, "no no_interest entry");
        for (const std::string& item : sortedKeys(t)) {
            // The keys of a table are evidence ids, apart from "no_interest", the entry each table
            // must have; the value is a script key in both cases.
            if (item != "no_interest") needItem(item, file, dot(table, item));
            needScript(t.at(item).asString(), file, dot(table, item));
        }
    }
}

void ContentChecker::checkItems() {
    const std::string file = "script/details/stuff_order.xml";
    for (size_t i = 0; i < stuffOrder_.size(); ++i) {
        std::string id = stuffOrder_[i].asString();
        // Only an id without texts in both languages is reported here. Texts missing from one
        // language are found by checkLanguages().
        if (!has(info_[0], id) && !has(info_[1], id)) report(file, at("", i), "'" + id + "' has no texts");
        needPicture("stuff/" + id + ".png", file, at("", i));
        needPicture("item/" + id + ".png", file, at("", i));
    }
}

void ContentChecker::checkPlaces() {
    const std::string file = "scene/path.xml";
    // Maps each area to one of its scenes, while the other keys of paths_ map scenes to file
    // paths. Hence the values are checked here as scene names and below as paths.
    const DataMap& entries = mapOf(lookup(paths_, "main_street"));
    if (entries.empty()) report(file, "main_street", "missing or empty");
    for (const std::string& area : sortedKeys(entries)) {
        std::string scene = entries.at(area).asString();
        if (!has(mapOf(lookup(paths_, area)), scene) || scene == "code")
            report(file, dot("main_street", area), "'" + scene + "' is not a scene of " + area);
    }
    for (const std::string& area : sortedKeys(paths_)) {
        const DataMap& scenes = mapOf(paths_.at(area));
        // The same rule as in loadAll(): without a "code", main_street is only the table of areas
        // and has no scene files.
        if (area == "main_street" && !has(scenes, "code")) continue;
        checkCodes(area, scenes);
        for (const std::string& scene : sortedKeys(scenes)) {
            if (scene == "code") continue;
            std::string path = scenes.at(scene).asString();
            // checkScene() loads both files as required and would report a missing one a second
            // time under its own name. A scene that lacks either file is therefore not looked into
            // further.
            bool ok = true;
            for (const char* suffix : {"_basic.xml", "_check.xml"})
                if (!exists(path + suffix)) {
                    report(file, dot(area, scene), "missing " + path + suffix);
                    ok = false;
                }
            if (ok) checkScene(area, path);
        }
    }
}

void ContentChecker::checkCodes(const std::string& area, const DataMap& scenes) {
    // A scene's code is stored as "basic" "area": the only way a condition tells the scenes of
    // one area apart. A scene missing from "code" reads 0.
    const std::string file = "scene/path.xml";
    const std::string key = dot(area, "code");
    if (has(scenes, "code") && !isMap(scenes.at("code"))) {
        report(file, key, "wrong type: must be a dictionary");
        return;
    }
    const DataMap& codes = mapOf(lookup(scenes, "code"));
    // Maps each code to the first scene that has it, in alphabetical order.
    std::map<int, std::string> seen;
    for (const std::string& scene : sortedKeys(scenes)) {
        if (scene == "code") continue;
        const DataValue& code = lookup(codes, scene);
        if (!code.isNull() && !isInt(code)) {
            report(file, dot(key, scene), "wrong type: must be an integer");
            continue;
        }
        // emplace() leaves an existing entry alone and returns it, so the earlier scene can be
        // named. With hall 1 and yard 1, hall is kept and yard is reported against it. Two scenes
        // without a code both read 0 and clash in the same way.
        auto first = seen.emplace(code.asInt(), scene);
        if (!first.second)
            report(file, key,
                   "'" + first.first->second + "' and '" + scene + "' share the code " +
                       std::to_string(code.asInt()) + ": conditions cannot tell them apart");
    }
}

void ContentChecker::checkScene(const std::string& area, const std::string& path) {
    const std::string basicFile = path + "_basic.xml";
    const DataMap basic = mapOf(loadRoot(basicFile, true));
    const DataMap& regular = mapOf(lookup(basic, "regular"));
    if (!has(basic, "regular"))
        report(basicFile, "regular", "missing");
    else if (!isMap(basic.at("regular")))
        report(basicFile, "regular", "wrong type: must be a dictionary");
    for (const char* field : {"content", "charact", "channel"}) needEntries(basic, field, basicFile, "");
    // When "regular" is missing or no dictionary it was reported above, and looking for its
    // picture and margins would only add misleading reports.
    if (isMap(lookup(basic, "regular"))) {
        needPicture(lookup(regular, "ground").asString() + ".png", basicFile, "regular.ground");
        for (const char* margin : {"margin_left", "margin_right"}) {
            // The text "null" stands for a side that leads nowhere and is a string, not an absent
            // value; an absent margin is a problem. Any other text must be a destination in the
            // same area.
            std::string value = lookup(regular, margin).asString();
            if (!has(regular, margin))
                report(basicFile, dot("regular", margin), "missing (\"null\" or \"scene:fraction\")");
            else if (value != "null")
                needDestination(area, value, basicFile, dot("regular", margin));
        }
    }
    const DataList& content = listOf(lookup(basic, "content"));
    for (size_t i = 0; i < content.size(); ++i) {
        if (!isMap(content[i])) continue;  // reported by needEntries
        const DataMap& c = content[i].asMap();
        checkOptionalConditions(c, basicFile, at("content", i));
        needPicture(lookup(c, "path").asString() + ".png", basicFile, dot(at("content", i), "path"));
        needNumbers(c, {"scale", "x", "y"}, basicFile, at("content", i));
    }
    const DataList& people = listOf(lookup(basic, "charact"));
    for (size_t i = 0; i < people.size(); ++i) {
        if (!isMap(people[i])) continue;
        const DataMap& c = people[i].asMap();
        if (!has(c, "conds"))
            report(basicFile, dot(at("charact", i), "conds"), "every placed character needs conditions");
        else
            checkConditions(c.at("conds"), basicFile, dot(at("charact", i), "conds"));
        needCharacter(lookup(c, "name").asString(), basicFile, dot(at("charact", i), "name"));
        needNumbers(c, {"x", "y", "layer"}, basicFile, at("charact", i));
    }
    const DataList& doors = listOf(lookup(basic, "channel"));
    for (size_t i = 0; i < doors.size(); ++i) {
        if (!isMap(doors[i])) continue;
        const DataMap& d = doors[i].asMap();
        checkOptionalConditions(d, basicFile, at("channel", i));
        needDestination(area, lookup(d, "des").asString(), basicFile, dot(at("channel", i), "des"));
        needNumbers(d, {"pos"}, basicFile, at("channel", i));
    }

    const std::string checkFile = path + "_check.xml";
    const DataList checks = listOf(loadRoot(checkFile, false));
    for (size_t i = 0; i < checks.size(); ++i) {
        if (!isEntry(checks[i], checkFile, at("", i))) continue;
        const DataMap& c = checks[i].asMap();
        checkOptionalConditions(c, checkFile, at("", i));
        const DataList& tags = listOf(lookup(c, "tag"));
        if (tags.empty()) report(checkFile, dot(at("", i), "tag"), "missing or empty");
        bool fallback = false;
        for (size_t j = 0; j < tags.size(); ++j) {
            const DataMap& t = mapOf(tags[j]);
            std::string key = at(dot(at("", i), "tag"), j);
            checkOptionalConditions(t, checkFile, key);
            fallback = fallback || !has(t, "conds");
            needScript(lookup(t, "name").asString(), checkFile, dot(key, "name"));
        }
        // An empty list was already reported above and is not also called a list without a
        // fallback.
        if (!tags.empty() && !fallback)
            report(checkFile, dot(at("", i), "tag"),
                   "no entry without conditions: the area can have no text");
    }
}

void ContentChecker::checkMap() {
    const std::string file = "scene/tag_list.xml";
    const DataList tags = listOf(loadRoot(file, false));
    const DataMap& entries = mapOf(lookup(paths_, "main_street"));
    for (size_t i = 0; i < tags.size(); ++i) {
        if (!isEntry(tags[i], file, at("", i))) continue;
        const DataMap& t = tags[i].asMap();
        std::string area = lookup(t, "path").asString();
        // An area must be known twice, with its own dictionary of scenes and with an entry in
        // main_street; lacking either is reported.
        if (!isMap(lookup(paths_, area)) || !has(entries, area))
            report(file, dot(at("", i), "path"),
                   "area '" + area + "' is not in scene/path.xml and its main_street");
        for (const char* field : {"name_en", "name_cn"})
            if (!has(t, field)) report(file, dot(at("", i), field), "missing");
        // A list of condition lists, so a place carries two indices: "[0].isClosed[1][2]" is the
        // third condition in the second list of the first tag.
        const DataList& closed = listOf(lookup(t, "isClosed"));
        for (size_t j = 0; j < closed.size(); ++j)
            checkConditions(closed[j], file, at(dot(at("", i), "isClosed"), j));
    }
    // The map is the only way between areas (doors and travel events stay inside one).
    for (const std::string& area : sortedKeys(entries)) {
        // The loop above goes from the tags to the areas; this one goes back, to find areas that
        // no tag names.
        bool tagged = std::any_of(tags.begin(), tags.end(), [&](const DataValue& t) {
            return lookup(mapOf(t), "path").asString() == area;
        });
        if (!tagged) report(file, area, "no map tag leads to this area of main_street in scene/path.xml");
    }
    needPicture("img/map.png", file, "");
    needPicture("img/menu.png", file, "");
}

void ContentChecker::checkTips() {
    for (const char* name : {"script/tips/tip1.xml", "script/tips/tip2.xml"}) {
        const DataList tips = listOf(loadRoot(name, false));
        for (size_t i = 0; i < tips.size(); ++i) {
            if (!isEntry(tips[i], name, at("", i))) continue;
            const DataMap& t = tips[i].asMap();
            if (!has(t, "conds"))
                report(name, dot(at("", i), "conds"), "every tip needs conditions");
            else
                checkConditions(t.at("conds"), name, dot(at("", i), "conds"));
            needScript(lookup(t, "name").asString(), name, dot(at("", i), "name"));
        }
        // An empty list of conditions holds at any time, so the last tip can always be shown. The
        // list is tested for being empty first, because back() needs an element.
        if (tips.empty() || !listOf(lookup(mapOf(tips.back()), "conds")).empty())
            report(name, "", "must end with an entry whose conditions are empty");
    }
}

void ContentChecker::checkQuestions() {
    for (int l = 0; l < 2; ++l) {
        std::string file = std::string("script/dialogue/questionList_") + kLanguages[l] + ".xml";
        for (const std::string& q : sortedKeys(questions_[l])) {
            const DataList& answers = listOf(questions_[l].at(q));
            if (answers.empty()) report(file, q, "no answers");
            for (size_t i = 0; i < answers.size(); ++i) {
                const DataList& a = listOf(answers[i]);
                // An answer is the pair of a script key and a text, so a[0] is only read once the
                // size is known. Targets of Chinese answers are looked up only for questions the
                // English file lacks; for the others checkParity() has compared them with the
                // English ones.
                if (a.size() != 2)
                    report(file, at(q, i), "an answer is a script key and a text");
                else if (l == 0 || !has(questions_[0], q))
                    needScript(a[0].asString(), file, at(q, i));
            }
        }
    }
}

void ContentChecker::checkDefaults() {
    const std::string file = "independentValue.xml";
    const DataMap& values = newGame_;
    for (const char* section : {"basic", "event", "stuff"})
        if (!isMap(lookup(values, section))) report(file, section, "section missing");
    // Story flags and evidence counts are whole numbers that conditions compare.
    for (const char* section : {"event", "stuff"})
        for (const auto& kv : mapOf(lookup(values, section)))
            if (!isInt(kv.second)) report(file, dot(section, kv.first), "wrong type: must be an integer");
    // Without this section each field below would be reported as missing too; the one report above
    // is enough.
    if (!isMap(lookup(values, "basic"))) return;
    const DataMap& basic = lookup(values, "basic").asMap();
    for (const char* key : {"month", "day", "hour", "area", "case", "follower_code"}) {
        if (!has(basic, key))
            report(file, dot("basic", key), "missing");
        else if (!isInt(basic.at(key)))
            report(file, dot("basic", key), "wrong type: must be an integer");
    }
    for (const char* key : {"scene", "path", "follower"}) {
        if (!has(basic, key))
            report(file, dot("basic", key), "missing");
        else if (!isString(basic.at(key)))
            report(file, dot("basic", key), "wrong type: must be a string");
    }

    // These are read before it is known that they are integers. The isInt() in each test keeps a
    // missing or wrongly typed value, reported above, from also being called out of range.
    const int month = lookup(basic, "month").asInt();
    const int hour = lookup(basic, "hour").asInt();
    if (isInt(lookup(basic, "month")) && (month < 1 || month > 12))
        report(file, "basic.month", "must be 1 to 12");
    if (isInt(lookup(basic, "hour")) && (hour < 0 || hour > 23))
        report(file, "basic.hour", "must be 0 to 23");
    // The value of "scene" is looked up as an area of path.xml, and "path" as the file path of one
    // of that area's scenes.
    std::string area = lookup(basic, "scene").asString();
    std::string path = lookup(basic, "path").asString();
    const DataMap& scenes = mapOf(lookup(paths_, area));
    // The scene's name is not stored, so it is found by its path. basic.area must then be that
    // scene's code: if path.xml gives the scene the code 2, the new game must start with area 2,
    // and with 0 if it lists no code.
    std::string scene;
    for (const auto& kv : scenes)
        if (kv.first != "code" && kv.second.asString() == path) scene = kv.first;
    if (scene.empty())
        report(file, "basic.path", "'" + path + "' is not a scene of '" + area + "' in scene/path.xml");
    else if (isInt(lookup(basic, "area")) &&
             lookup(basic, "area").asInt() != lookup(mapOf(lookup(scenes, "code")), scene).asInt())
        report(file, "basic.area", "must be the code of '" + scene + "' in scene/path.xml");
    if (lookup(basic, "case").asInt() != 0) report(file, "basic.case", "a new game starts at case 0");
    // A follower's code goes with its id: "null" 0, "reporter" 1, "xiameng" 2.
    const std::string follower = lookup(basic, "follower").asString();
    const int code = follower == "null" ? 0 : follower == "reporter" ? 1 : follower == "xiameng" ? 2 : -1;
    // -1 marks an id outside the table. It is reported as such, and follower_code is then not
    // compared, since there is nothing to compare it with.
    if (code < 0)
        report(file, "basic.follower", "'" + follower + "' is neither \"null\" nor a follower");
    else if (isInt(lookup(basic, "follower_code")) && lookup(basic, "follower_code").asInt() != code)
        report(file, "basic.follower_code", "must be " + std::to_string(code) + " for '" + follower + "'");
}

// No key is required here: a missing "lan" or "msc" passes. The range is only tested on integers,
// so a value of the wrong type gets a single report.
void ContentChecker::checkGlobals() {
    const std::string file = "globalValue.xml";
    const DataMap values = mapOf(loadRoot(file, true));
    for (const std::string& key : sortedKeys(values))
        if (!isInt(values.at(key))) report(file, key, "wrong type: must be an integer");
    // "lan" picks the texts (anything else shows none) and "msc" switches the music.
    for (const char* key : {"lan", "msc"})
        if (isInt(lookup(values, key)) && lookup(values, key).asInt() != 0 &&
            lookup(values, key).asInt() != 1)
            report(file, key, "must be 0 or 1");
}

// Empties all that the checks collect, so that it can be called again on the same object. If
// skeletonsSeen_ were kept while animations_ was emptied, needSkeleton() would return early and no
// animation would be found.
std::vector<ContentProblem> ContentChecker::run() {
    problems_.clear();
    reported_.clear();
    skeletonsSeen_.clear();
    animations_.clear();
    pictures_.clear();
    sceneKeys_.clear();
    codedScenes_.clear();
    // Done first, because pictureProblem() would otherwise decode each picture alone, on this
    // thread, when it is first named.
    decodeAllPictures();
    loadAll();
    // Skeletons first, so the animation events can be checked against them.
    checkCharacters();
    checkPassersby();
    checkLanguages();
    checkParity();
    checkScripts();
    checkEntries();
    checkReactions();
    checkItems();
    checkPlaces();
    checkMap();
    checkTips();
    checkQuestions();
    checkDefaults();
    checkGlobals();
    checkFont();
    // The callback sends these findings through report(), so they join problems_ after the others
    // and repeats are dropped.
    TextChecks(root_).run([this](const std::string& file, const std::string& key, int step,
                                 const std::string& message) { report(file, key, step, message); });
    return problems_;
}
