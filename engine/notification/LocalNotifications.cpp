/*
 * Keeps notifications in two lists, scheduled and displayed, and moves them from the first to the
 * second when their time comes. send() files an entry by fire time, and deliverDue() takes the due
 * ones off the front and passes them to the hook or the log, which is why scheduled_ has to stay
 * sorted. Once keepIn() has named a directory, changes to the lists are written to a file that
 * load() reads back in the next run.
 */
#include "engine/notification/LocalNotifications.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/save/AtomicFile.h"

namespace engine {
namespace {

constexpr std::string_view owner = "Local notifications";

// The keys here and in fromJson() must match: a missing key makes the entry unreadable at the next
// load.
nlohmann::json toJson(const LocalNotifications::Entry& entry) {
    const Notification& n = entry.notification;
    return {{"id", entry.id},
            {"channel", entry.channelId},
            {"title", n.title},
            {"text", n.text},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"fireTime", n.fireTime.toString()},
            {"number", n.number}};
}

// Throws (nlohmann's type errors, or std::invalid_argument) for an entry this service did not
// write.
LocalNotifications::Entry fromJson(const nlohmann::json& j) {
    LocalNotifications::Entry entry;
    entry.id = j.at("id").get<int>();
    entry.channelId = j.at("channel").get<std::string>();
    Notification& n = entry.notification;
    n.title = j.at("title").get<std::string>();
    n.text = j.at("text").get<std::string>();
    n.smallIcon = j.at("smallIcon").get<std::string>();
    n.largeIcon = j.at("largeIcon").get<std::string>();
    std::optional<DateTime> fireTime = DateTime::parse(j.at("fireTime").get<std::string>());
    if (!fireTime) throw std::invalid_argument("fireTime is not a local date and time");
    n.fireTime = *fireTime;
    n.number = j.at("number").get<int>();
    return entry;
}

// Reads one list of the file, dropping (and logging) entries that cannot be read.
std::vector<LocalNotifications::Entry> readList(const nlohmann::json& doc, const char* key,
                                                int& nextId) {
    std::vector<LocalNotifications::Entry> list;
    auto found = doc.find(key);
    if (found == doc.end()) return list;
    if (!found->is_array()) {
        Log::error(std::string(owner) + ": \"" + key + "\" in " +
                   std::string(LocalNotifications::fileName) + " is not a list and is ignored");
        return list;
    }
    for (const nlohmann::json& item : *found) {
        try {
            list.push_back(fromJson(item));
            // Raises nextId past the ids read, so a new notification does not take one in use: ids
            // 3 and 7 give 8.
            nextId = std::max(nextId, list.back().id + 1);
        } catch (const std::exception& e) {
            Log::error(std::string(owner) + ": an entry of \"" + key + "\" in " +
                       std::string(LocalNotifications::fileName) + " is dropped: " + e.what());
        }
    }
    return list;
}

// A strict comparison: entries with the same time count as equal, so stable_sort and upper_bound
// leave them in their order of arrival.
bool firesEarlier(const LocalNotifications::Entry& a, const LocalNotifications::Entry& b) {
    return a.notification.fireTime < b.notification.fireTime;
}

}  // namespace

LocalNotifications::LocalNotifications() = default;
LocalNotifications::~LocalNotifications() = default;

// load() replaces both lists, so this belongs before the first send(); entries made earlier would
// be forgotten.
void LocalNotifications::keepIn(const std::filesystem::path& dataDir) {
    file_ = std::make_unique<AtomicFile>(dataDir, fileName);
    load();
}

void LocalNotifications::load() {
    scheduled_.clear();
    displayed_.clear();
    nextId_ = 1;
    nlohmann::json doc;
    if (!file_->readObject(doc, owner)) return;  // none yet, or damaged (logged)
    scheduled_ = readList(doc, "scheduled", nextId_);
    displayed_ = readList(doc, "displayed", nextId_);
    // The file is ours, but a hand edit may have reordered it; delivery relies on the order.
    std::stable_sort(scheduled_.begin(), scheduled_.end(), firesEarlier);
    // The saved counter also covers ids whose entries have since been cancelled. With 4 as the
    // highest id in the lists and a saved 9, the next id is 9; without a saved number it is 5.
    if (auto saved = doc.find("nextId"); saved != doc.end() && saved->is_number_integer()) {
        nextId_ = std::max(nextId_, saved->get<int>());
    }
}

void LocalNotifications::store() {
    // Until keepIn() is called, the lists live in memory only.
    if (!file_) return;
    std::string error;
    try {
        nlohmann::json doc = {{"nextId", nextId_},
                              {"scheduled", nlohmann::json::array()},
                              {"displayed", nlohmann::json::array()}};
        for (const Entry& e : scheduled_) doc["scheduled"].push_back(toJson(e));
        for (const Entry& e : displayed_) doc["displayed"].push_back(toJson(e));
        // dump() throws for text that is not UTF-8, while a failed write() returns false; both end
        // in the log line below, and the caller is not told.
        if (file_->write(doc.dump(1), error)) return;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();  // a text that is not UTF-8
    }
    // What is held in memory still stands for this run; only the next run would miss it.
    Log::error(std::string(owner) + ": cannot save " + std::string(fileName) + ": " + error);
}

// Channels are not saved, so each run has to register them before it calls send(). A known id gets
// the new settings.
void LocalNotifications::registerChannel(const NotificationChannel& channel) {
    channels_.insert_or_assign(channel.id, channel);
}

const NotificationChannel* LocalNotifications::channel(std::string_view id) const {
    auto found = channels_.find(id);
    return found != channels_.end() ? &found->second : nullptr;
}

std::optional<int> LocalNotifications::send(const Notification& notification,
                                            std::string_view channelId) {
    if (!channel(channelId)) {
        Log::error(std::string(owner) + ": \"" + notification.title +
                   "\" is dropped: no channel \"" + std::string(channelId) + "\" is registered");
        return std::nullopt;
    }
    const int id = nextId_++;
    Entry entry{id, std::string(channelId), notification};
    // upper_bound puts the new entry behind those with the same time: with 9:00 and 9:05 waiting,
    // another 9:00 goes between them.
    auto at = std::upper_bound(scheduled_.begin(), scheduled_.end(), entry, firesEarlier);
    scheduled_.insert(at, std::move(entry));
    store();
    return id;
}

void LocalNotifications::cancelAllDisplayed() {
    if (displayed_.empty()) return;
    displayed_.clear();
    store();
}

void LocalNotifications::cancelAllScheduled() {
    if (scheduled_.empty()) return;
    scheduled_.clear();
    store();
}

void LocalNotifications::deliverDue(DateTime now) {
    // The list is sorted, so the first later entry marks the end of the due ones. An entry due
    // exactly now is included: at 9:05, those of 9:00 and 9:05 go and 9:10 stays.
    auto firstLater = std::find_if(scheduled_.begin(), scheduled_.end(),
                                   [&](const Entry& e) { return e.notification.fireTime > now; });
    if (firstLater == scheduled_.begin()) return;
    // Moved out before anyone hears of them: a hook may send or cancel.
    std::vector<Entry> due(std::make_move_iterator(scheduled_.begin()),
                           std::make_move_iterator(firstLater));
    scheduled_.erase(scheduled_.begin(), firstLater);
    displayed_.insert(displayed_.end(), due.begin(), due.end());
    // Saved before the hook runs, so if the run ends inside a hook, the next one does not deliver
    // the same entries again.
    store();
    const DeliveryHook hook = hook_;  // the hook may replace itself
    // Goes over the local list, so a hook that cancels everything does not stop the rest of this
    // batch.
    for (const Entry& entry : due) {
        if (hook) {
            hook(entry);
        } else {
            Log::info("Notification \"" + entry.notification.title +
                      "\": " + entry.notification.text);
        }
    }
}

}  // namespace engine
