// One tagged line on stderr for what a developer must see ("ASSET: missing img/x.png").
// logOnce() says a given line only once per process.
#pragma once

#include <string>

namespace engine {

void logLine(const std::string& tag, const std::string& message);
void logOnce(const std::string& tag, const std::string& message);
/// Silences the log (tests that provoke errors on purpose); returns the previous setting.
bool setLogQuiet(bool quiet);

}  // namespace engine
