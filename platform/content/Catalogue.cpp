/*
 * Turns catalogue JSON into a checked Catalogue and back, and answers lookups on it. Parse reads
 * bundles, then entries, then locators, because each step is checked against what the earlier ones
 * stored; the first problem ends it with a reason in `error`. AddBundle and AddEntry store without
 * such checks, so the lookups also cope with names that lead nowhere. A lookup goes from key to
 * entry name to bundle, and WithDependencies then lists what that bundle needs.
 */
#include "platform/content/Catalogue.h"

#include <nlohmann/json.hpp>

#include "platform/content/ContentAddress.h"
#include "platform/content/Sha256.h"

namespace Platform::Content {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Names that pass are joined to folder paths elsewhere, so no separator may get through; refusing
// a leading '.' also rules out "." and "..".
bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

namespace {

// An absent optional member leaves `out` as it was and succeeds, but a member of the wrong type is
// an error even when optional.
bool ReadString(const Json& object, const char* key, std::string& out, bool required,
                std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) error = std::string("missing \"") + key + "\"";
        return !required;
    }
    if (!it->is_string()) {
        error = std::string("\"") + key + "\" is not a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// An absent list counts as empty. Values are appended, so `out` should start empty, and it may be
// partly filled on failure.
bool ReadStringList(const Json& object, const char* key, std::vector<std::string>& out,
                    std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_array()) {
        error = std::string("\"") + key + "\" is not a list";
        return false;
    }
    for (const Json& item : *it) {
        if (!item.is_string()) {
            error = std::string("\"") + key + "\" holds a value that is not a text";
            return false;
        }
        out.push_back(item.get<std::string>());
    }
    return true;
}

// On failure `b` may be half filled, so the caller must drop it.
bool ParseBundle(const Json& j, BundleInfo& b, std::string& error) {
    if (!j.is_object()) {
        error = "a bundle is not an object";
        return false;
    }
    if (!ReadString(j, "name", b.name, true, error) ||
        !ReadString(j, "version", b.version, false, error) ||
        !ReadString(j, "file", b.file, true, error) ||
        !ReadString(j, "sha256", b.sha256, true, error) ||
        !ReadStringList(j, "dependencies", b.dependencies, error))
        return false;
    if (!IsPlainFileName(b.name)) {
        error = "bad bundle name \"" + b.name + "\"";
        return false;
    }
    if (!IsPlainFileName(b.file)) {
        error = "bad file name \"" + b.file + "\" of bundle \"" + b.name + "\"";
        return false;
    }
    // The JSON library marks only non-negative whole numbers as unsigned, so -1 and 1.5 are both
    // refused here. The limit itself, 2^40 bytes, is still accepted.
    auto size = j.find("size");
    if (size == j.end() || !size->is_number_unsigned() ||
        size->get<uint64_t>() > Catalogue::kMaxBundleBytes) {
        error = "bad size of bundle \"" + b.name + "\"";
        return false;
    }
    b.size = size->get<uint64_t>();
    if (!IsSha256Hex(b.sha256)) {
        error = "bad sha256 of bundle \"" + b.name + "\"";
        return false;
    }
    // Digests are compared as plain text later, so they are kept in one letter case: "AB" becomes
    // "ab".
    for (char& c : b.sha256)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    return true;
}

}  // namespace

std::optional<Catalogue> Catalogue::Parse(std::string_view text, std::string& error) {
    // With exceptions turned off, malformed text gives a discarded value instead of a throw.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    auto format = root.find("format");
    if (format == root.end() || !format->is_number_integer() || format->get<int64_t>() != kFormat) {
        error = "unsupported catalogue format";
        return std::nullopt;
    }
    Catalogue c;
    if (!ReadString(root, "version", c.version_, false, error)) return std::nullopt;

    auto bundles = root.find("bundles");
    if (bundles == root.end() || !bundles->is_array()) {
        error = "missing \"bundles\" list";
        return std::nullopt;
    }
    // File names are tracked apart from bundle names, because two bundles with different names
    // could otherwise claim the same file in the cache.
    std::set<std::string, std::less<>> files;
    for (const Json& j : *bundles) {
        BundleInfo b;
        if (!ParseBundle(j, b, error)) return std::nullopt;
        if (!files.insert(b.file).second) {
            error = "duplicate bundle file \"" + b.file + "\"";
            return std::nullopt;
        }
        // The name is copied first because emplace may move from `b` even when it refuses the
        // duplicate, and the message still needs it.
        const std::string name = b.name;
        if (!c.bundles_.emplace(name, std::move(b)).second) {
            error = "duplicate bundle \"" + name + "\"";
            return std::nullopt;
        }
    }
    // Dependencies are checked once all bundles are in, so a bundle may name one listed after it.
    // Cycles are accepted.
    for (const auto& [name, b] : c.bundles_) {
        for (const std::string& dep : b.dependencies) {
            if (!c.bundles_.count(dep)) {
                error = "bundle \"" + name + "\" depends on missing bundle \"" + dep + "\"";
                return std::nullopt;
            }
        }
    }

    auto addresses = root.find("addresses");
    if (addresses != root.end()) {
        if (!addresses->is_object()) {
            error = "\"addresses\" is not an object";
            return std::nullopt;
        }
        for (const auto& [entry, bundle] : addresses->items()) {
            if (const std::string problem = AddressProblem(entry); !problem.empty()) {
                error = "bad entry name: " + problem;
                return std::nullopt;
            }
            // The type test must come first, since get<std::string>() throws on a value that is
            // not a text.
            if (!bundle.is_string() || !c.bundles_.count(bundle.get<std::string>())) {
                error = "entry \"" + entry + "\" names a missing bundle";
                return std::nullopt;
            }
            c.entries_.emplace(entry, bundle.get<std::string>());
        }
    }

    // An absent "locators" gives the default locator, with its keys in the sorted order of the
    // entry map; a present but empty list gives no locators at all.
    auto locators = root.find("locators");
    if (locators == root.end()) {
        ResourceLocator all{"remote", {}};
        for (const auto& [entry, bundle] : c.entries_) all.keys.push_back(entry);
        c.locators_.push_back(std::move(all));
    } else {
        if (!locators->is_array()) {
            error = "\"locators\" is not a list";
            return std::nullopt;
        }
        for (const Json& j : *locators) {
            ResourceLocator l;
            if (!j.is_object() || !ReadString(j, "id", l.id, true, error) ||
                !ReadStringList(j, "keys", l.keys, error)) {
                // A value that is not an object stops the test before either reader can give a
                // reason, so one is supplied here.
                if (error.empty()) error = "a locator is not an object";
                return std::nullopt;
            }
            // A key may be an extensionless address: "Config/Card" passes when "Config/Card.txt"
            // is an entry. It is kept as written, not replaced by the entry name.
            for (const std::string& key : l.keys) {
                if (!c.ResolveEntry(key)) {
                    error = "locator \"" + l.id + "\" has unknown key \"" + key + "\"";
                    return std::nullopt;
                }
            }
            c.locators_.push_back(std::move(l));
        }
    }
    return c;
}

// The ordered JSON type keeps members in insertion order, while bundles and entries come sorted
// from their maps. Locators keep the order in which they were added.
std::string Catalogue::ToJson() const {
    OrderedJson root;
    root["format"] = kFormat;
    root["version"] = version_;
    OrderedJson locators = OrderedJson::array();
    for (const auto& l : locators_) locators.push_back({{"id", l.id}, {"keys", l.keys}});
    root["locators"] = std::move(locators);
    OrderedJson bundles = OrderedJson::array();
    for (const auto& [name, b] : bundles_) {
        bundles.push_back({{"name", b.name},
                           {"version", b.version},
                           {"file", b.file},
                           {"size", b.size},
                           {"sha256", b.sha256},
                           {"dependencies", b.dependencies}});
    }
    root["bundles"] = std::move(bundles);
    OrderedJson addresses = OrderedJson::object();
    for (const auto& [entry, bundle] : entries_) addresses[entry] = bundle;
    root["addresses"] = std::move(addresses);
    return root.dump(1);
}

// A bundle of the same name is replaced, where Parse would refuse it. The name is copied out
// before the bundle is moved.
void Catalogue::AddBundle(BundleInfo bundle) {
    std::string name = bundle.name;
    bundles_[std::move(name)] = std::move(bundle);
}

void Catalogue::AddEntry(std::string entry, std::string bundle) {
    entries_[std::move(entry)] = std::move(bundle);
}

// The map of bundles has no transparent comparator, unlike the map of entries, so the lookup needs
// a real std::string.
const BundleInfo* Catalogue::FindBundle(std::string_view name) const {
    auto it = bundles_.find(std::string(name));
    return it == bundles_.end() ? nullptr : &it->second;
}

// An exact entry name wins; only then are the candidates of the extension rule tried, ".txt"
// before ".json". The result points to the map's own key, not to `key`.
const std::string* Catalogue::ResolveEntry(std::string_view key) const {
    if (auto it = entries_.find(key); it != entries_.end()) return &it->first;
    for (const std::string& name : CandidateNames(key)) {
        if (auto it = entries_.find(name); it != entries_.end()) return &it->first;
    }
    return nullptr;
}

// ResolveEntry returns a key of the entry map, so the second find cannot miss. The result is still
// null when AddEntry named a bundle that was never added.
const BundleInfo* Catalogue::BundleOf(std::string_view key) const {
    const std::string* entry = ResolveEntry(key);
    if (!entry) return nullptr;
    return FindBundle(entries_.find(*entry)->second);
}

// Bundles are marked as seen when first met, so shared ones and cycles appear once. If a needs b
// and c, and b needs c, the stack grows a, b, c and the output is c, b, a. Dependencies the
// catalogue lacks are skipped. The last pointer is to the caller's own `bundle`, which must
// outlive the list.
std::vector<const BundleInfo*> Catalogue::WithDependencies(const BundleInfo& bundle) const {
    std::vector<const BundleInfo*> out;
    std::set<std::string, std::less<>> seen;
    // Depth-first with an explicit stack: dependencies before the bundle that needs them.
    struct Step {
        const BundleInfo* bundle;
        size_t next;
    };
    std::vector<Step> stack{{&bundle, 0}};
    seen.insert(bundle.name);
    while (!stack.empty()) {
        Step& top = stack.back();
        if (top.next < top.bundle->dependencies.size()) {
            // `next` advances before the push, because push_back may reallocate the stack and
            // leave `top` dangling; the loop fetches it again.
            const std::string& dep = top.bundle->dependencies[top.next++];
            if (seen.insert(dep).second) {
                if (const BundleInfo* d = FindBundle(dep)) stack.push_back({d, 0});
            }
            continue;
        }
        out.push_back(top.bundle);
        stack.pop_back();
    }
    return out;
}

}  // namespace Platform::Content
