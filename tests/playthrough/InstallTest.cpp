// What `cmake --install` ships: the program, its data with the staged font, the launcher entry and
// the icon; the installed program starts on its own data from anywhere, without options.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "data/TempDir.h"
#include "support/RunCommand.h"

namespace {

TEST(Install, InstalledGameFindsItsDataAndShipsLauncherAndIcon) {
    TempDir prefix, home;
    std::string log;
    ASSERT_EQ(runCommand("'" DUSKFALL_CMAKE_COMMAND "' --install '" DUSKFALL_BINARY_DIR "' --prefix '" +
                             prefix.path() + "'",
                         &log),
              0)
        << log;
    for (const char* file :
         {"bin/duskfall", "share/duskfall/assets/fonts/black.ttf",
          "share/duskfall/assets/script/event_list.xml", "share/applications/duskfall.desktop",
          "share/icons/hicolor/256x256/apps/duskfall.png"})
        EXPECT_TRUE(prefix.has(file)) << file;
    const std::string desktop = prefix.read("share/applications/duskfall.desktop");
    EXPECT_NE(desktop.find("\nExec=duskfall\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nIcon=duskfall\n"), std::string::npos) << desktop;

    // Started from a folder without any data, with saves in a private XDG data folder.
    std::string out;
    const int status =
        runCommand("cd '" + home.path() + "' && XDG_DATA_HOME='" + home.path() + "' '" + prefix.path() +
                       "bin/duskfall' --headless --frames 2 --language en --dump '" + home.path() + "d.json'",
                   &out);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("ASSET"), std::string::npos) << "the installed game misses data: " << out;
    const nlohmann::json state = nlohmann::json::parse(home.read("d.json"));
    EXPECT_EQ(state["scene"], "menu");
    EXPECT_EQ(state["title_menu"]["slots"].size(), 6u);
    EXPECT_TRUE(home.has("duskfall/global_value.xml"));
}

}  // namespace
