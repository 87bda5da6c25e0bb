#include "engine/save/SaveStore.h"

#include <unistd.h>

#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "engine/save/AtomicFile.h"
#include "engine/util/JsonRead.h"

namespace engine {
namespace {

constexpr std::string_view owner = "SaveStore";

// The address form the game uses, for error lines: "save00?tag=timeStamp", or "myItem" for the
// whole value under the empty tag.
std::string addressText(std::string_view file, std::string_view tag) {
    std::string text(file);
    if (!tag.empty()) text += "?tag=" + std::string(tag);
    return text;
}

}  // namespace

std::unique_ptr<SaveStore> SaveStore::open(const std::filesystem::path& dir, std::string& error) {
    if (!AtomicFile::prepareDirectory(dir, error)) return nullptr;
    AtomicFile::removeStaleTemporaries(dir);
    std::unique_ptr<SaveStore> store(new SaveStore(dir));
    if (!store->finishInterruptedChange(error)) return nullptr;
    return store;
}

// The journal holds the complete new bytes of every file of a change: {"files": {name: text}}.
// Once it is on the disk the change has happened; writing the files again is harmless.
bool SaveStore::finishInterruptedChange(std::string& error) {
    const std::filesystem::path journal = dir_ / journalName;
    if (::access(journal.c_str(), F_OK) != 0) return true;
    std::string bytes, why;
    nlohmann::json doc;
    std::vector<std::pair<std::string, std::string>> files;
    bool readable = AtomicFile::readRegular(journal, bytes, why) && parseJson(bytes, doc, why);
    if (readable) {
        const auto list = doc.is_object() ? doc.find("files") : doc.end();
        if (list == doc.end() || !list->is_object()) {
            why = "it is not a list of files";
            readable = false;
        } else {
            try {
                for (const auto& [name, content] : list->items()) {
                    AtomicFile::checkName(name);
                    files.emplace_back(name, content.get<std::string>());
                }
            } catch (const std::exception& e) {
                why = e.what();
                readable = false;
            }
        }
    }
    if (!readable) {
        // It is renamed into place whole, so only outside damage gets here; the files are as
        // they were before that change began.
        const std::filesystem::path aside = AtomicFile::keepAside(journal);
        Log::error(std::string(owner) + ": the journal of an unfinished change is damaged (" + why +
                   ") and was not applied" +
                   (aside.empty() ? "" : "; kept aside as " + aside.filename().string()));
        if (!aside.empty()) ::unlink(journal.c_str());
        return true;
    }
    for (const auto& [name, content] : files) {
        if (!AtomicFile(dir_, name).write(content, why)) {
            error = "cannot finish the last change to the saves in " + dir_.string() + ": " + why;
            return false;
        }
    }
    ::unlink(journal.c_str());
    if (!AtomicFile::syncDirectory(dir_, why)) Log::error(why);
    Log::info(std::string(owner) + ": finished the last change, interrupted before it was " +
              "written (" + std::to_string(files.size()) + " files)");
    return true;
}

SaveAddress SaveStore::parseAddress(std::string_view address) {
    constexpr std::string_view tagQuery = "?tag=";
    SaveAddress result;
    std::size_t query = address.find('?');
    result.file = std::string(address.substr(0, query));
    if (query != std::string_view::npos) {
        if (address.substr(query, tagQuery.size()) != tagQuery) {
            throw std::invalid_argument("invalid save address \"" + std::string(address) +
                                        "\": expected <file>?tag=<name>");
        }
        result.tag = std::string(address.substr(query + tagQuery.size()));
    }
    AtomicFile::checkName(result.file);
    return result;
}

bool SaveStore::exists(std::string_view file) {
    return document(file) != nullptr;
}

bool SaveStore::exists(std::string_view file, std::string_view tag) {
    const nlohmann::json* doc = document(file);
    return doc != nullptr && doc->contains(tag);
}

bool SaveStore::deleteFile(std::string_view file) {
    AtomicFile target(dir_, file);
    if (auto staged = staged_.find(file); staged != staged_.end()) staged_.erase(staged);
    std::string error;
    if (!target.remove(error)) {
        Log::error(std::string(owner) + ": cannot delete " + std::string(file) + ": " + error);
        cache_.erase(std::string(file));  // partly deleted: read it again from the disk
        return false;
    }
    cache_.insert_or_assign(std::string(file), std::nullopt);
    return true;
}

const nlohmann::json* SaveStore::document(std::string_view file) {
    if (auto staged = staged_.find(file); staged != staged_.end()) return &staged->second.doc;
    auto cached = cache_.find(file);
    if (cached == cache_.end()) {
        // Only a name that passed this check is ever staged or cached.
        const AtomicFile source(dir_, file);
        nlohmann::json doc;
        std::optional<nlohmann::json> entry;
        if (source.readObject(doc, owner)) entry = std::move(doc);
        cached = cache_.emplace(std::string(file), std::move(entry)).first;
    }
    return cached->second ? &*cached->second : nullptr;
}

SaveStore::Lookup SaveStore::findValue(const nlohmann::json& doc, std::string_view tag,
                                       const std::string& typeName, const nlohmann::json*& value,
                                       std::string& why) {
    auto entry = doc.find(tag);
    if (entry == doc.end()) return Lookup::absent;
    auto type = entry->is_object() ? entry->find("type") : entry->end();
    if (!entry->is_object() || type == entry->end() || !type->is_string() ||
        !entry->contains("value")) {
        why = "is not a typed value";
        return Lookup::unusable;
    }
    if (*type != typeName) {
        why = "was saved as " + type->get<std::string>() + ", not as " + typeName;
        return Lookup::unusable;
    }
    value = &(*entry)["value"];
    return Lookup::found;
}

const nlohmann::json* SaveStore::recover(std::string_view file, std::string_view tag,
                                         const std::string& why,
                                         const std::function<bool(const nlohmann::json&)>& fits) {
    const std::string address = addressText(file, tag);
    Log::error(std::string(owner) + ": " + address + " " + why);
    // A change in progress holds newer values than any copy on the disk: nothing to go back to.
    if (staged_.contains(file) || keptAside_.contains(file)) return nullptr;
    keptAside_.emplace(file);
    nlohmann::json backup;
    if (!AtomicFile(dir_, file).recoverFromBackup(address + " " + why, backup, owner, fits))
        return nullptr;
    keptAside_.erase(std::string(file));
    auto& entry = cache_.insert_or_assign(std::string(file), std::move(backup)).first->second;
    return &*entry;
}

bool SaveStore::writeEntry(std::string_view file, std::string_view tag, const std::string& typeName,
                           nlohmann::json value) {
    AtomicFile::checkName(file);
    const nlohmann::json* current = document(file);
    nlohmann::json entry = {{"type", typeName}, {"value", std::move(value)}};
    // The same value again (the wallet while nothing is earned) is already what the file holds.
    // Not for a file kept aside: the disk no longer holds what the cache does.
    if (current && !keptAside_.contains(file)) {
        const auto same = current->find(std::string(tag));
        if (same != current->end() && *same == entry) return true;
    }
    // Changed on a copy: when the write fails the cache must still match the disk.
    Staged next{current ? *current : nlohmann::json::object(), {}};
    next.doc[std::string(tag)] = std::move(entry);
    try {
        next.bytes = next.doc.dump(1);
    } catch (const nlohmann::json::exception& e) {
        // A string that is not UTF-8.
        Log::error(std::string(owner) + ": cannot save " + addressText(file, tag) + ": " +
                   e.what());
        return false;
    }
    staged_.insert_or_assign(std::string(file), std::move(next));
    if (openChanges_ > 0) return true;
    std::string error;
    if (writeStaged(error, durable_)) return true;
    Log::error(std::string(owner) + ": cannot save " + addressText(file, tag) + ": " + error);
    return false;
}

SaveStore::~SaveStore() {
    flush();
}

void SaveStore::setDurable(bool durable) {
    if (durable && !durable_) flush();
    durable_ = durable;
}

bool SaveStore::flush() {
    if (unsynced_.empty()) return true;
    std::set<std::string, std::less<>> files = std::move(unsynced_);
    unsynced_.clear();
    std::string error;
    bool ok = true;
    for (const std::string& name : files) {
        if (!AtomicFile(dir_, name).sync(error)) {
            ok = false;
            unsynced_.insert(name);
        }
    }
    if (ok) ok = AtomicFile::syncDirectory(dir_, error);
    if (!ok) Log::error(std::string(owner) + ": cannot put the saves on the disk: " + error);
    return ok;
}

bool SaveStore::writeStaged(std::string& error, bool synced) {
    // A synced write also makes the versions before it durable (its backup among them).
    if (synced && !flush()) {
        error = "the earlier saves could not be put on the disk";
        return false;
    }
    std::map<std::string, Staged, std::less<>> files = std::move(staged_);
    staged_.clear();
    const bool together = files.size() > 1;
    const std::filesystem::path journalPath =
        together ? dir_ / journalName : std::filesystem::path();
    if (together) {
        nlohmann::json journal = {{"files", nlohmann::json::object()}};
        for (const auto& [name, file] : files) journal["files"][name] = file.bytes;
        if (!AtomicFile::replace(journalPath, journal.dump(), error)) return false;
        // From here the change has happened: after a crash the next start writes the files.
    }
    for (auto& [name, file] : files) {
        const AtomicFile target(dir_, name);
        // Unsynced, the backup is the last version that reached the disk: a power cut may leave
        // the newer ones empty, never that one.
        const bool written =
            synced ? target.write(file.bytes, error)
                   : target.writeUnsynced(file.bytes, !unsynced_.contains(name), error);
        if (!written) {
            if (together) error = name + ": " + error + "; the next start finishes the change";
            return false;
        }
        keptAside_.erase(name);
        if (!synced) unsynced_.insert(name);
        cache_.insert_or_assign(name, std::move(file.doc));
    }
    if (together) {
        // Left behind, it would take a later start back to these versions.
        ::unlink(journalPath.c_str());
        if (!AtomicFile::syncDirectory(dir_, error)) Log::error(error);
        AtomicFile::reachedStep("journal removed", journalPath);
    }
    return true;
}

SaveStore::Change::Change(SaveStore& store) : store_(&store) {
    ++store_->openChanges_;
}

SaveStore::Change::~Change() {
    if (store_) commit();
}

bool SaveStore::Change::commit() {
    if (!store_) return true;
    SaveStore& store = *store_;
    store_ = nullptr;
    if (--store.openChanges_ > 0) return true;
    std::string names;
    for (const auto& [name, file] : store.staged_) names += (names.empty() ? "" : ", ") + name;
    std::string error;
    // A change is a purchase or the like: on the disk before the game goes on.
    if (store.writeStaged(error, true)) return true;
    Log::error(std::string(owner) + ": cannot save " + names + ": " + error);
    return false;
}

bool SaveStore::refuseNonFinite(std::string_view file, std::string_view tag) {
    AtomicFile::checkName(file);
    Log::error(std::string(owner) + ": cannot save " + addressText(file, tag) +
               ": NaN and infinity cannot be saved");
    return false;
}

}  // namespace engine
