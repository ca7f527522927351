/*
 * Keeps one ClassInfo per full name and builds objects from it by matching runtime argument types
 * against the declared constructors. The name map owns the entries and the type map points into
 * them, so both lookups reach the same record.
 */
#include "framework/ClassRegistry.h"

#include <exception>

namespace pellum::common {

ClassRegistry& ClassRegistry::Instance() {
    static ClassRegistry registry;
    return registry;
}

// Finds or creates the entry, so registering a name again keeps its constructors and views. The
// unique_ptr keeps the returned reference valid when the map rehashes.
ClassInfo& ClassRegistry::Add(const std::string& fullName, std::type_index type) {
    auto it = byName_.find(fullName);
    if (it == byName_.end()) {
        auto info = std::make_unique<ClassInfo>();
        info->fullName = fullName;
        info->type = type;
        it = byName_.emplace(fullName, std::move(info)).first;
    }
    // A type registered under two names has two entries, and lookup by type gives the latest.
    byType_[type] = it->second.get();
    return *it->second;
}

const ClassInfo* ClassRegistry::Find(std::string_view fullName) const {
    auto it = byName_.find(std::string(fullName));
    return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* ClassRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::shared_ptr<void> ClassInfo::Create(const Args& args, std::string* error) const {
    for (const Ctor& c : constructors) {
        // Checked first so that the loop below can index params by argument position.
        if (c.params.size() != args.size()) continue;
        bool match = true;
        // Types must be equal, with no conversions: an int argument does not match a double
        // parameter, nor a derived pointer a base one.
        for (size_t i = 0; i < args.size() && match; ++i) match = std::type_index(args[i].type()) == c.params[i];
        if (!match) continue;
        // The first match settles the result; if it fails, later constructors are not tried. On
        // success, error is left untouched.
        try {
            std::shared_ptr<void> obj = c.create(args);
            if (!obj && error) *error = "Creating " + fullName + " gave no object.";
            return obj;
        } catch (const std::exception& e) {
            if (error) *error = e.what();
            return nullptr;
        } catch (...) {
            if (error) *error = "Creating " + fullName + " failed with an unknown exception.";
            return nullptr;
        }
    }
    if (error) *error = "Constructor on type '" + fullName + "' not found.";
    return nullptr;
}

}  // namespace pellum::common
