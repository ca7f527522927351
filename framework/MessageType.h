#pragma once
// Payload of the screen channel's ShowMessage id: a localised text shown
// over a target.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <string>

namespace pellum::common {

class MessageType {
public:
    // Full dotted class name; the payload's default text form.
    static constexpr const char* kFullTypeName = "pellum.common.MessageType";

    // Looks `text` up as a localisation key in the installed text table;
    // without one (and for a missing key, by the table's own rule) the key
    // is kept as the text.
    MessageType(const std::string& text, engine::Transform* target);

    std::string Text;
    engine::Ref<engine::Transform> Target;

    std::string ToString() const { return kFullTypeName; }

    // The localised texts by key. The screens' localisation installs its
    // table when it loads and removes it when it is reset. Main thread only.
    class ITextTable {
    public:
        virtual ~ITextTable() = default;
        virtual std::string LocalText(const std::string& key) = 0;
    };
    static void InstallTextTable(ITextTable* table) { table_ = table; }
    static void RemoveTextTable(ITextTable* table) {
        if (table_ == table) table_ = nullptr;
    }

private:
    static inline ITextTable* table_ = nullptr;
};

}  // namespace pellum::common
