/*
 * Packs a content folder into bundle files and writes the catalogue that describes them.
 * BuildContentBundles first reads the accepted files into memory by group, then applies the
 * optional layout file, then writes each group as a bundle while filling the catalogue. The
 * catalogue and its hash are written after the bundles they describe, through the same
 * WriteFileAtomically. Sorted groups and entries keep the output independent of the order in which
 * the folder is listed.
 */
#include "platform/content/ContentBuilder.h"

#include <unistd.h>
#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/content/BundleArchive.h"
#include "platform/content/ContentAddress.h"
#include "platform/content/Sha256.h"
#include "platform/log/Log.h"

namespace Platform::Content {

namespace fs = std::filesystem;

bool WriteFileAtomically(const fs::path& file, std::string_view bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // The temporary file sits in the target's folder so that the rename stays within one file
    // system. For "catalogue.json" and process 42 it is ".catalogue.json.42.tmp".
    const fs::path temp = file.parent_path() / ("." + file.filename().string() + "." +
                                                std::to_string(getpid()) + ".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing before the test brings out write errors still held in the buffer; a failed
        // open, such as in a folder that could not be created, shows up here too.
        out.flush();
        if (!out) {
            error = "cannot write " + temp.string();
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        error = "cannot rename " + temp.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

namespace {

// Works byte by byte, so "My Art" gives "my_art" and a two-byte UTF-8 letter gives "__". Folders
// that map to the same name, such as "UI" and "ui", share one bundle.
std::string BundleNameOf(const std::string& folder) {
    std::string name;
    for (char c : folder) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        name.push_back(ok ? c : '_');
    }
    if (!name.empty() && name.front() == '.') name.front() = '_';
    // With '-', 16 digits and ".bundle" added, 100 characters grow to 124, within the 128 that
    // IsPlainFileName allows.
    if (name.size() > 100) name.resize(100);
    return name;
}

bool ReadFile(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The generic form separates with '/', as content addresses require.
std::string Utf8(const fs::path& p) {
    const std::u8string s = p.generic_u8string();
    return std::string(s.begin(), s.end());
}

}  // namespace

// `ok` turns true only at the very end. On an earlier return `error` holds the reason, and bundles
// already written stay in `outFolder`.
ContentBuildResult BuildContentBundles(const fs::path& contentFolder, const fs::path& outFolder) {
    ContentBuildResult result;
    std::error_code ec;
    if (!fs::is_directory(contentFolder, ec)) {
        result.error = "no content folder " + contentFolder.string();
        return result;
    }
    std::map<std::string, std::vector<BundleArchive::Entry>> groups;
    for (auto it = fs::recursive_directory_iterator(contentFolder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path relative = fs::relative(it->path(), contentFolder, ec);
        const std::string name = Utf8(relative);
        const std::string first = Utf8(*relative.begin());
        const std::string last = Utf8(relative.filename());
        // "Resources" is left out only at the top level. Testing the last component is enough for
        // hidden folders, since the walk never enters one.
        if (first == "Resources" || last.front() == '.') {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || name == kLayoutFile) continue;
        if (const std::string problem = AddressProblem(name); !problem.empty()) {
            Debug::LogWarning("Content build: skipping \"" + name + "\": " + problem);
            continue;
        }
        BundleArchive::Entry entry{name, {}};
        if (!ReadFile(it->path(), entry.bytes)) {
            result.error = "cannot read " + it->path().string();
            return result;
        }
        // Files at the top go to "root", which they share with a folder of that name if there is
        // one.
        const std::string group = relative.has_parent_path() ? BundleNameOf(first) : "root";
        groups[group].push_back(std::move(entry));
    }
    if (ec) {
        result.error = "cannot list " + contentFolder.string() + ": " + ec.message();
        return result;
    }

    std::map<std::string, std::vector<std::string>> dependencies;
    if (fs::exists(contentFolder / kLayoutFile)) {
        std::string text;
        ReadFile(contentFolder / kLayoutFile, text);
        const auto layout = nlohmann::json::parse(text, nullptr, false);
        if (layout.is_discarded() || !layout.is_object()) {
            result.error = std::string("malformed ") + kLayoutFile;
            return result;
        }
        // Keys and values here are bundle names, not folder names: "ui" for the folder "UI".
        // Values of another type are passed over.
        if (auto deps = layout.find("dependencies"); deps != layout.end() && deps->is_object()) {
            for (const auto& [bundle, list] : deps->items()) {
                if (!list.is_array()) continue;
                for (const auto& d : list)
                    if (d.is_string()) dependencies[bundle].push_back(d.get<std::string>());
            }
        }
    }

    fs::create_directories(outFolder, ec);
    Catalogue& catalogue = result.catalogue;
    std::string allHashes;
    ResourceLocator locator{"remote", {}};
    for (auto& [group, entries] : groups) {
        // Directory listing order is unspecified; without this sort the same content could give
        // other bytes, and so another digest and file name.
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.name < b.name; });
        const std::string bytes = BundleArchive::Write(entries);
        BundleInfo info;
        info.name = group;
        info.sha256 = Sha256Hex(bytes);
        info.version = info.sha256.substr(0, 16);
        info.file = group + "-" + info.version + ".bundle";
        info.size = bytes.size();
        // Unknown bundles and the bundle itself are dropped, as Catalogue::Parse refuses a
        // dependency it cannot find.
        for (const std::string& dep : dependencies[group])
            if (groups.count(dep) && dep != group) info.dependencies.push_back(dep);
        if (!WriteFileAtomically(outFolder / info.file, bytes, result.error)) return result;
        for (const auto& e : entries) {
            catalogue.AddEntry(e.name, group);
            locator.keys.push_back(e.name);
        }
        // Must come before the move of `info` below. The catalogue version is derived from these
        // digests in group order, so it follows the bundles' bytes.
        allHashes += info.sha256;
        catalogue.AddBundle(std::move(info));
    }
    catalogue.SetVersion(Sha256Hex(allHashes).substr(0, 16));
    catalogue.AddLocator(std::move(locator));
    result.catalogueText = catalogue.ToJson();
    // The hash goes last, so a client that sees a new hash finds the matching catalogue already in
    // place.
    if (!WriteFileAtomically(outFolder / kCatalogueFile, result.catalogueText, result.error) ||
        !WriteFileAtomically(outFolder / kCatalogueHashFile, Sha256Hex(result.catalogueText),
                             result.error))
        return result;
    result.ok = true;
    return result;
}

}  // namespace Platform::Content
