#pragma once
// Loads the client's sample tables from the content folder, for the demo server's tests that
// check its data against them; unloads them when the scope ends.
#include <fstream>
#include <sstream>
#include <string>

#include "data/tables/ConfigLoader.h"
#include "platform/core/Engine.h"

namespace Testing::Demo {

class SampleTables {
  public:
    SampleTables() {
        for (const Config::ConfigLoader::TableEntry& entry : Config::ConfigLoader::Tables()) {
            std::ifstream in(std::string(CLIENT_CONTENT_DIR) + "/" + std::string(entry.address));
            std::stringstream text;
            text << in.rdbuf();
            entry.load(text.str());
        }
    }
    ~SampleTables() { Config::ConfigLoader::Unload(); }
    SampleTables(const SampleTables&) = delete;
    SampleTables& operator=(const SampleTables&) = delete;

  private:
    Platform::Engine engine_;
};

}  // namespace Testing::Demo
