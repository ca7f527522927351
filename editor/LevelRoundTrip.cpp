/*
 * Runs an item list through a temporary LevelMaker and serializes what comes back, then repeats
 * this on its own output. Comparing the two texts tells whether the conversion has settled.
 */
#include "editor/LevelRoundTrip.h"

#include "editor/DownloadHelper.h"
#include "editor/LevelMaker.h"

#include "engine/core/SceneObject.h"
#include "game/IDataCell.h"
#include "game/InteractItem.h"

namespace pellum::levelmaker {

std::vector<std::shared_ptr<InteractItem>> RoundTripRecords(const std::vector<std::shared_ptr<InteractItem>>& records) {
    engine::SceneObject* root = engine::SceneObject::Create("LevelMaker (round trip)");
    auto* maker = root->AddComponent<LevelMaker>();
    maker->downloadHelper = root->AddComponent<DownloadHelper>();
    std::vector<std::shared_ptr<InteractItem>> copies;
    copies.reserve(records.size());
    // Null entries are dropped, so the result can be shorter than the input.
    for (const auto& r : records)
        if (r) copies.push_back(r->Clone());
    maker->SetInnerList(copies);
    // The list is copied out before the maker is cleared and its object destroyed.
    std::vector<std::shared_ptr<InteractItem>> out = maker->InnerList();
    maker->ClearAll();
    engine::SceneObject::DestroyImmediate(root);
    return out;
}

RoundTripResult RoundTripText(const std::string& json) {
    RoundTripResult result;
    ListReadReport report;
    auto list = IDataCell::DeserializeList<InteractItem>(json, &report);
    // An error for the whole list leaves readable false, so Stable() is false although both texts
    // are empty and equal.
    if (!report.error.empty()) {
        result.problems.push_back(report.error);
        return result;
    }
    for (const auto& s : report.skipped)
        result.problems.push_back("record " + std::to_string(s.index) + ": " + s.message);
    result.readable = true;
    result.firstPass = IDataCell::SerializeList(RoundTripRecords(list));
    auto again = IDataCell::DeserializeList<InteractItem>(result.firstPass, nullptr);
    result.secondPass = IDataCell::SerializeList(RoundTripRecords(again));
    return result;
}

}  // namespace pellum::levelmaker
