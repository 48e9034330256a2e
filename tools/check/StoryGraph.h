// The map of a data folder's story, drawn by Graphviz: every location (grouped by area) with its
// doors and scene ends, labelled with the conditions that open them, and the map's tags with the
// conditions that close them; for each case a cluster of the entry situations that start by
// themselves (joined to their location, with the flags that select them) and of the scripts that
// change the story: which flags they set, which evidence they give, where they lead.
#pragma once

#include <string>

#include "engine/files/DataValue.h"

class StoryGraph {
public:
    explicit StoryGraph(std::string assetsDir);

    /// The graph in Graphviz's DOT language.
    std::string dot();
    /// Writes the graph to `path`: DOT itself for a ".dot" file, else drawn by Graphviz's `dot` in
    /// the format the extension names (".svg", ".png", ".pdf"). False with a reason.
    bool draw(const std::string& path, std::string* error);

private:
    engine::DataValue load(const std::string& rel) const;
    std::string root_;
};
