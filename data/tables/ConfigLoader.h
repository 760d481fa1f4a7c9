#pragma once
// Loads all 32 data tables once per process: every text asset is requested at once, the requests
// are awaited in list order, and after the last has arrived every table is created and parsed in
// load order within one step; then the requests are released and the routine ends one frame later.
//
// A table whose asset cannot be loaded is still created, empty, with one error line, so that every
// reader finds all 32 tables once the routine has ended.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/ConfigManagerBase.h"
#include "platform/content/IContentProvider.h"
#include "platform/routine/Routine.h"

namespace Config {

class ConfigLoader {
  public:
    struct TableEntry {
        std::string_view address;                   // the text asset, a content catalogue key
        std::string_view className;                 // the manager's class name
        void (*load)(std::string_view contents);    // LoadConfig of the manager
        std::unique_ptr<IConfigTable> (*create)();  // a fresh manager, not registered
        std::string (*header)();  // every registered column name, tab-separated, in declared order
    };

    // The tables in load order.
    static std::span<const TableEntry> Tables();

    // The loading routine (not started), over the process-wide content provider or a given one.
    static Platform::Routine LoadAllConfigs();
    static Platform::Routine LoadAllConfigs(
        std::shared_ptr<Platform::Content::IContentProvider> provider);

    // Creates the manager (it publishes itself as its class's instance), registers it and feeds it
    // the text. A failure that escapes the manager base is logged and loading goes on.
    template <typename DerType>
    static void LoadConfig(std::string_view contents) {
        Subscribe();
        IConfigTable* table = nullptr;
        try {
            auto manager = std::make_unique<DerType>();
            table = manager.get();
            s_allConfigs.push_back(std::move(manager));
            table->ProcessCSV(contents);
        } catch (const std::exception& e) {
            LogLoadFailure(DerType::kClassName, TableLog::Describe(e));
        } catch (...) {
            LogLoadFailure(DerType::kClassName, "unknown failure");
        }
    }

    // Every manager created so far, in creation order.
    static const std::vector<std::unique_ptr<IConfigTable>>& allConfigs() { return s_allConfigs; }

    // Process-end clean-up: disposes every manager in creation order, then drops them (their
    // instances read nullptr afterwards). Also used by tests between loads.
    static void Unload();

  private:
    static void Subscribe();
    static void LogLoadFailure(std::string_view className, std::string_view failure);

    static inline std::vector<std::unique_ptr<IConfigTable>> s_allConfigs;
};

}  // namespace Config
